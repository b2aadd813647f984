// Tools::TextCodec: text in UTF-8 to and from one byte encoding, through glibc iconv. Characters
// the encoding cannot represent encode as "?" (one per byte of a malformed UTF-8 input sequence),
// and bytes that do not decode become "?" or a replacement text the caller names, so a conversion
// never fails on content. This is the one place that drives iconv; other codecs build on it.
//
// Threads: any. A codec is immutable; each thread converts with its own iconv handles.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

class TextCodec {
 public:
  // `iconvName` as iconv knows it ("CP936", "UTF-16LE", ...). Throws std::runtime_error when iconv
  // has no such encoding.
  explicit TextCodec(std::string iconvName);

  // The GB2312 codec: code page 936 (GBK, a superset of GB2312).
  static const TextCodec& Gb2312();
  // The codec of a Windows code page number (936, 65001, 1200, 1252, ...). Throws
  // std::runtime_error for a number without a codec.
  static TextCodec ForCodePage(int codePage);

  const std::string& Name() const { return name_; }
  std::vector<uint8_t> Encode(std::string_view text) const;
  std::string Decode(std::span<const uint8_t> bytes) const;
  // As Decode, with `replacement` (UTF-8) in place of each undecodable unit ("\xEF\xBF\xBD" for
  // U+FFFD).
  std::string Decode(std::span<const uint8_t> bytes, std::string_view replacement) const;

 private:
  std::string name_;
  std::vector<uint8_t> question_;  // "?" in this encoding
  size_t unit_ = 1;                // bytes skipped past an undecodable unit
};

}  // namespace Tools
