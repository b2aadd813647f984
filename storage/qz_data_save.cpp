/*
 * Stores typed values in PlayerPrefs and pairs each with a salted MD5 digest. A setter writes the
 * value, the digest and the index of the salt it drew; the getter rebuilds the digest from the
 * value it reads and returns that value only when the two agree. The digested text must therefore
 * come out the same on both sides. Arrays and vectors are joined into one string and take the
 * string path.
 */
#include "storage/qz_data_save.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "engine/prefs/player_prefs.h"
#include "foundation/qz_logger.h"

namespace Tools {

using qz::engine::PlayerPrefs;

namespace {

// Appended to a value's key: "gold" is accompanied by "gold_encryption_check" and "gold_used_key".
// With other suffixes, values saved earlier would no longer find their checks.
constexpr const char* kCheckSuffix = "_encryption_check";
constexpr const char* kIndexSuffix = "_used_key";
constexpr const char* kFormatError = "Input string was not in a correct format.";

std::string Join(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

// True for the bytes that UrlEscape writes as a percent sign and two hex digits. Besides letters
// and digits, only ( ) * - . _ ~ stay as they are; the space is turned into a plus before this is
// asked.
bool Escaped(unsigned char c) {
  if (c < 0x20 || c > 0x7E) return true;
  switch (c) {
    case '@': case '&': case ';': case ':': case '<': case '>': case '=': case '?': case '"':
    case '\'': case '/': case '\\': case '!': case '#': case '%': case '+': case '$': case ',':
    case '{': case '}': case '|': case '^': case '[': case ']': case '`':
      return true;
    default:
      return false;
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// White space around the number and one leading plus are removed first, because from_chars accepts
// neither. All the rest must be a number in range: " +12 " gives 12, while "", "12x" and
// "99999999999" throw, which ends the reading of the whole array.
int ParseInt(std::string_view piece) {
  std::string_view s = Trim(piece);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw std::invalid_argument(kFormatError);
  return v;
}

// Works like ParseInt. from_chars also reads "NaN", "Infinity" and exponents, so every form that
// FormatFloat writes can be read back.
float ParseFloat(std::string_view piece) {
  std::string_view s = Trim(piece);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw std::invalid_argument(kFormatError);
  return v;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Takes the "True" and "False" of SetBoolArray in any letter case; other text, "1" included,
// throws.
bool ParseBool(std::string_view piece) {
  std::string_view s = Trim(piece);
  if (EqualsIgnoreCase(s, "true")) return true;
  if (EqualsIgnoreCase(s, "false")) return false;
  throw std::invalid_argument(kFormatError);
}

// The UTF-8 form of a separator character, so that it never matches part of another character.
std::string Utf8Of(char32_t c) {
  // These codes have no UTF-8 form. For the rest, the lead byte takes the high bits and each
  // further byte six more: U+20AC becomes E2 82 AC.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    throw std::invalid_argument("a separator is one character, got the code U+" + std::to_string(static_cast<std::uint32_t>(c)));
  }
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The pieces are views into text, which must outlive them; the array getters keep it in a local.
// sep must not be empty, or start would never advance. "a||b" gives "a", "" and "b", and text
// without a separator gives one piece, even when it is empty.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

// Puts sep between items only, so an empty item is still seen by Split: "a", "" and "b" joined
// with "|" become "a||b".
template <class T, class F>
std::string JoinAll(const T& items, std::string_view sep, F&& text) {
  std::string out;
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.append(sep);
    first = false;
    out += text(item);
  }
  return out;
}

void CheckSize(int defaultSize) {
  // A negative size would turn into a huge one in the callers' cast to size_t.
  if (defaultSize < 0) throw std::invalid_argument("defaultSize must not be negative");
}

// guards nothing across threads: the instance is main-thread only, as scripts are
std::shared_ptr<QZDataSave>& InstanceSlot() {
  static std::shared_ptr<QZDataSave> instance;
  return instance;
}

}  // namespace

std::shared_ptr<QZDataSave> QZDataSave::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_shared<QZDataSave>();
  return slot;
}

// Holders of the earlier instance keep it with its old settings; later Instance calls give the new
// one. If the constructor refuses the settings, the earlier instance stays.
void QZDataSave::ConfigureInstance(Settings settings) {
  InstanceSlot() = std::make_shared<QZDataSave>(std::move(settings));
}

QZDataSave::QZDataSave() : QZDataSave(Settings{}) {}

QZDataSave::QZDataSave(Settings settings) : settings_(std::move(settings)), rng_(std::random_device{}()) {
  // The digest of a float covers its product with this scale; a scale of zero would make 1.5 and
  // 900 look alike.
  if (settings_.floatScale <= 0) throw std::invalid_argument("QZDataSave: the float scale must be positive");
}

// Works byte by byte, so a multi-byte character becomes several escapes: "a b&é" becomes
// "a+b%26%c3%a9". The result is printable ASCII without spaces.
std::string QZDataSave::UrlEscape(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out.push_back('+');
    } else if (Escaped(c)) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::string QZDataSave::UrlUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Keeps seven significant digits: 0.1 gives "0.1" and 12345678 gives "1.234568E+07". Float arrays
// are stored in this form, so an item may come back slightly rounded.
std::string QZDataSave::FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
  return buf;
}

// Only the floor of the scaled value enters the digest. With a scale of 100, 1.239 gives 123.9 and
// the text "123", so differences below that step do not fail the check.
std::string QZDataSave::FloatCheckText(float value) const {
  float product = value * static_cast<float>(settings_.floatScale);
  return FormatFloat(std::floor(product));
}

std::string QZDataSave::Md5(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // EVP_Digest returns 1 on success and sets n to 16 for MD5, which makes 32 lower-case hex
  // digits.
  if (EVP_Digest(text.data(), text.size(), md, &n, EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 is not available");
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(2 * n);
  for (unsigned int i = 0; i < n; ++i) {
    out.push_back(kHex[md[i] >> 4]);
    out.push_back(kHex[md[i] & 15]);
  }
  return out;
}

// Joins type, private key, salt and value with three underscores, the 3 in the reserve. The type
// keeps the int 5 and the string "5" apart. index must lie within settings_.keys: SaveEncryption
// takes it modulo the size, CheckEncryption tests it first.
std::string QZDataSave::CheckDigest(std::string_view type, int index, std::string_view value) const {
  const std::string& salt = settings_.keys[static_cast<size_t>(index)];
  std::string text;
  text.reserve(type.size() + settings_.privateKey.size() + salt.size() + value.size() + 3);
  text.append(type).append("_").append(settings_.privateKey).append("_").append(salt).append("_").append(value);
  return Md5(text);
}

void QZDataSave::SaveEncryption(std::string_view key, std::string_view type, std::string_view value) {
  // a splitmix64 step: uniform enough for choosing a salt, and cheap
  rng_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = rng_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  int index = static_cast<int>(z % settings_.keys.size());
  PlayerPrefs::SetString(Join(key, kCheckSuffix), CheckDigest(type, index, value));
  // Stored beside the digest because the salt is drawn at random and the check must use the same
  // one.
  PlayerPrefs::SetInt(Join(key, kIndexSuffix), index);
}

bool QZDataSave::CheckEncryption(std::string_view key, std::string_view type, std::string_view value) {
  int index = PlayerPrefs::GetInt(Join(key, kIndexSuffix), 0);
  // The index comes from stored data and selects an element in CheckDigest, so it is tested before
  // use.
  if (index < 0 || index >= static_cast<int>(settings_.keys.size())) return false;
  // a missing check entry reads as "", which no digest equals
  return PlayerPrefs::GetString(Join(key, kCheckSuffix)) == CheckDigest(type, index, value);
}

// Looks only at the value entry: a key whose check would fail still counts as present.
bool QZDataSave::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }

void QZDataSave::DeleteKey(std::string_view key) { PlayerPrefs::DeleteKey(key); }

void QZDataSave::SetInt(std::string_view key, int value) {
  // The value, its digest and the salt index are of use only together, so one batch covers all
  // three writes.
  PlayerPrefs::WriteBatch batch;
  PlayerPrefs::SetInt(key, value);
  SaveEncryption(key, "int", std::to_string(value));
  batch.Commit();
}

int QZDataSave::GetInt(std::string_view key, int defaultValue) {
  // A missing key reads as 0 here; with no digest entry the check then fails and the default is
  // returned.
  int v = PlayerPrefs::GetInt(key, 0);
  return CheckEncryption(key, "int", std::to_string(v)) ? v : defaultValue;
}

// Filed as the int 1 or 0 with the type "int", so GetInt reads it too. GetBool gives false when
// the check fails.
void QZDataSave::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool QZDataSave::GetBool(std::string_view key) { return GetInt(key, 0) == 1; }

void QZDataSave::SetFloat(std::string_view key, float value) {
  PlayerPrefs::WriteBatch batch;
  PlayerPrefs::SetFloat(key, value);
  SaveEncryption(key, "float", FloatCheckText(value));
  batch.Commit();
}

float QZDataSave::GetFloat(std::string_view key, float defaultValue) {
  float v = PlayerPrefs::GetFloat(key, 0.0f);
  return CheckEncryption(key, "float", FloatCheckText(v)) ? v : defaultValue;
}

void QZDataSave::SetString(std::string_view key, std::string_view value) {
  PlayerPrefs::WriteBatch batch;
  // Stored escaped but digested as given, so GetString has to unescape before it checks.
  PlayerPrefs::SetString(key, UrlEscape(value));
  SaveEncryption(key, "string", value);
  batch.Commit();
}

std::string QZDataSave::GetString(std::string_view key, std::string_view defaultValue) {
  std::string value = UrlUnescape(PlayerPrefs::GetString(key));
  if (CheckEncryption(key, "string", value)) return value;
  std::string note = "key:";
  note.append(key).append("\t字符串读取错误！！！");
  QZLogger::Log(note);
  return std::string(defaultValue);
}

void QZDataSave::SetIntArray(std::string_view key, std::span<const int> intArray) {
  // Nothing is written for an empty array; one saved earlier under the key remains. The other
  // array setters do the same.
  if (intArray.empty()) return;
  SetString(key, JoinAll(intArray, "|", [](int v) { return std::to_string(v); }));
}

// Reads text as exactly one UTF-8 character, the reverse of Utf8Of; empty text, a broken sequence
// or a second character throws.
char32_t QZDataSave::SeparatorOf(std::string_view text) {
  const auto refuse = [&text]() -> char32_t {
    throw std::invalid_argument("a separator is one character, got \"" + std::string(text) + "\"");
  };
  if (text.empty()) return refuse();
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t c = 0;
  // The lead byte gives the length and its own low bits. Bytes 0x80 to 0xC1 and from 0xF5 up start
  // no character and leave length at 0.
  if (lead < 0x80) {
    length = 1, c = lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, c = lead & 0x07;
  }
  if (length == 0 || text.size() != length) return refuse();
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return refuse();
    c = c << 6 | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond U+10FFFF are no characters.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // least is indexed by length: E0 80 AF has three bytes but decodes to 0x2F, below 0x800, and is
  // refused.
  if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return refuse();
  return c;
}

void QZDataSave::SetFloatArray(std::string_view key, std::span<const float> floatArray) {
  if (floatArray.empty()) return;
  SetString(key, JoinAll(floatArray, "|", [](float v) { return FormatFloat(v); }));
}

void QZDataSave::SetBoolArray(std::string_view key, const std::vector<bool>& boolArray) {
  if (boolArray.empty()) return;
  SetString(key, JoinAll(boolArray, "|", [](bool v) { return std::string(v ? "True" : "False"); }));
}

// Items must not contain the separator, or one item comes back as several.
void QZDataSave::SetStringArray(std::string_view key, char32_t separator, const std::vector<std::string>& stringArray) {
  if (stringArray.empty()) return;
  SetString(key, JoinAll(stringArray, Utf8Of(separator), [](const std::string& v) -> const std::string& { return v; }));
}

void QZDataSave::SetStringArray(std::string_view key, const std::vector<std::string>& stringArray) {
  SetStringArray(key, U'\n', stringArray);
}

std::vector<int> QZDataSave::GetIntArray(std::string_view key) {
  std::vector<int> out;
  if (!HasKey(key)) return out;
  std::string text = GetString(key);
  for (auto piece : Split(text, "|")) out.push_back(ParseInt(piece));
  return out;
}

std::vector<int> QZDataSave::GetIntArray(std::string_view key, int defaultValue, int defaultSize) {
  // The defaults serve only an absent key; a stored array keeps its own length, whatever
  // defaultSize is.
  if (HasKey(key)) return GetIntArray(key);
  CheckSize(defaultSize);
  return std::vector<int>(static_cast<size_t>(defaultSize), defaultValue);
}

std::vector<float> QZDataSave::GetFloatArray(std::string_view key) {
  std::vector<float> out;
  if (!HasKey(key)) return out;
  std::string text = GetString(key);
  for (auto piece : Split(text, "|")) out.push_back(ParseFloat(piece));
  return out;
}

std::vector<float> QZDataSave::GetFloatArray(std::string_view key, float defaultValue, int defaultSize) {
  if (HasKey(key)) return GetFloatArray(key);
  CheckSize(defaultSize);
  return std::vector<float>(static_cast<size_t>(defaultSize), defaultValue);
}

std::vector<bool> QZDataSave::GetBoolArray(std::string_view key) {
  std::vector<bool> out;
  if (!HasKey(key)) return out;
  std::string text = GetString(key);
  for (auto piece : Split(text, "|")) out.push_back(ParseBool(piece));
  return out;
}

std::vector<bool> QZDataSave::GetBoolArray(std::string_view key, bool defaultValue, int defaultSize) {
  if (HasKey(key)) return GetBoolArray(key);
  CheckSize(defaultSize);
  return std::vector<bool>(static_cast<size_t>(defaultSize), defaultValue);
}

std::vector<std::string> QZDataSave::GetStringArray(std::string_view key, char32_t separator) {
  std::vector<std::string> out;
  if (!HasKey(key)) return out;
  std::string text = GetString(key);
  for (auto piece : Split(text, Utf8Of(separator))) out.emplace_back(piece);
  return out;
}

std::vector<std::string> QZDataSave::GetStringArray(std::string_view key, char32_t separator,
                                                    std::string_view defaultValue, int defaultSize) {
  if (HasKey(key)) return GetStringArray(key, separator);
  CheckSize(defaultSize);
  return std::vector<std::string>(static_cast<size_t>(defaultSize), std::string(defaultValue));
}

std::vector<std::string> QZDataSave::GetStringArray(std::string_view key, std::string_view defaultValue,
                                                    int defaultSize) {
  // The line feed matches the SetStringArray overload that takes no separator.
  return GetStringArray(key, U'\n', defaultValue, defaultSize);
}

void QZDataSave::SetVector3(std::string_view key, Vector3 vector) {
  const float xyz[3] = {vector.x, vector.y, vector.z};
  SetFloatArray(key, xyz);
}

Vector3 QZDataSave::GetVector3(std::string_view key) {
  std::vector<float> v = GetFloatArray(key);
  // Numbers after the third are ignored; a missing key gives an empty list and so a default
  // Vector3.
  if (v.size() > 2) return {v[0], v[1], v[2]};
  return {};
}

// Removes the value together with its digest and salt index, where DeleteKey removes the value
// entry alone.
void QZDataSave::ClearData(std::string_view key) {
  PlayerPrefs::WriteBatch batch;
  DeleteKey(key);
  DeleteKey(Join(key, kCheckSuffix));
  DeleteKey(Join(key, kIndexSuffix));
  batch.Commit();
}

}  // namespace Tools
