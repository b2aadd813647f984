#include "script_host/lzma_decoder.h"

#include <lzma.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace LuaUsage {

namespace {

constexpr std::size_t kBlock = 1 << 16;

std::string Describe(lzma_ret r) {
  switch (r) {
    case LZMA_MEM_ERROR: return "Cannot allocate memory";
    case LZMA_MEMLIMIT_ERROR: return "Memory usage limit reached";
    case LZMA_FORMAT_ERROR: return "Invalid LZMA properties";
    case LZMA_OPTIONS_ERROR: return "Unsupported LZMA options";
    case LZMA_DATA_ERROR: return "Corrupt input data";
    case LZMA_BUF_ERROR: return "Unexpected end of input";
    default: return "LZMA error " + std::to_string(static_cast<int>(r));
  }
}

struct StreamEnd {
  void operator()(lzma_stream* s) const { lzma_end(s); }
};

void WriteAll(std::FILE* out, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
    throw LzmaError(std::string("cannot write the output: ") + std::strerror(errno));
  }
}

}  // namespace

void LzmaDecoder::Decode(const Source& in, const Sink& out, const std::function<void()>& headerAccepted) const {
  lzma_stream stream = LZMA_STREAM_INIT;
  // lzma_alone_decoder accepts the size -1 (end marker) and a known size alike, and checks the
  // properties and the dictionary against the memory limit as soon as the 13 header bytes are in.
  lzma_ret r = lzma_alone_decoder(&stream, memoryLimit_);
  if (r != LZMA_OK) throw LzmaError(Describe(r));
  std::unique_ptr<lzma_stream, StreamEnd> guard(&stream);

  std::vector<std::uint8_t> input(kBlock);
  std::vector<std::uint8_t> output(kBlock);
  stream.next_out = output.data();
  stream.avail_out = output.size();

  // The header alone first, so a bad header fails before the caller prepares any output.
  std::size_t header = 0;
  while (header < kHeaderSize) {
    const std::size_t n = in(std::span<std::uint8_t>(input.data() + header, kHeaderSize - header));
    if (n == 0) throw LzmaError("Unexpected end of input in the header");
    header += n;
  }
  stream.next_in = input.data();
  stream.avail_in = kHeaderSize;
  // The declared size: -1 (all ones) when the stream ends with an end marker.
  std::uint64_t declared = 0;
  for (int i = 0; i < 8; ++i) declared |= static_cast<std::uint64_t>(input[5 + static_cast<std::size_t>(i)]) << (8 * i);
  const bool sized = declared != ~std::uint64_t{0};
  r = lzma_code(&stream, LZMA_RUN);
  if (r != LZMA_OK && r != LZMA_STREAM_END) throw LzmaError(Describe(r));
  if (headerAccepted) headerAccepted();

  // With a declared size the decode is done when that many bytes are out, whatever follows them.
  // (liblzma then looks for an optional end marker, and whether trailing bytes make that an error
  // depends on where its input buffers happen to end; stopping at the size keeps the result a
  // property of the file alone.)
  std::uint64_t produced = 0;
  const auto pending = [&] { return static_cast<std::uint64_t>(stream.next_out - output.data()); };
  const auto emit = [&] {
    out(std::span<const std::uint8_t>(output.data(), static_cast<std::size_t>(pending())));
    produced += pending();
    stream.next_out = output.data();
    stream.avail_out = output.size();
  };
  const auto sizeReached = [&] { return sized && produced + pending() >= declared; };
  bool eof = false;
  for (;;) {
    if (sizeReached()) {
      emit();
      return;
    }
    if (stream.avail_in == 0 && !eof) {
      const std::size_t n = in(input);
      if (n == 0) eof = true;
      stream.next_in = input.data();
      stream.avail_in = n;
    }
    if (sized) {
      // Never past the declared size.
      const std::uint64_t room = declared - produced - pending();
      if (stream.avail_out > room) stream.avail_out = static_cast<std::size_t>(room);
    }
    r = lzma_code(&stream, eof ? LZMA_FINISH : LZMA_RUN);
    if (sizeReached()) continue;
    if (stream.avail_out == 0 || r == LZMA_STREAM_END) emit();
    if (r == LZMA_STREAM_END) return;
    if (r != LZMA_OK) throw LzmaError(Describe(r));
  }
}

LzmaDecoder::Source LzmaDecoder::FromFile(std::FILE* in) {
  return [in](std::span<std::uint8_t> buffer) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n == 0 && std::ferror(in)) throw LzmaError(std::string("cannot read the input: ") + std::strerror(errno));
    return n;
  };
}

LzmaDecoder::Source LzmaDecoder::FromMemory(std::span<const std::uint8_t> in) {
  return [in, pos = std::size_t{0}](std::span<std::uint8_t> buffer) mutable {
    const std::size_t n = std::min(buffer.size(), in.size() - pos);
    if (n > 0) std::memcpy(buffer.data(), in.data() + pos, n);
    pos += n;
    return n;
  };
}

LzmaDecoder::Sink LzmaDecoder::ToFile(std::FILE* const& out) {
  return [&out](std::span<const std::uint8_t> bytes) { WriteAll(out, bytes); };
}

void LzmaDecoder::DecodeFile(std::FILE* in, std::FILE* out) const { Decode(FromFile(in), ToFile(out)); }

void LzmaDecoder::DecodeMemory(std::span<const std::uint8_t> in, std::FILE* out) const {
  Decode(FromMemory(in), ToFile(out));
}

}  // namespace LuaUsage
