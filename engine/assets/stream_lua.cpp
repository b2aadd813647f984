/*
 * Registers the stream classes for scripts under System.IO. Reading, seeking and closing are bound
 * once on Stream, which the other classes name as their base. Small wrappers check the numbers a
 * script passes before they reach the C++ stream, so errors name the script-side operation.
 */
#include "engine/assets/stream_lua.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "binding/registry.h"
#include "engine/assets/file_stream.h"
#include "engine/assets/file_write_stream.h"
#include "engine/assets/stream.h"

namespace qz::engine {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The signs are tested before the casts, because a negative int turns into a huge size_t and the
// sum can wrap back into range: offset -1 with count 2 would add up to 1.
void CheckFits(const char* op, std::size_t size, int offset, int count) {
  if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > size) {
    throw std::out_of_range(std::string(op) + ": offset " + std::to_string(offset) + " and count " +
                            std::to_string(count) + " do not fit a buffer of " + std::to_string(size));
  }
}

// Lua strings are immutable: the read lands in a copy of the script's buffer, which comes back as
// the second result.
std::tuple<int, Bytes> Read(Stream& s, Bytes buffer, int offset, int count) {
  CheckFits("Stream.Read", buffer.size(), offset, count);
  // The buffer keeps its length even after a short read, so the script needs n to know how many
  // bytes were read.
  const int n = s.Read(buffer, offset, count);
  return {n, std::move(buffer)};
}

std::int64_t Seek(Stream& s, std::int64_t offset, int origin) {
  // Scripts pass 0, 1 or 2 for Begin, Current and End. The cast relies on the enumerators staying
  // in that order, and this check keeps other numbers from reaching it.
  if (origin < 0 || origin > 2) throw std::invalid_argument("Stream.Seek: origin must be 0, 1 or 2");
  return s.Seek(offset, static_cast<SeekOrigin>(origin));
}

}  // namespace

void RegisterStreamLua(qz::lua::Registry& r) {
  auto io = r.Namespace("System.IO");
  // Close and Dispose both call Close, so scripts may use either name.
  io.Class<Stream>("Stream")
      .Method("Read", &Read)
      .Method("Seek", &Seek)
      .Property("Position", [](const Stream& s) { return s.Position(); },
                [](Stream& s, std::int64_t p) { s.SetPosition(p); })
      .Property("Length", [](const Stream& s) { return s.Length(); })
      .Method("Close", [](Stream& s) { s.Close(); })
      .Method("Dispose", [](Stream& s) { s.Close(); });
  io.Class<FileStream, Stream>("FileStream")
      .Constructor([](const std::string& path) { return std::make_shared<FileStream>(path); })
      .Property("Name", [](const FileStream& s) { return s.Name(); });
  io.Class<MemoryStream, Stream>("MemoryStream").Constructor([](Bytes bytes) {
    return std::make_shared<MemoryStream>(std::move(bytes));
  });
  // No constructor is bound here, so a script cannot create this stream from a path as it can a
  // FileStream.
  io.Class<FileWriteStream, Stream>("FileWriteStream")
      .Method("Write",
              [](FileWriteStream& s, std::span<const std::uint8_t> buffer, int offset, int count) {
                CheckFits("FileWriteStream.Write", buffer.size(), offset, count);
                s.Write(buffer, offset, count);
              })
      .Method("Flush", [](FileWriteStream& s) { s.Flush(); })
      .Property("Name", [](const FileWriteStream& s) { return s.Name(); });
}

}  // namespace qz::engine
