#include "storage/qz_ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/temp_folder_test_support.h"
#include "storage/text_encoding.h"

namespace Tools {
namespace {

namespace fs = std::filesystem;

class QZIniFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Loads UTF-8 text and gives the standard output of the load.
  std::string LoadText(const std::string& text, bool merge = false) {
    std::string path = Write("in.ini", text);
    ::testing::internal::CaptureStdout();
    try {
      ini_->Load(path, merge);
    } catch (...) {
      ::testing::internal::GetCapturedStdout();  // so the failure report is seen
      throw;
    }
    return ::testing::internal::GetCapturedStdout();
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::optional<std::string> Value(const char* section, const char* key) { return ini_->GetKeyValue(section, key); }

  qz::engine::TestFolder folder_{"qzini-"};
  const fs::path dir_ = folder_.path();
  std::shared_ptr<QZIniFile> ini_ = std::make_shared<QZIniFile>();
};

TEST_F(QZIniFileTest, LineRules) {
  struct Case {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nothing: key without value
  };
  const Case cases[] = {
      {"later key of other case overwrites", "[Main]\nPort=80\nport=81\n", "MAIN", "PORT", "81"},
      {"leading blank of the value kept", "[s]\nkey = value\n", "s", "key", " value"},
      {"split at the first equals sign", "[s]\na=b=c\n", "s", "a", "b=c"},
      {"empty value after double equals", "[s]\nk==v\n", "s", "k", "=v"},
      {"line with a hash inside is a key", "[s]\nx # y\n", "s", "x # y", std::nullopt},
      {"key without value", "[s]\n  lonely  \n", "s", "lonely", std::nullopt},
      {"CR and CRLF end lines", "[s]\r\na=1\rb=2\r\n", "s", "b", "2"},
      {"blank around section name", "  [  Spaced Name ]  \nk=v\n", "spaced name", "k", "v"},
      {"one-character section", "[a]\nk=v\n", "a", "k", "v"},
      {"white space line adds nothing", "[s]\n \t \nk=v\n", "s", "k", "v"},
      {"value with brackets", "[s]\nk=[x]\n", "s", "k", "[x]"},
  };
  for (const auto& c : cases) {
    LoadText(c.text);
    EXPECT_EQ(Value(c.section, c.key), c.value) << c.what;
  }
}

TEST_F(QZIniFileTest, LongLinesThatFitNoRuleNeverFailALoad) {
  // Shapes on which the line patterns could backtrack without end; each must load as the rules say.
  const size_t n = 100000;
  const std::string as(n, 'a'), blanks(n, ' ');
  struct Case {
    std::string line;
    std::string key;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {blanks + "x", "x", std::nullopt},
      {as + " " + as, as + " " + as, std::nullopt},
      {blanks + "=v", "=v", std::nullopt},
      {as + blanks + "=v", as, "v"},
      {"[a" + as + blanks, "[a" + as, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_NO_THROW(LoadText("[s]\n" + c.line + "\n")) << c.line.substr(0, 8);
    auto key = ini_->GetSection("s")->GetKey(c.key);
    ASSERT_TRUE(key) << c.line.substr(0, 8);
    EXPECT_EQ(key->Value(), c.value) << c.line.substr(0, 8);
  }
}

TEST_F(QZIniFileTest, WhatLoadingKeepsAndDrops) {
  std::string out = LoadText("k=before\n# comment\n[Main]\nPort=80\n  # indented comment\n[main]\nport=81\n \n");
  ASSERT_EQ(ini_->Sections().size(), 1u);
  auto main = ini_->GetSection("main");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->Name(), "Main");
  ASSERT_EQ(main->Keys().size(), 1u);
  EXPECT_EQ(main->Keys()[0]->Name(), "Port");
  EXPECT_EQ(main->Keys()[0]->Value(), "81");
  EXPECT_EQ(out,
            "Skipping unknown type of data: k=before\n"
            "Skipping Comment: # comment\n"
            "Adding section [Main]\n"
            "Adding Key [Port]=[80]\n"
            "Skipping Comment:   # indented comment\n"
            "Adding section [main]\n"
            "Adding Key [port]=[81]\n");
}

TEST_F(QZIniFileTest, MergeKeepsWhatIsThere) {
  LoadText("[a]\nx=1\ny=2\n");
  LoadText("[a]\ny=3\n[b]\nz=4\n", true);
  EXPECT_EQ(Value("a", "x"), "1");
  EXPECT_EQ(Value("a", "y"), "3");
  EXPECT_EQ(Value("b", "z"), "4");
  LoadText("[c]\n");
  EXPECT_EQ(ini_->Sections().size(), 1u);
}

TEST_F(QZIniFileTest, ReadsEveryByteOrderMark) {
  const std::string utf16le("\xFF\xFE[\0s\0]\0\n\0k\0=\0\x2D\x4E\n\0", 18);
  const std::string utf16be("\xFE\xFF\0[\0s\0]\0\n\0k\0=\x4E\x2D", 16);
  const std::string utf8bom = "\xEF\xBB\xBF[s]\nk=中\n";
  const std::string utf32le = [] {
    std::string s("\xFF\xFE\0\0", 4);
    for (char32_t c : std::u32string(U"[s]\nk=中")) {
      for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    }
    return s;
  }();
  for (const std::string& bytes : {utf16le, utf16be, utf8bom, utf32le, std::string("[s]\nk=中")}) {
    ini_->RemoveAllSections();
    std::string path = Write("bom.ini", bytes);
    ::testing::internal::CaptureStdout();
    ini_->Load(path);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Value("s", "k"), "中");
  }
}

TEST_F(QZIniFileTest, SavesUtf16WithByteOrderMarkAndLoadsBack) {
  ini_->SetKeyValue("Main", "Port", "80");
  ini_->SetKeyValue("Main", "Name", "中文 = 名字");
  ini_->SetKeyValue("Main", "Empty", "");
  ini_->AddSection("Main")->AddKey("Absent");
  ini_->AddSection("Other");
  std::string path = (dir_ / "out.ini").string();
  ::testing::internal::CaptureStdout();
  ini_->Save(path);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Writing Section: [Main]\n"), std::string::npos);
  EXPECT_NE(out.find("Writing Key: Port=80\n"), std::string::npos);
  EXPECT_NE(out.find("Writing Key: Empty\n"), std::string::npos);
  EXPECT_NE(out.find("Writing Key: Absent=\n"), std::string::npos);

  std::string bytes = Bytes(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::span<const uint8_t> body(reinterpret_cast<const uint8_t*>(bytes.data()) + 2, bytes.size() - 2);
  std::string text = TextEncoding::Unicode()->GetString(body);
  EXPECT_NE(text.find("[Main]\n"), std::string::npos);
  EXPECT_NE(text.find("Name=中文 = 名字\n"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);

  auto back = std::make_shared<QZIniFile>();
  ::testing::internal::CaptureStdout();
  back->Load(path);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(back->GetKeyValue("main", "port"), "80");
  EXPECT_EQ(back->GetKeyValue("Main", "Name"), "中文 = 名字");
  // empty and absent values trade places through a file
  EXPECT_EQ(back->GetKeyValue("Main", "Empty"), std::nullopt);
  EXPECT_EQ(back->GetKeyValue("Main", "Absent"), "");
  ASSERT_TRUE(back->GetSection("Other"));
  EXPECT_TRUE(back->GetSection("Other")->Keys().empty());
}

TEST_F(QZIniFileTest, FailedLoadAndSaveChangeNothing) {
  ini_->SetKeyValue("s", "k", "v");
  EXPECT_THROW(ini_->Load((dir_ / "missing.ini").string()), std::runtime_error);
  EXPECT_THROW(ini_->Load(dir_.string()), std::runtime_error);
  EXPECT_EQ(Value("s", "k"), "v");

  ::testing::internal::CaptureStdout();
  EXPECT_THROW(ini_->Save((dir_ / "no" / "such" / "dir.ini").string()), std::runtime_error);
  std::string path = Write("keep.ini", "old contents");
  fs::create_directory(dir_ / "sub");
  EXPECT_THROW(ini_->Save((dir_ / "sub").string()), std::runtime_error);
  if (::geteuid() != 0) {
    ::chmod(dir_.c_str(), 0500);
    EXPECT_THROW(ini_->Save(path), std::runtime_error);
    ::chmod(dir_.c_str(), 0700);
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Bytes(path), "old contents");
  // no temporary file is left behind
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST_F(QZIniFileTest, SectionsAndKeysIgnoreLetterCase) {
  auto a = ini_->AddSection("  Ünïcode ");
  EXPECT_EQ(a->Name(), "Ünïcode");
  EXPECT_EQ(ini_->AddSection("üNÏCODE"), a);
  EXPECT_EQ(ini_->GetSection("ÜNÏCODE"), a);
  EXPECT_EQ(ini_->AddSection("   "), nullptr);
  EXPECT_EQ(a->AddKey(""), nullptr);
  auto k = a->AddKey("Key");
  EXPECT_EQ(a->AddKey(" KEY "), k);
  EXPECT_FALSE(ini_->SetKeyValue("s", "  ", "v"));
  EXPECT_FALSE(ini_->SetKeyValue("", "k", "v"));
}

TEST_F(QZIniFileTest, GetKeyValue) {
  ini_->AddSection("s")->AddKey("novalue");
  ini_->SetKeyValue("s", "k", "v");
  EXPECT_EQ(Value("missing", "k"), "");
  EXPECT_EQ(Value("s", "missing"), "");
  EXPECT_EQ(Value("s", "novalue"), std::nullopt);
  EXPECT_EQ(Value("s", "k"), "v");
}

TEST_F(QZIniFileTest, Renames) {
  ini_->SetKeyValue("One", "k", "1");
  ini_->SetKeyValue("Two", "k", "2");
  EXPECT_FALSE(ini_->RenameSection("One", "two"));
  EXPECT_FALSE(ini_->RenameSection("One", "  "));
  EXPECT_FALSE(ini_->RenameSection("Missing", "Three"));
  EXPECT_TRUE(ini_->RenameSection("One", "ONE"));
  EXPECT_EQ(ini_->GetSection("one")->Name(), "ONE");
  EXPECT_TRUE(ini_->RenameSection("one", " Three "));
  EXPECT_EQ(ini_->GetSection("One"), nullptr);
  EXPECT_EQ(Value("three", "k"), "1");
  EXPECT_EQ(ini_->GetSection("Three")->Name(), "Three");

  ini_->SetKeyValue("Two", "other", "x");
  EXPECT_FALSE(ini_->RenameKey("Two", "k", "OTHER"));
  EXPECT_FALSE(ini_->RenameKey("Two", "missing", "new"));
  EXPECT_FALSE(ini_->RenameKey("Missing", "k", "new"));
  EXPECT_TRUE(ini_->RenameKey("Two", "k", "K"));
  EXPECT_TRUE(ini_->RenameKey("Two", "k", "renamed"));
  EXPECT_EQ(Value("Two", "renamed"), "2");
  EXPECT_EQ(ini_->GetSection("Two")->GetKey("k"), nullptr);
}

TEST_F(QZIniFileTest, RemovingTouchesOnlyTheObjectGiven) {
  ini_->SetKeyValue("a", "k", "1");
  ini_->SetKeyValue("b", "k", "2");
  auto a = ini_->GetSection("a");
  auto b = ini_->GetSection("b");
  auto ka = a->GetKey("k");
  EXPECT_FALSE(b->RemoveKey(ka));  // a key of another section with the same name
  EXPECT_EQ(Value("b", "k"), "2");
  EXPECT_TRUE(a->RemoveKey(ka));
  EXPECT_FALSE(a->RemoveKey(ka));
  EXPECT_FALSE(a->RemoveKey(std::shared_ptr<IniKey>()));
  EXPECT_TRUE(b->RemoveKey("K"));
  EXPECT_TRUE(b->RemoveAllKeys());

  auto stranger = std::make_shared<IniSection>(std::make_shared<QZIniFile>(), "a");
  EXPECT_FALSE(ini_->RemoveSection(stranger));
  EXPECT_TRUE(ini_->RemoveSection("A"));
  EXPECT_FALSE(ini_->RemoveSection("A"));
  EXPECT_FALSE(ini_->RemoveSection(std::shared_ptr<IniSection>()));
  // a removed section renamed later leaves the document alone
  ini_->AddSection("x");
  EXPECT_TRUE(a->SetName("x"));
  EXPECT_NE(ini_->GetSection("x"), a);
  EXPECT_TRUE(ini_->RemoveAllSections());
  EXPECT_TRUE(ini_->Sections().empty());
}

TEST_F(QZIniFileTest, ConstructorsRegisterNothing) {
  auto section = std::make_shared<IniSection>(ini_, " s ");
  EXPECT_EQ(section->Name(), "s");
  EXPECT_EQ(ini_->GetSection("s"), nullptr);
  auto key = std::make_shared<IniKey>(section, "k");
  EXPECT_EQ(section->GetKey("k"), nullptr);
  key->SetValue("  v ");
  EXPECT_EQ(key->Value(), "  v ");
  EXPECT_THROW(IniKey(section, " "), std::invalid_argument);
}

}  // namespace
}  // namespace Tools
