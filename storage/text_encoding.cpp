/*
 * Converts between UTF-8 text and the byte forms of a fixed list of code pages. Encodings are
 * looked up by number or alias in a table built on first use, so repeated lookups share the same
 * objects. GetBytes and GetString choose by kind: the Unicode forms, ASCII and Latin-1 are coded
 * here, and the other code pages go through TextCodec. In the forms coded here broken input never
 * throws but turns into U+FFFD or "?". DecodeDetectingBom picks the decoder from a leading byte
 * order mark, or else uses the encoding it is given.
 */
#include "storage/text_encoding.h"

#include "foundation/text_codec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace Tools {

namespace utf8 {

// Reads one code point at `pos`, which must be inside `s`, and moves `pos` past it. A broken
// sequence gives U+FFFD and leaves `pos` at the first byte that didn't fit: E4 41 yields U+FFFD,
// then "A". At least one byte is consumed, so loops over it end. The ASCII path returns without
// writing `*valid`, so callers have to set it to true beforehand.
char32_t Next(std::string_view s, size_t& pos, bool* valid) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int need = 0;
  char32_t cp = 0;
  // Range allowed for the next byte. Some lead bytes narrow it, and only for the second byte.
  uint8_t lower = 0x80, upper = 0xBF;
  // C0 and C1 could only start overlong forms. Like stray continuation bytes and F5 to FF, they
  // match no branch and leave `need` at 0, which means broken.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    // After E0 a smaller second byte would be an overlong form of a value below U+0800. After ED a
    // larger one would give a surrogate.
    if (b0 == 0xE0) lower = 0xA0;
    if (b0 == 0xED) upper = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    // After F0 a smaller second byte would be overlong, and after F4 a larger one would pass
    // U+10FFFF.
    if (b0 == 0xF0) lower = 0x90;
    if (b0 == 0xF4) upper = 0x8F;
  }
  ++pos;
  bool ok = need > 0;
  for (int i = 0; ok && i < need; ++i) {
    if (pos >= s.size() || byte(pos) < lower || byte(pos) > upper) {
      ok = false;
      break;
    }
    // Each continuation byte adds six bits. For E4 B8 AD the value goes from 0x4 to 0x138 to
    // 0x4E2D.
    cp = (cp << 6) | (byte(pos) & 0x3F);
    ++pos;
    lower = 0x80;
    upper = 0xBF;
  }
  if (valid != nullptr) *valid = ok;
  return ok ? cp : U'\uFFFD';
}

void Append(std::string& out, char32_t cp) {
  // Surrogates and values above U+10FFFF have no UTF-8 form. Replacing them here lets the decoders
  // pass on whatever they read and still produce valid UTF-8.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // For example, U+FFFD becomes EF BF BD.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Valid sequences are copied byte for byte and each broken one becomes U+FFFD. That takes three
// bytes, so the result can be longer than the input.
std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = pos;
    // Set anew on each pass because `Next` doesn't write the flag for ASCII.
    bool ok = true;
    char32_t cp = Next(text, pos, &ok);
    if (ok) {
      out.append(text.substr(start, pos - start));
    } else {
      Append(out, cp);
    }
  }
  return out;
}

}  // namespace utf8

namespace {

void PutUnit16(std::vector<uint8_t>& out, uint16_t u, bool big) {
  if (big) {
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u));
  } else {
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
}

std::string DecodeUtf16(std::span<const uint8_t> b, bool big) {
  std::string out;
  out.reserve(b.size());
  // Reads two bytes, so the caller has to check that i + 1 is inside the span.
  auto unit = [&](size_t i) -> uint16_t {
    return big ? static_cast<uint16_t>(b[i] << 8 | b[i + 1]) : static_cast<uint16_t>(b[i + 1] << 8 | b[i]);
  };
  size_t i = 0;
  while (i + 1 < b.size()) {
    uint16_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < b.size()) {
      uint16_t lo = unit(i);
      // If the second unit isn't a low surrogate, `i` stays in front of it. The lone high
      // surrogate becomes U+FFFD and that unit is decoded by itself on the next pass.
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        i += 2;
        // D83D DE00, for example: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        utf8::Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (lo - 0xDC00));
        continue;
      }
    }
    utf8::Append(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  if (i < b.size()) utf8::Append(out, 0xFFFD);  // odd last byte
  return out;
}

std::string DecodeUtf32(std::span<const uint8_t> b, bool big) {
  std::string out;
  size_t i = 0;
  for (; i + 3 < b.size(); i += 4) {
    char32_t cp = big ? (char32_t(b[i]) << 24 | char32_t(b[i + 1]) << 16 | char32_t(b[i + 2]) << 8 | b[i + 3])
                      : (char32_t(b[i + 3]) << 24 | char32_t(b[i + 2]) << 16 | char32_t(b[i + 1]) << 8 | b[i]);
    utf8::Append(out, cp);  // out of range and surrogates become U+FFFD
  }
  // One to three bytes left over give a single U+FFFD.
  if (i < b.size()) utf8::Append(out, 0xFFFD);
  return out;
}

