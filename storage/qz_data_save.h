// QZDataSave: the scripts' typed preference store with a tamper check.
//
// Every value goes to the engine's preference store under its key K, and beside it
// K + "_encryption_check" (32 lowercase hex digits of the MD5 of "<tag>_<private key>_<salt>_<value
// text>") and K + "_used_key" (the index 0..39 of the salt, drawn at random). A getter recomputes
// the digest and hands out the stored value only when it matches, else the caller's default.
//
// Contract:
// - Tags: "int" (integers and booleans 1/0), "float" (the check covers floor(value * scale) in the
//   general format of at most 7 significant digits), "string" (texts, arrays and vectors; the check
//   covers the text before escaping). Stored texts are URL-escaped.
// - A setter writes its three entries in one transaction of the store: a crash never leaves a value
//   without its check.
// - The array getters read their text through GetString: a failed check gives "", so the number and
//   truth-value arrays throw std::invalid_argument ("Input string was not in a correct format.") and
//   the text arrays give one empty element.
// - The private key, the 40 salts and the float scale are settings whose defaults are the built-in
//   values; stored data depends on them, so they never change once values are stored.
// - Main thread only (scripts); Instance() is not locked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};

class QZDataSave {
 public:
  struct Settings {
    std::string privateKey = "Qz7mTr2KpW9xLc4NvB6h";
    std::array<std::string, 40> keys = {
        "a3Fk9QzL", "P7wXm2Rt", "Jc5Nv8Hd", "tY4bE6sK", "Lm9Qa1Zx", "Rw2Te5Yu", "Gh7Jk3Lp", "Vb8Nm4Cx",
        "Qs6Dw1Fe", "Zt3Yh9Ug", "Kp2Lo8Mi", "Xc5Vb7Nn", "Ee4Rr6Tt", "Uy1Io3Pa", "Sd9Fg2Hj", "Kl7Zx5Cv",
        "Bn3Mq8Wq", "Er6Ty4Ui", "Op1As9Df", "Gh2Jk7Lz", "Xc8Vb3Nm", "Qw5Er1Ty", "Ui4Op6As", "Df9Gh2Jk",
        "Lz3Xc7Vb", "Nm1Qw8Er", "Ty6Ui5Op", "As2Df4Gh", "Jk9Lz1Xc", "Vb7Nm3Qw", "Er5Ty8Ui", "Op4As6Df",
        "Gh1Jk2Lz", "Xc9Vb5Nm", "Qw3Er7Ty", "Ui8Op1As", "Df6Gh4Jk", "Lz2Xc9Vb", "Nm5Qw3Er", "Ty7Ui2Op",
    };
    int floatScale = 1000;
  };

  static std::shared_ptr<QZDataSave> Instance();
  // Replaces the one instance by one with these settings (host start-up, before scripts run).
  static void ConfigureInstance(Settings settings);

  QZDataSave();
  explicit QZDataSave(Settings settings);
  const Settings& settings() const { return settings_; }

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0);
  void SetBool(std::string_view key, bool value);
  bool GetBool(std::string_view key);
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});

  void SetIntArray(std::string_view key, std::span<const int> intArray);
  void SetFloatArray(std::string_view key, std::span<const float> floatArray);
  void SetBoolArray(std::string_view key, const std::vector<bool>& boolArray);
  // A separator is one character (a code point, "，" as well as ","); the text is joined and split
  // at its UTF-8 form, so it never splits another character. Throws std::invalid_argument for a
  // surrogate or a value beyond U+10FFFF.
  void SetStringArray(std::string_view key, char32_t separator, const std::vector<std::string>& stringArray);
  void SetStringArray(std::string_view key, const std::vector<std::string>& stringArray);

  std::vector<int> GetIntArray(std::string_view key);
  std::vector<int> GetIntArray(std::string_view key, int defaultValue, int defaultSize);
  std::vector<float> GetFloatArray(std::string_view key);
  std::vector<float> GetFloatArray(std::string_view key, float defaultValue, int defaultSize);
  std::vector<bool> GetBoolArray(std::string_view key);
  std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);
  std::vector<std::string> GetStringArray(std::string_view key, char32_t separator = U'\n');
  std::vector<std::string> GetStringArray(std::string_view key, char32_t separator, std::string_view defaultValue,
                                          int defaultSize);
  std::vector<std::string> GetStringArray(std::string_view key, std::string_view defaultValue, int defaultSize);

  void SetVector3(std::string_view key, Vector3 vector);
  Vector3 GetVector3(std::string_view key);

  void ClearData(std::string_view key);

  // The one character of `text` (UTF-8), as scripts give a separator. Throws
  // std::invalid_argument unless `text` is exactly one well-formed character.
  static char32_t SeparatorOf(std::string_view text);

  // The pieces of the format, for tests and tools.
  static std::string UrlEscape(std::string_view text);
  static std::string UrlUnescape(std::string_view text);
  // A float in the general format with at most 7 significant digits.
  static std::string FormatFloat(float value);
  std::string FloatCheckText(float value) const;
  static std::string Md5(std::string_view text);

 private:
  void SaveEncryption(std::string_view key, std::string_view type, std::string_view value);
  bool CheckEncryption(std::string_view key, std::string_view type, std::string_view value);
  std::string CheckDigest(std::string_view type, int index, std::string_view value) const;
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  Settings settings_;
  uint64_t rng_;
};

}  // namespace Tools
