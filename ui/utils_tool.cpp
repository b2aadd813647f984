// UtilsTool: scrambled texts, Unix time, springs and the angle helper.
#include "ui/utils_tool.h"

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/math/math_util.h"
#include "storage/text_encoding.h"

namespace {

// Four marker bytes decide whether a text is scrambled at all; text without them passes through
// undeciphered.
constexpr std::array<std::uint8_t, 4> kMagic = {0x14, 0x11, 0x08, 0x07};
// The key the shipped interface texts were scrambled with.
constexpr const char* kDefaultScrambleKey = "QZ#ui!Text^13";

// The static is built on first use, so a caller running during static initialisation still finds a
// key.
std::string& KeySetting() {
  static std::string key = kDefaultScrambleKey;
  return key;
}

bool HasMagic(const std::uint8_t* p, std::size_t n) {
  return n >= kMagic.size() && p[0] == kMagic[0] && p[1] == kMagic[1] && p[2] == kMagic[2] && p[3] == kMagic[3];
}

std::string TextOf(const std::uint8_t* p, std::size_t n) {
  return Tools::utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(p), n));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must already be 1 to 12, since it indexes the table; ToUnixTime tests the month before it
// calls this.
int DaysInMonth(int y, int m) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months 10 and 11 of the previous year, so a leap day falls at
  // the year's end and shifts no later month. 1970-01-01 becomes year 1969, era 4, yoe 369, doy
  // 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 gives the days before it: 0, 31, 61, 92 and so
  // on.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

// The reference is to the live setting, so a caller that holds it sees later key changes.
const std::string& UtilsTool::ScrambleKey() { return KeySetting(); }

void UtilsTool::SetScrambleKey(std::string key) {
  if (key.size() != kScrambleKeyLength) {
    throw std::invalid_argument("the scramble key must have 13 characters, not " + std::to_string(key.size()));
  }
  // As unsigned char, bytes from 0x80 up compare as large values, not negative ones. Both checks
  // precede the assignment, so a rejected key leaves the old one in force.
  for (unsigned char c : key) {
    if (c < 0x20 || c > 0x7E) throw std::invalid_argument("the scramble key must be printable ASCII");
  }
  KeySetting() = std::move(key);
}

void UtilsTool::ResetScrambleKey() { KeySetting() = kDefaultScrambleKey; }

void UtilsTool::PackXor(std::uint8_t* _data, std::size_t _len, std::size_t offset) {
  const std::string& key = KeySetting();
  // The key index counts from offset, so the first body byte meets key[0]. The modulus relies on
  // SetScrambleKey accepting no other length.
  for (std::size_t i = offset; i < _len; ++i) {
    _data[i] ^= static_cast<std::uint8_t>(key[(i - offset) % kScrambleKeyLength]);
  }
}

std::string UtilsTool::EncryptString(std::vector<std::uint8_t>& bs) {
  if (!HasMagic(bs.data(), bs.size())) return TextOf(bs.data(), bs.size());
  // The magic stays in front of the changed body, so a second call on the same buffer would XOR
  // the text back into its scrambled form.
  PackXor(bs.data(), bs.size(), kMagic.size());
  return TextOf(bs.data() + kMagic.size(), bs.size() - kMagic.size());
}

std::string UtilsTool::EncryptString(std::string_view text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // Plain text goes back byte for byte, without the UTF-8 repair that the byte form makes.
  if (!HasMagic(bytes.data(), bytes.size())) return std::string(text);
  return EncryptString(bytes);
}

std::int64_t UtilsTool::ToUnixTime(const DateTime& date) {
  // Checked up front because mktime would roll 30 February over into March instead of refusing it.
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month) || date.hour < 0 || date.hour > 23 || date.minute < 0 ||
      date.minute > 59 || date.second < 0 || date.second > 59 || date.millisecond < 0 || date.millisecond > 999) {
    return -1;
  }
  const std::int64_t fieldsAsUtc =
      (DaysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day)) * 86400 +
       date.hour * 3600 + date.minute * 60 + date.second);
  std::int64_t seconds = fieldsAsUtc;
  if (!date.utc) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = date.hour;
    tm.tm_min = date.minute;
    tm.tm_sec = date.second;
    tm.tm_isdst = -1;
    seconds = static_cast<std::int64_t>(std::mktime(&tm));  // the offset that holds at that local moment
  }
  return seconds * 1000 + date.millisecond;
}

