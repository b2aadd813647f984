/*
 * Counts the body's bytes as the engine delivers them and lets the script function decide whether
 * the download goes on.
 */
#include "script_host/lua_down_load_handler.h"

#include <algorithm>
#include <limits>

namespace LuaUsage {

std::shared_ptr<LuaDownLoadHandler> LuaDownLoadHandler::Create(std::uint32_t bufferlen) {
  const std::uint32_t size = bufferlen == 0 ? kDefaultBufferLength : std::min(bufferlen, kMaxBufferLength);
  return std::shared_ptr<LuaDownLoadHandler>(new LuaDownLoadHandler(size));
}

float LuaDownLoadHandler::GetProgress() const {
  if (_ContentLen == 0) return 0.0f;
  return static_cast<float>(_ReceivedLen) / static_cast<float>(_ContentLen);
}

void LuaDownLoadHandler::ReceiveContentLengthHeader(std::uint64_t contentLength) {
  // Capped before the cast, since a larger unsigned length would turn negative.
  _ContentLen = static_cast<std::int64_t>(
      std::min<std::uint64_t>(contentLength, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
}

bool LuaDownLoadHandler::ReceiveData(std::span<const std::uint8_t> data, std::size_t dataLength) {
  // Counted before the call, so GetProgress inside the function includes this piece, and a failing
  // function leaves it counted.
  _ReceivedLen += static_cast<std::int64_t>(dataLength);
  if (!_Proc) return true;
  const ReceiveProc proc = _Proc;  // the function may replace itself
  // A piece never exceeds the buffer, which Create caps far below the int range.
  return proc(data.first(dataLength), static_cast<int>(dataLength));
}

}  // namespace LuaUsage
