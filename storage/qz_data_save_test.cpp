/*
 * Exercises QZDataSave from two sides: through its own setters and getters, and through raw
 * PlayerPrefs calls that inspect or alter the entries behind it. A typical test saves a value,
 * changes one raw entry and expects the caller's default back. Other tests pin the stored text
 * itself, since data already saved stays readable only while escaping, digest and number format
 * keep their form. The fixture gives every test its own folder, so no entry passes from one test
 * to the next; the shared instance does live on, and a test that reconfigures it must put the
 * default settings back.
 */
#include "storage/qz_data_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <string>

#include "engine/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/temp_folder_test_support.h"
#include "storage/qz_enctrypt_tools.h"

namespace Tools {
namespace {

namespace fs = std::filesystem;
using qz::engine::PlayerPrefs;

// The member order matters: dir_ is taken from folder_, so folder_ has to be declared, and thus
// built, first.
class QZDataSaveTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the body's first store access already finds this test's folder.
  void SetUp() override { qz::engine::Application::SetPersistentDataPath(dir_.string()); }
  // Runs before the members are destroyed, so the store is closed while its folder object still
  // exists, and the next test opens a store of its own.
  void TearDown() override { PlayerPrefs::Close(); }
  qz::engine::TestFolder folder_{"qzsave-"};
  const fs::path dir_ = folder_.path();
  QZDataSave save_;
};

// Rebuilds the digest from the settings with a separate MD5 helper. The salt is drawn at random,
// so its index is read back instead of expected.
TEST_F(QZDataSaveTest, StoredLayoutIsValueCheckAndSaltIndex) {
  save_.SetInt("coins", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  // A missing entry reads as -1 and fails the first range check. Both checks are ASSERTs because
  // the index is used on the salt array below.
  int index = PlayerPrefs::GetInt("coins_used_key", -1);
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 40);
  const auto& s = save_.settings();
  std::string text = "int_" + s.privateKey + "_" + s.keys[static_cast<size_t>(index)] + "_5";
  EXPECT_EQ(PlayerPrefs::GetString("coins_encryption_check"), QZEnctryptTools::MD5Encrypt(text, *TextEncoding::UTF8()));
}

// An array initialised with too few texts would still compile and end in empty ones; the length
// check catches a single one, the set also catches repeats.
TEST_F(QZDataSaveTest, SaltsAreDistinctEightCharacterTexts) {
  const auto& keys = save_.settings().keys;
  std::set<std::string> seen(keys.begin(), keys.end());
  EXPECT_EQ(seen.size(), 40u);
  for (const auto& k : keys) EXPECT_EQ(k.size(), 8u);
  EXPECT_EQ(save_.settings().privateKey.size(), 20u);
}

TEST_F(QZDataSaveTest, TamperedEntriesReadAsTheDefault) {
  struct Case {
    const char* what;
    void (*tamper)();
  };
  // Each case alters one entry and leaves the others valid. The moved index wraps from 39 to 0, so
  // it stays in range and the digest alone has to refuse it; that works because the salts are
  // distinct.
  const Case cases[] = {
      {"value changed", [] { PlayerPrefs::SetInt("k", 6); }},
      {"check changed", [] { PlayerPrefs::SetString("k_encryption_check", std::string(32, '0')); }},
      {"check in upper case",
       [] {
         std::string c = PlayerPrefs::GetString("k_encryption_check");
         for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         if (c == PlayerPrefs::GetString("k_encryption_check")) c[0] = 'X';  // all digits: still differ
         PlayerPrefs::SetString("k_encryption_check", c);
       }},
      {"check deleted", [] { PlayerPrefs::DeleteKey("k_encryption_check"); }},
      {"salt index 40", [] { PlayerPrefs::SetInt("k_used_key", 40); }},
      {"salt index -1", [] { PlayerPrefs::SetInt("k_used_key", -1); }},
      {"salt index moved", [] { PlayerPrefs::SetInt("k_used_key", (PlayerPrefs::GetInt("k_used_key") + 1) % 40); }},
      {"value of another kind", [] { PlayerPrefs::SetString("k", "5"); }},
  };
  for (const auto& c : cases) {
    save_.SetInt("k", 5);
    // Shows that the value was readable just before the change, so the -1 below can come from
    // nothing but the change.
    ASSERT_EQ(save_.GetInt("k", -1), 5);
    c.tamper();
    EXPECT_EQ(save_.GetInt("k", -1), -1) << c.what;
  }
  EXPECT_EQ(save_.GetInt("never"), 0);
}

TEST_F(QZDataSaveTest, OtherSettingsCannotReadTheValues) {
  struct Case {
    const char* what;
    void (*change)(QZDataSave::Settings&);
  };
  const Case cases[] = {
      {"private key", [](QZDataSave::Settings& s) { s.privateKey = "AnotherPrivateKey123"; }},
      {"salt table", [](QZDataSave::Settings& s) { std::reverse(s.keys.begin(), s.keys.end()); }},
      {"float scale", [](QZDataSave::Settings& s) { s.floatScale = 100; }},
  };
  // Written once with the default settings. The loop writes only "g", so every case reads these
  // same entries.
  save_.SetString("s", "v");
  save_.SetInt("i", 5);
  save_.SetFloat("f", 1.2345f);
  for (const auto& c : cases) {
    QZDataSave::Settings other;
    c.change(other);
    QZDataSave otherSave(other);
    // The float fails in all three cases. With scale 100 the check text would be "123", while
    // "1234" was covered when it was saved.
    EXPECT_EQ(otherSave.GetFloat("f", -1), -1) << c.what;
    if (other.floatScale == QZDataSave::Settings{}.floatScale) {
      EXPECT_EQ(otherSave.GetString("s", "d"), "d") << c.what;
      EXPECT_EQ(otherSave.GetInt("i", -1), -1) << c.what;
    } else {
      EXPECT_EQ(otherSave.GetString("s", "d"), "v") << c.what;  // the scale touches floats only
    }
    // a store with other settings reads back what it wrote itself
    otherSave.SetFloat("g", 2.5f);
    EXPECT_EQ(otherSave.GetFloat("g", -1), 2.5f) << c.what;
  }
  EXPECT_EQ(QZDataSave().GetString("s", "d"), "v");
  EXPECT_THROW(QZDataSave(QZDataSave::Settings{.floatScale = 0}), std::invalid_argument);

  // the shared instance takes its settings at start-up
  QZDataSave::Settings other;
  other.privateKey = "AnotherPrivateKey123";
  QZDataSave::ConfigureInstance(other);
  EXPECT_EQ(QZDataSave::Instance()->GetString("s", "d"), "d");
  // The instance outlives this test, and the reopening test reads through it, so the defaults must
  // be restored.
  QZDataSave::ConfigureInstance({});
  EXPECT_EQ(QZDataSave::Instance()->GetString("s", "d"), "v");
}

// 1.2345 and 1.2349 scale to 1234.5 and 1234.9, both covered as 1234, so the second is accepted
// and returned as stored. 1.2355 gives 1235 and is refused.
TEST_F(QZDataSaveTest, FloatCheckCoversTheScaledWholePart) {
  save_.SetFloat("f", 1.2345f);
  EXPECT_EQ(save_.GetFloat("f"), 1.2345f);
  PlayerPrefs::SetFloat("f", 1.2349f);  // floor(v * 1000) stays 1234
  EXPECT_EQ(save_.GetFloat("f", -1), 1.2349f);
  PlayerPrefs::SetFloat("f", 1.2355f);
  EXPECT_EQ(save_.GetFloat("f", -1), -1);

  // The floor goes towards minus infinity, so -0.0001 scales to -0.1 and becomes -1. 12345.678
  // scales to eight digits and is rounded to seven, which brings in the exponent.
  const std::pair<float, const char*> texts[] = {
      {1.2345f, "1234"}, {-0.5f, "-500"}, {0.0f, "0"}, {12345.678f, "1.234568E+07"}, {-0.0001f, "-1"},
  };
  for (const auto& [v, text] : texts) EXPECT_EQ(save_.FloatCheckText(v), text) << v;
}

TEST_F(QZDataSaveTest, BoolIsAnIntegerOneOrZero) {
  save_.SetBool("b", true);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
  EXPECT_TRUE(save_.GetBool("b"));
  save_.SetBool("b", false);
  EXPECT_FALSE(save_.GetBool("b"));
  // The 2 carries a valid integer check, yet being non-zero is not enough to read as true.
  save_.SetInt("b", 2);
  EXPECT_FALSE(save_.GetBool("b"));
}

TEST_F(QZDataSaveTest, TextsAreStoredUrlEscaped) {
  save_.SetString("s", "a b|c");
  EXPECT_EQ(PlayerPrefs::GetString("s"), "a+b%7cc");
  EXPECT_EQ(save_.GetString("s"), "a b|c");

  // A space is stored as "+", so a real plus must become "%2b" or the two could not be told apart
  // on reading. Letters outside ASCII are escaped byte by byte.
  const std::pair<std::string, std::string> cases[] = {
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"AZaz09-_.~*()", "AZaz09-_.~*()"},
      {std::string("\0\x1f\x7f", 3), "%00%1f%7f"},
      {"中", "%e4%b8%ad"},
      {"", ""},
  };
  for (const auto& [plain, escaped] : cases) {
    EXPECT_EQ(QZDataSave::UrlEscape(plain), escaped);
    EXPECT_EQ(QZDataSave::UrlUnescape(escaped), plain);
  }
  // stray percent signs are kept as they are
  EXPECT_EQ(QZDataSave::UrlUnescape("100%+%zz%4"), "100% %zz%4");
  EXPECT_EQ(QZDataSave::UrlUnescape("%4A%4a"), "JJ");
}

