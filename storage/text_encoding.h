// Text codecs for scripts: a script text (UTF-8) to bytes of an encoding and back, chosen by
// name ("utf-8", "gb2312", ...) or by code page number (65001, 936, ...).
//
// Contract:
// - GetBytes: a character the encoding cannot represent, and a broken UTF-8 sequence of the input,
//   becomes "?" (one per character).
// - GetString: a byte sequence that is not valid in the encoding becomes U+FFFD; the ASCII codec
//   turns bytes above 0x7F into "?" as an ASCII reader does.
// - No byte-order mark is written or expected; DecodeDetectingBom reads one when present.
// - Unknown names and code pages throw std::invalid_argument. Codecs are immutable and shared;
//   every operation may run on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

class TextCodec;

class TextEncoding {
 public:
  enum class Kind { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Ascii, Latin1, Iconv };

  static std::shared_ptr<const TextEncoding> UTF8();              // 65001
  static std::shared_ptr<const TextEncoding> Unicode();           // 1200, UTF-16 little-endian
  static std::shared_ptr<const TextEncoding> BigEndianUnicode();  // 1201
  static std::shared_ptr<const TextEncoding> UTF32();             // 12000, little-endian
  static std::shared_ptr<const TextEncoding> ASCII();             // 20127
  static std::shared_ptr<const TextEncoding> GetEncoding(int codePage);
  static std::shared_ptr<const TextEncoding> GetEncoding(std::string_view name);  // any letter case

  int CodePage() const { return codePage_; }
  const std::string& WebName() const { return webName_; }
  Kind kind() const { return kind_; }

  std::vector<uint8_t> GetBytes(std::string_view text) const;
  std::string GetString(std::span<const uint8_t> bytes) const;

  // Reads a leading byte-order mark (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE), drops it and decodes the
  // rest in that encoding; without a mark the bytes are decoded with `fallback`.
  static std::string DecodeDetectingBom(std::span<const uint8_t> bytes, const TextEncoding& fallback);

  TextEncoding(Kind kind, int codePage, std::string webName, std::string iconvName);

 private:
  // The iconv-backed codec of a Kind::Iconv encoding; throws std::invalid_argument when iconv
  // lacks it.
  const TextCodec& Codec() const;

  Kind kind_;
  int codePage_;
  std::string webName_;
  std::string iconvName_;
  std::shared_ptr<const TextCodec> codec_;  // Kind::Iconv only
};

// UTF-8 helpers shared by the storage classes.
namespace utf8 {
// Decodes one code point at `pos` and advances it; a broken sequence gives U+FFFD and advances past
// its longest valid prefix (at least one byte). Sets *valid to false for a broken sequence.
char32_t Next(std::string_view text, size_t& pos, bool* valid = nullptr);
void Append(std::string& out, char32_t cp);
// The text with every broken sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);
}  // namespace utf8

}  // namespace Tools
