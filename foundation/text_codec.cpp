#include "foundation/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Tools {
namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle Open(const std::string& to, const std::string& from) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("no text codec for " + from + " -> " + to);
  }
  return IconvHandle(cd);
}

// iconv handles carry conversion state, so each thread keeps its own, reused across calls.
iconv_t ThreadHandle(const std::string& to, const std::string& from) {
  thread_local std::map<std::pair<std::string, std::string>, IconvHandle> handles;
  auto key = std::make_pair(to, from);
  auto it = handles.find(key);
  if (it == handles.end()) it = handles.emplace(std::move(key), Open(to, from)).first;
  return static_cast<iconv_t>(it->second.get());
}

// Length of the well-formed UTF-8 sequence at `p`, or 0 when it is not one.
size_t Utf8Length(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || n > left) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Converts all of `in`; an unconvertible piece becomes `replacement` and `skip(piece)` bytes of
// input are passed over.
template <class Out, class Skip>
Out Convert(iconv_t cd, std::span<const uint8_t> in, std::span<const uint8_t> replacement, size_t factor,
            Skip skip) {
  Out out;
  out.resize(in.size() * factor + 16);
  size_t used = 0;
  auto room = [&](size_t need) {
    if (out.size() - used < need) out.resize(out.size() * 2 + need);
  };
  auto* ip = reinterpret_cast<char*>(const_cast<uint8_t*>(in.data()));
  size_t il = in.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // fresh state for every conversion
  while (il > 0) {
    char* op = reinterpret_cast<char*>(out.data()) + used;
    size_t ol = out.size() - used;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    const int err = errno;
    used = static_cast<size_t>(op - reinterpret_cast<char*>(out.data()));
    if (r != static_cast<size_t>(-1)) continue;
    if (err == E2BIG) {
      room(16);
      continue;
    }
    // EILSEQ (unconvertible or malformed) or EINVAL (incomplete at the end).
    room(replacement.size());
    std::memcpy(reinterpret_cast<char*>(out.data()) + used, replacement.data(), replacement.size());
    used += replacement.size();
    const size_t n = std::min(il, std::max<size_t>(1, skip(reinterpret_cast<const unsigned char*>(ip), il)));
    ip += n;
    il -= n;
  }
  for (;;) {  // flush the shift state of stateful encodings
    char* op = reinterpret_cast<char*>(out.data()) + used;
    size_t ol = out.size() - used;
    const size_t r = iconv(cd, nullptr, nullptr, &op, &ol);
    const int err = errno;
    used = static_cast<size_t>(op - reinterpret_cast<char*>(out.data()));
    if (r == static_cast<size_t>(-1) && err == E2BIG) {
      room(16);
      continue;
    }
    break;
  }
  out.resize(used);
  return out;
}

}  // namespace

TextCodec::TextCodec(std::string iconvName) : name_(std::move(iconvName)) {
  // Both directions open here, so an unknown encoding fails at once; the handles stay with this
  // thread for its later conversions.
  const iconv_t encoder = ThreadHandle(name_, "UTF-8");
  ThreadHandle("UTF-8", name_);
  const std::string q = "?";
  question_ = Convert<std::vector<uint8_t>>(
      encoder, std::span(reinterpret_cast<const uint8_t*>(q.data()), q.size()), {}, 4,
      [](const unsigned char*, size_t) { return size_t{1}; });
  unit_ = question_.empty() ? 1 : question_.size();
}

const TextCodec& TextCodec::Gb2312() {
  static const TextCodec codec("CP936");
  return codec;
}

TextCodec TextCodec::ForCodePage(int codePage) {
  static const std::map<int, const char*> known = {
      {936, "CP936"},     {54936, "GB18030"},  {65001, "UTF-8"},     {1200, "UTF-16LE"},   {1201, "UTF-16BE"},
      {12000, "UTF-32LE"}, {12001, "UTF-32BE"}, {20127, "ASCII"},    {28591, "ISO-8859-1"}, {950, "CP950"},
      {932, "CP932"},     {949, "CP949"},      {20936, "GB2312"},    {65000, "UTF-7"},
  };
  auto it = known.find(codePage);
  try {
    return TextCodec(it != known.end() ? it->second : "CP" + std::to_string(codePage));
  } catch (const std::runtime_error&) {
    throw std::runtime_error("no text codec for code page " + std::to_string(codePage));
  }
}

std::vector<uint8_t> TextCodec::Encode(std::string_view text) const {
  const std::span<const uint8_t> in(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // UTF-8 never shrinks by more than a factor 2 into these encodings, and only UTF-16/32 grow.
  const size_t factor = unit_ == 1 ? 1 : 4;
  return Convert<std::vector<uint8_t>>(ThreadHandle(name_, "UTF-8"), in, question_, factor,
                                       [](const unsigned char* p, size_t left) { return Utf8Length(p, left); });
}

std::string TextCodec::Decode(std::span<const uint8_t> bytes) const { return Decode(bytes, "?"); }

std::string TextCodec::Decode(std::span<const uint8_t> bytes, std::string_view replacement) const {
  const size_t unit = unit_;
  return Convert<std::string>(ThreadHandle("UTF-8", name_), bytes,
                              std::span(reinterpret_cast<const uint8_t*>(replacement.data()), replacement.size()), 3,
                              [unit](const unsigned char*, size_t) { return unit; });
}

}  // namespace Tools