TEST_F(QZDataSaveTest, AnyTextAScriptPassesRoundTrips) {
  std::string big(1 << 20, 'x');
  // 7 shares no factor with 256, so the overwritten positions run through all 256 byte values,
  // zero included.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  const std::string cases[] = {
      "it's \"quoted\"", "'); DROP TABLE prefs; --", std::string("nul\0byte", 8), "\xff\xfe", big, "%7c+",
  };
  for (const auto& value : cases) {
    save_.SetString(value, value);  // as key too
    EXPECT_EQ(save_.GetString(value, "default"), value);
  }
}

TEST_F(QZDataSaveTest, FailedTextCheckGivesTheDefault) {
  save_.SetString("s", "v");
  PlayerPrefs::SetString("s", "w");
  EXPECT_EQ(save_.GetString("s", "d"), "d");
  EXPECT_EQ(save_.GetString("s"), "");
}

TEST_F(QZDataSaveTest, ArraysRoundTrip) {
  const int ints[] = {1, -2, 2147483647};
  save_.SetIntArray("i", ints);
  EXPECT_EQ(save_.GetIntArray("i"), (std::vector<int>{1, -2, 2147483647}));
  EXPECT_EQ(PlayerPrefs::GetString("i"), "1%7c-2%7c2147483647");

  const float floats[] = {1.5f, -0.25f, 1e-5f, 0.1f};
  save_.SetFloatArray("f", floats);
  EXPECT_EQ(save_.GetString("f"), "1.5|-0.25|1E-05|0.1");
  EXPECT_EQ(save_.GetFloatArray("f"), (std::vector<float>{1.5f, -0.25f, 1e-5f, 0.1f}));

  save_.SetBoolArray("b", {true, false, true});
  EXPECT_EQ(save_.GetString("b"), "True|False|True");
  EXPECT_EQ(save_.GetBoolArray("b"), (std::vector<bool>{true, false, true}));

  // Separators inside an element are not protected: two elements go in and three come out.
  save_.SetStringArray("s", ',', {"a,b", "c"});
  EXPECT_EQ(save_.GetStringArray("s", ','), (std::vector<std::string>{"a", "b", "c"}));
  save_.SetStringArray("t", {"x", "", "y"});
  EXPECT_EQ(save_.GetStringArray("t"), (std::vector<std::string>{"x", "", "y"}));
}