// One supported code page. `webName` is the name reported to callers, and `iconvName` is the one
// used to open the codec and in its error text. They can differ: 936 reports "gb2312" but converts
// as CP936.
struct Known {
  int codePage;
  TextEncoding::Kind kind;
  const char* webName;
  const char* iconvName;
};

constexpr Known kKnown[] = {
    {65001, TextEncoding::Kind::Utf8, "utf-8", "UTF-8"},
    {1200, TextEncoding::Kind::Utf16LE, "utf-16", "UTF-16LE"},
    {1201, TextEncoding::Kind::Utf16BE, "utf-16BE", "UTF-16BE"},
    {12000, TextEncoding::Kind::Utf32LE, "utf-32", "UTF-32LE"},
    {12001, TextEncoding::Kind::Utf32BE, "utf-32BE", "UTF-32BE"},
    {20127, TextEncoding::Kind::Ascii, "us-ascii", "ASCII"},
    {28591, TextEncoding::Kind::Latin1, "iso-8859-1", "ISO-8859-1"},
    {936, TextEncoding::Kind::Iconv, "gb2312", "CP936"},
    {54936, TextEncoding::Kind::Iconv, "GB18030", "GB18030"},
    {950, TextEncoding::Kind::Iconv, "big5", "CP950"},
    {932, TextEncoding::Kind::Iconv, "shift_jis", "CP932"},
    {949, TextEncoding::Kind::Iconv, "ks_c_5601-1987", "CP949"},
    {1250, TextEncoding::Kind::Iconv, "windows-1250", "CP1250"},
    {1251, TextEncoding::Kind::Iconv, "windows-1251", "CP1251"},
    {1252, TextEncoding::Kind::Iconv, "Windows-1252", "CP1252"},
};

struct Alias {
  const char* name;
  int codePage;
};

// Names must be in lower case, because the lookup lowers only the caller's text. Each number must
// also appear in `kKnown`, or the lookup by name ends in the error for an unknown code page.
constexpr Alias kAliases[] = {
    {"utf-8", 65001},       {"utf8", 65001},          {"utf-16", 1200},        {"utf-16le", 1200},
    {"unicode", 1200},      {"ucs-2", 1200},          {"utf-16be", 1201},      {"unicodefffe", 1201},
    {"utf-32", 12000},      {"utf-32le", 12000},      {"utf-32be", 12001},     {"us-ascii", 20127},
    {"ascii", 20127},       {"iso-8859-1", 28591},    {"latin1", 28591},       {"gb2312", 936},
    {"gbk", 936},           {"cp936", 936},           {"x-gbk", 936},          {"csgb2312", 936},
    {"gb18030", 54936},     {"big5", 950},            {"cp950", 950},          {"shift_jis", 932},
    {"sjis", 932},          {"cp932", 932},           {"ks_c_5601-1987", 949}, {"cp949", 949},
    {"windows-1250", 1250}, {"windows-1251", 1251},   {"windows-1252", 1252},
};

std::shared_ptr<const TextEncoding> Make(const Known& k) {
  return std::make_shared<const TextEncoding>(k.kind, k.codePage, k.webName, k.iconvName);
}

// Built once, on the first lookup, and then shared. The language makes this initialisation happen
// once even if several threads get here together.
const std::vector<std::shared_ptr<const TextEncoding>>& All() {
  static const std::vector<std::shared_ptr<const TextEncoding>> all = [] {
    std::vector<std::shared_ptr<const TextEncoding>> v;
    for (const auto& k : kKnown) v.push_back(Make(k));
    return v;
  }();
  return all;
}

}  // namespace

TextEncoding::TextEncoding(Kind kind, int codePage, std::string webName, std::string iconvName)
    : kind_(kind), codePage_(codePage), webName_(std::move(webName)), iconvName_(std::move(iconvName)) {
  if (kind_ != Kind::Iconv) return;
  // All encodings are built together, so an exception let out here would make every lookup fail
  // because of one missing codec.
  try {
    codec_ = std::make_shared<const TextCodec>(iconvName_);
  } catch (const std::runtime_error&) {
    // Known by name but missing from this system's iconv: each conversion says so.
  }
}

// Throws if the constructor couldn't open the codec. The encoding can still be looked up and asked
// for its name on such a system.
const TextCodec& TextEncoding::Codec() const {
  if (!codec_) throw std::invalid_argument("no text codec for " + iconvName_);
  return *codec_;
}

std::shared_ptr<const TextEncoding> TextEncoding::UTF8() { return GetEncoding(65001); }
std::shared_ptr<const TextEncoding> TextEncoding::Unicode() { return GetEncoding(1200); }
std::shared_ptr<const TextEncoding> TextEncoding::BigEndianUnicode() { return GetEncoding(1201); }
std::shared_ptr<const TextEncoding> TextEncoding::UTF32() { return GetEncoding(12000); }
std::shared_ptr<const TextEncoding> TextEncoding::ASCII() { return GetEncoding(20127); }