std::int64_t UtilsTool::GetNowUnixTime() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int UtilsTool::SpringSteps(float deltaTime) {
  if (!(deltaTime > 0.0f)) return 0;  // NaN and negatives do nothing
  // Capping at one second bounds the spring loops. Rounding to whole steps means 0.0004 s moves
  // nothing, while 0.0006 s takes one step.
  const float d = std::min(deltaTime, 1.0f);
  return static_cast<int>(qz::engine::math::RoundHalfEven(d * 1000.0f));
}

float UtilsTool::SpringLerp(float _Strength, float _DeltaTime) {
  const int n = SpringSteps(_DeltaTime);
  const float k = qz::engine::math::Clamp01(0.001f * _Strength);
  float c = 0.0f;
  // Each step covers the share k of what remains, so the result is 1 - (1 - k)^n and, with k
  // clamped, never leaves 0 to 1.
  for (int i = 0; i < n; ++i) c = qz::engine::math::LerpUnclamped(c, 1.0f, k);
  return c;
}

qz::engine::Vector2 UtilsTool::SpringLerp(qz::engine::Vector2 _From, qz::engine::Vector2 _To, float _Strength,
                                          float _DeltaTime) {
  const float t = qz::engine::math::Clamp01(SpringLerp(_Strength, _DeltaTime));
  return {qz::engine::math::LerpUnclamped(_From.x, _To.x, t), qz::engine::math::LerpUnclamped(_From.y, _To.y, t)};
}

float UtilsTool::SpringLerp(float _From, float _To, float _Strength, float _DeltaTime) {
  const int n = SpringSteps(_DeltaTime);
  const float k = qz::engine::math::Clamp01(0.001f * _Strength);
  for (int i = 0; i < n; ++i) _From = qz::engine::math::LerpUnclamped(_From, _To, k);
  return _From;
}

qz::engine::Vector2 UtilsTool::SpringDampen(qz::engine::Vector2& _Velocity, float _Strength, float _DeltaTime,
                                            qz::engine::Vector2 _DefaultVelocity) {
  const int n = SpringSteps(_DeltaTime);
  // Unlike k in SpringLerp, f is not clamped: strength 1000 reaches the default velocity in one
  // step, and more overshoots it.
  const float f = 1.0f - (1.0f - 0.001f * _Strength);
  qz::engine::Vector2 offset{0.0f, 0.0f};
  // The offset takes each step's velocity before it is damped; swapping the two halves would
  // change the distance travelled.
  for (int i = 0; i < n; ++i) {
    offset.x += _Velocity.x * 0.06f;
    offset.y += _Velocity.y * 0.06f;
    _Velocity.x += f * (_DefaultVelocity.x - _Velocity.x);
    _Velocity.y += f * (_DefaultVelocity.y - _Velocity.y);
  }
  return offset;
}

qz::engine::Vector2 UtilsTool::SpringDampen(qz::engine::Vector2& _Velocity, float _Strength, float _DeltaTime) {
  return SpringDampen(_Velocity, _Strength, _DeltaTime, {0.0f, 0.0f});
}

float UtilsTool::GetAngle(qz::engine::Vector3 dir1, qz::engine::Vector3 dir2, qz::engine::Vector3 dir3) {
  const float dot = dir1.x * dir2.x + dir1.y * dir2.y + dir1.z * dir2.z;
  // Nothing is normalised here, so the dot product is a cosine only for unit vectors.
  float angle = std::acos(qz::engine::math::Clamp(dot, -1.0f, 1.0f)) * kDegreesPerRadian;
  // A dir3 at right angles to dir1 leaves the angle positive.
  if (dir1.x * dir3.x + dir1.y * dir3.y + dir1.z * dir3.z > 0.0f) angle = -angle;
  return angle;
}