TEST_F(QZDataSaveTest, SeparatorIsOneCharacterNeverOneByteOfIt) {
  struct Case {
    std::string text;
    char32_t character;  // 0: refused
  };
  const Case cases[] = {
      {",", U','},         {"\n", U'\n'},       {"\xEF\xBC\x8C", U'\uFF0C'} /* "，" */,
      {"\xC3\xA9", U'\u00E9'}, {"\xF0\x9F\x82\xA1", U'\U0001F0A1'} /* a playing card */,
      {"", 0},             {"ab", 0},           {"\xEF\xBC", 0} /* cut short */,
      {"\xEF", 0},         {"\xC0\xAC", 0} /* overlong "," */, {"\xED\xA0\x80", 0} /* surrogate */,
      {"\xBC", 0} /* a lone continuation byte */, {",,", 0}, {"\xEF\xBC\x8C,", 0},
  };
  for (const Case& c : cases) {
    if (c.character == 0) {
      EXPECT_THROW(QZDataSave::SeparatorOf(c.text), std::invalid_argument) << c.text;
    } else {
      EXPECT_EQ(QZDataSave::SeparatorOf(c.text), c.character) << c.text;
    }
  }
  // Joined and split at the whole character: pieces holding other characters that share its
  // bytes ("＋" and "（" begin with the same two bytes as "，") stay whole.
  save_.SetStringArray("wide", U'\uFF0C', {"甲＋乙", "（丙）", ""});
  // The empty last piece leaves a separator at the end of the text, which is how it survives the
  // split.
  EXPECT_EQ(save_.GetString("wide"), "甲＋乙，（丙），");
  EXPECT_EQ(save_.GetStringArray("wide", U'\uFF0C'), (std::vector<std::string>{"甲＋乙", "（丙）", ""}));
  EXPECT_EQ(save_.GetStringArray("wide", U'＋'), (std::vector<std::string>{"甲", "乙，（丙），"}));
  EXPECT_THROW(save_.SetStringArray("bad", static_cast<char32_t>(0xD800), {"x"}), std::invalid_argument);
}