std::shared_ptr<const TextEncoding> TextEncoding::GetEncoding(int codePage) {
  for (const auto& e : All()) {
    if (e->CodePage() == codePage) return e;
  }
  throw std::invalid_argument("No data is available for encoding " + std::to_string(codePage) + ".");
}

// Only ASCII letters are lowered, so "GBK" finds "gbk" and with it 936. Spaces aren't trimmed.
std::shared_ptr<const TextEncoding> TextEncoding::GetEncoding(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& a : kAliases) {
    if (lower == a.name) return GetEncoding(a.codePage);
  }
  throw std::invalid_argument("'" + std::string(name) + "' is not a supported encoding name.");
}

std::vector<uint8_t> TextEncoding::GetBytes(std::string_view text) const {
  std::vector<uint8_t> out;
  // These two kinds convert the whole text at once. The others leave the switch and go through the
  // loop below, one code point at a time.
  switch (kind_) {
    case Kind::Utf8: {
      std::string clean = utf8::Sanitize(text);
      out.assign(clean.begin(), clean.end());
      return out;
    }
    case Kind::Iconv:
      // A broken input sequence is one U+FFFD first, which the code page then writes as one "?".
      return Codec().Encode(utf8::Sanitize(text));
    default:
      break;
  }
  out.reserve(text.size() * 2);
  size_t pos = 0;
  while (pos < text.size()) {
    // The validity flag isn't needed: a broken sequence arrives as U+FFFD, which the Unicode forms
    // write out and ASCII and Latin-1 turn into "?".
    char32_t cp = utf8::Next(text, pos);
    switch (kind_) {
      case Kind::Utf16LE:
      case Kind::Utf16BE: {
        bool big = kind_ == Kind::Utf16BE;
        if (cp >= 0x10000) {
          // Splits a code point above U+FFFF into a surrogate pair: for U+1F600 the rest 0xF600
          // gives D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
          PutUnit16(out, static_cast<uint16_t>(0xD800 + ((cp - 0x10000) >> 10)), big);
          PutUnit16(out, static_cast<uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), big);
        } else {
          PutUnit16(out, static_cast<uint16_t>(cp), big);
        }
        break;
      }
      case Kind::Utf32LE:
        // Lowest byte first: U+4E2D is written as 2D 4E 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(cp >> (8 * i)));
        break;
      case Kind::Utf32BE:
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(cp >> (8 * i)));
        break;
      case Kind::Ascii:
        out.push_back(cp < 0x80 ? static_cast<uint8_t>(cp) : '?');
        break;
      case Kind::Latin1:
        out.push_back(cp < 0x100 ? static_cast<uint8_t>(cp) : '?');
        break;
      default:
        break;
    }
  }
  return out;
}

std::string TextEncoding::GetString(std::span<const uint8_t> bytes) const {
  switch (kind_) {
    case Kind::Utf8:
      // A leading byte order mark is kept as a character here. DecodeDetectingBom is the one that
      // removes it.
      return utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    case Kind::Utf16LE:
      return DecodeUtf16(bytes, false);
    case Kind::Utf16BE:
      return DecodeUtf16(bytes, true);
    case Kind::Utf32LE:
      return DecodeUtf32(bytes, false);
    case Kind::Utf32BE:
      return DecodeUtf32(bytes, true);
    case Kind::Ascii: {
      std::string out(bytes.begin(), bytes.end());
      for (char& c : out) {
        // Each byte above 0x7F becomes one "?", so the length doesn't change.
        if (static_cast<uint8_t>(c) > 0x7F) c = '?';
      }
      return out;
    }
    case Kind::Latin1: {
      std::string out;
      // In Latin-1 the byte value is the code point: E9 becomes U+00E9, two bytes in UTF-8.
      for (uint8_t b : bytes) utf8::Append(out, b);
      return out;
    }
    case Kind::Iconv:
      // The second argument is U+FFFD in UTF-8, the same replacement the other decoders use.
      return Codec().Decode(bytes, "\xEF\xBF\xBD");
  }
  return {};
}

// A recognised mark overrides `fallback` and is cut off before decoding. Text without a mark,
// empty input included, goes to `fallback` whole.
std::string TextEncoding::DecodeDetectingBom(std::span<const uint8_t> b, const TextEncoding& fallback) {
  auto starts = [&](std::initializer_list<uint8_t> mark) {
    // The size is checked first, so input shorter than a mark is never read past its end.
    return b.size() >= mark.size() && std::equal(mark.begin(), mark.end(), b.begin());
  };
  // UTF-32 LE before UTF-16 LE: its mark begins with the same two bytes.
  if (starts({0xFF, 0xFE, 0x00, 0x00})) return DecodeUtf32(b.subspan(4), false);
  if (starts({0x00, 0x00, 0xFE, 0xFF})) return DecodeUtf32(b.subspan(4), true);
  if (starts({0xEF, 0xBB, 0xBF})) return UTF8()->GetString(b.subspan(3));
  if (starts({0xFF, 0xFE})) return DecodeUtf16(b.subspan(2), false);
  if (starts({0xFE, 0xFF})) return DecodeUtf16(b.subspan(2), true);
  return fallback.GetString(b);
}

}  // namespace Tools
