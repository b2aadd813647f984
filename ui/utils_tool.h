// UtilsTool: the scripts' helpers for interface text and small scene chores. All static; an
// instance (scripts may construct one) has no state.
//
// Number texts are exact: amounts are cut and divided in integers, so every tier reads the same
// digits at any magnitude (a single-precision quotient would garble amounts past 2^24 units).
// Scrambled interface texts start with the magic 14 11 08 07; the body is XOR-ed with a 13-character
// key, a setting (ScrambleKey / SetScrambleKey) whose default is the key the shipped texts use.
//
// Main thread only for the scene and screen helpers; the text helpers are pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace qz::engine {
class Transform;
class RectTransform;
class CanvasScaler;
}

class UtilsTool {
 public:
  // A calendar date-time as scripts hand it over. `utc` marks a UTC time; otherwise it is local.
  struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    bool utc = false;
  };

  // ---- money and count texts ----
  static std::string GetMoneyStringByLong(std::int64_t value);
  static std::string GetMoneyStringByLongWithSymbol(std::int64_t value);
  static std::string GetMoneyStringByLongPic(std::int64_t value, bool withSymbol);
  static std::string ShortNumString(std::int64_t BigNum);
  static std::string IntegerNumString(std::int64_t BigNum, std::int64_t minNum);
  // Groups of three from the right joined by ","; a negative number keeps its "-" in front of the
  // grouped digits. The text form groups characters (code points), never splitting one.
  static std::string GetMoneyAddSymbolString(std::int64_t money);
  static std::string GetMoneyAddSymbolString(std::string_view money);
  // Capital numerals; 0 gives "零", 10^13 and more "溢出"; a negative amount throws
  // std::invalid_argument.
  static std::string CmycurD(std::int64_t num);
  static std::string GetTraditionalChinses(std::int64_t value);

  // ---- scrambled interface texts ----
  static constexpr std::size_t kScrambleKeyLength = 13;
  static const std::string& ScrambleKey();
  // Throws std::invalid_argument unless `key` is 13 printable ASCII characters.
  static void SetScrambleKey(std::string key);
  static void ResetScrambleKey();
  // Unscrambles `bs` in place when it starts with the magic and returns the body's text; otherwise
  // the text of all bytes. Broken UTF-8 reads as U+FFFD.
  static std::string EncryptString(std::vector<std::uint8_t>& bs);
  static std::string EncryptString(std::string_view text);

  // ---- time ----
  // Milliseconds since 1970-01-01 00:00:00 UTC; -1 for a date that does not exist.
  static std::int64_t ToUnixTime(const DateTime& date);
  static std::int64_t GetNowUnixTime();

  // ---- springs (1 ms steps, at most 1000 per call) ----
  static float SpringLerp(float _Strength, float _DeltaTime);
  static qz::engine::Vector2 SpringLerp(qz::engine::Vector2 _From, qz::engine::Vector2 _To, float _Strength,
                                        float _DeltaTime);
  static float SpringLerp(float _From, float _To, float _Strength, float _DeltaTime);
  static qz::engine::Vector2 SpringDampen(qz::engine::Vector2& _Velocity, float _Strength, float _DeltaTime,
                                          qz::engine::Vector2 _DefaultVelocity);
  static qz::engine::Vector2 SpringDampen(qz::engine::Vector2& _Velocity, float _Strength, float _DeltaTime);
  // Steps a call of `deltaTime` takes (0 when it does nothing).
  static int SpringSteps(float deltaTime);

  // Degrees between two unit directions, negative when dir1 points along dir3. The cosine is
  // clamped to [-1, 1], so parallel directions whose dot product rounds past 1 give 0, not NaN.
  static float GetAngle(qz::engine::Vector3 dir1, qz::engine::Vector3 dir2, qz::engine::Vector3 dir3);

  // ---- scene and screen (main thread) ----
  // A point of the 1400 x 900 design area (origin top left, y down) to a world point through the
  // main camera at depth 0. Throws std::runtime_error without a main camera.
  static qz::engine::Vector3 TransPos(qz::engine::Vector2 pos);
  // Each throws std::invalid_argument for an absent object.
  static void ResetTransform(const qz::engine::Handle<qz::engine::Transform>& trans);
  static void SetLayer(const qz::engine::Handle<qz::engine::Transform>& transform, int tolayer);
  // Scales `trans` vertically by (16/9) / screen aspect; an absent transform is ignored.
  static void ScreenAspect(const qz::engine::Handle<qz::engine::Transform>& trans);

  // Stretches `bg` over its parent: anchors (0, 0) and (1, 1), pivot (0.5, 0.5), offsets 0.
  // Throws std::invalid_argument for an absent rectangle.
  static void checkGB(const qz::engine::Handle<qz::engine::RectTransform>& bg);
  // The scaler's width-or-height match: 1 when the reference aspect is below the screen's whole
  // ratio (width / height, remainder dropped), else 0. Nothing without a scaler.
  static void AdpaterFullScreen(const qz::engine::Handle<qz::engine::CanvasScaler>& scale);

  static bool isMobile();
  static bool isWindow();
  static bool isEditor();

  static constexpr float kReferenceAspect = 16.0f / 9.0f;
  static constexpr float kDegreesPerRadian = 57.29578f;

 private:
  static void PackXor(std::uint8_t* _data, std::size_t _len, std::size_t offset);
};