TEST_F(QZDataSaveTest, BooleanTextsInAnyLetterCase) {
  // Written as plain text because SetBoolArray produces only "True" and "False". Blanks around a
  // word are ignored.
  save_.SetString("b", "TRUE|false|True| tRuE ");
  EXPECT_EQ(save_.GetBoolArray("b"), (std::vector<bool>{true, false, true, true}));
  save_.SetString("b", "True|yes");
  EXPECT_THROW(save_.GetBoolArray("b"), std::invalid_argument);
}

TEST_F(QZDataSaveTest, EmptyArraysWriteNothing) {
  const int one[] = {4};
  save_.SetIntArray("i", one);
  // Every empty setter aims at the same key, and the 4 survives them all. Saving an empty array
  // therefore does not clear an old one; ClearData does.
  save_.SetIntArray("i", std::span<const int>());
  save_.SetFloatArray("i", std::span<const float>());
  save_.SetBoolArray("i", {});
  save_.SetStringArray("i", {});
  EXPECT_EQ(save_.GetIntArray("i"), std::vector<int>{4});
}

TEST_F(QZDataSaveTest, ArrayDefaults) {
  EXPECT_TRUE(save_.GetIntArray("none").empty());
  EXPECT_EQ(save_.GetIntArray("none", 7, 3), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(save_.GetFloatArray("none", 0.5f, 2), (std::vector<float>{0.5f, 0.5f}));
  EXPECT_EQ(save_.GetBoolArray("none", true, 1), std::vector<bool>{true});
  EXPECT_EQ(save_.GetStringArray("none", "d", 2), (std::vector<std::string>{"d", "d"}));
  EXPECT_EQ(save_.GetStringArray("none", ',', "d", 1), std::vector<std::string>{"d"});
  EXPECT_TRUE(save_.GetStringArray("none").empty());
  EXPECT_THROW(save_.GetIntArray("none", 7, -1), std::invalid_argument);
  const int stored[] = {1, 2};
  save_.SetIntArray("i", stored);
  // The size counts only when the key is absent: two elements are stored, so two come back
  // although five were asked for.
  EXPECT_EQ(save_.GetIntArray("i", 7, 5), (std::vector<int>{1, 2}));
}

TEST_F(QZDataSaveTest, FailedArrayCheck) {
  const int stored[] = {1, 2};
  save_.SetIntArray("i", stored);
  // This is well-formed text for 1 and 3, so only the digest can refuse it. Unlike an absent key,
  // which gives an empty array, a failed check gives "", whose single empty element is no number.
  PlayerPrefs::SetString("i", "1%7c3");
  EXPECT_THROW(save_.GetIntArray("i"), std::invalid_argument);
  EXPECT_THROW(save_.GetFloatArray("i"), std::invalid_argument);
  EXPECT_THROW(save_.GetBoolArray("i"), std::invalid_argument);
  EXPECT_EQ(save_.GetStringArray("i"), std::vector<std::string>{""});
  // a stored element that is no number is a conversion error too
  save_.SetString("n", "1|x");
  EXPECT_THROW(save_.GetIntArray("n"), std::invalid_argument);
  // Above the int maximum of 2147483647, so it is refused instead of wrapped.
  save_.SetString("n", "99999999999");
  EXPECT_THROW(save_.GetIntArray("n"), std::invalid_argument);
}

TEST_F(QZDataSaveTest, Vector3) {
  save_.SetVector3("v", {1.5f, -2.0f, 0.25f});
  EXPECT_EQ(save_.GetVector3("v"), (Vector3{1.5f, -2.0f, 0.25f}));
  const float two[] = {1.0f, 2.0f};
  // A vector is read from the same text as a float array; two elements instead of three give the
  // zero vector, not a partly filled one.
  save_.SetFloatArray("w", two);
  EXPECT_EQ(save_.GetVector3("w"), Vector3{});
  EXPECT_EQ(save_.GetVector3("none"), Vector3{});
}

TEST_F(QZDataSaveTest, ClearDataRemovesAllThreeEntries) {
  save_.SetString("k", "v");
  save_.ClearData("k");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_FALSE(PlayerPrefs::HasKey("k_encryption_check"));
  EXPECT_FALSE(PlayerPrefs::HasKey("k_used_key"));
  EXPECT_EQ(save_.GetString("k", "d"), "d");
}

TEST_F(QZDataSaveTest, SurvivesReopeningTheStore) {
  save_.SetString("s", "kept");
  save_.SetFloat("f", 3.5f);
  PlayerPrefs::Close();
  // Reads through the shared instance, not save_, so the values can only come from the reopened
  // store.
  EXPECT_EQ(QZDataSave::Instance()->GetString("s"), "kept");
  EXPECT_EQ(QZDataSave::Instance()->GetFloat("f"), 3.5f);
}

}  // namespace
}  // namespace Tools
