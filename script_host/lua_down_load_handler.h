// LuaUsage.LuaDownLoadHandler: a download handler of the engine's web requests that hands each
// received piece of the body to a script function and reports progress by the announced length.
//
// Pieces come through one buffer allocated by Create: each is at most the buffer's size, and the
// function gets the piece's bytes and their count (the buffer serves the next piece too, so the
// function keeps a copy of what it needs). The function's false stops the download. Counters are
// 64-bit. Main thread only (the request delivers pieces there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/web/download_handler.h"

namespace LuaUsage {

class LuaDownLoadHandler : public qz::engine::DownloadHandlerScript {
 public:
  using ReceiveProc = std::function<bool(std::span<const std::uint8_t> data, int dataLength)>;

  // Settings: the buffer of Create(0), and the most Create gives.
  static constexpr std::uint32_t kDefaultBufferLength = 16 * 1024;
  static constexpr std::uint32_t kMaxBufferLength = 8 * 1024 * 1024;

  // A handler whose buffer holds `bufferlen` bytes (0: kDefaultBufferLength; capped at
  // kMaxBufferLength), without a receive function.
  static std::shared_ptr<LuaDownLoadHandler> Create(std::uint32_t bufferlen);

  // Replaces the receive function (an empty one clears it).
  void SetReceiveDataProcess(ReceiveProc proc) { _Proc = std::move(proc); }

  // _ReceivedLen / _ContentLen when a length was announced, else 0; not clamped.
  float GetProgress() const override;
  void ReceiveContentLengthHeader(std::uint64_t contentLength) override;

  ReceiveProc _Proc;
  std::int64_t _ContentLen = 0;
  std::int64_t _ReceivedLen = 0;

 protected:
  using DownloadHandlerScript::ReceiveData;
  bool ReceiveData(std::span<const std::uint8_t> data, std::size_t dataLength) override;

 private:
  explicit LuaDownLoadHandler(std::size_t bufferSize) : DownloadHandlerScript(bufferSize) {}
};

}  // namespace LuaUsage
