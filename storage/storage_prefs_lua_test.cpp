// The preference, cipher, validator, encoding and INI classes as scripts see them, through the VM.
#include "storage/storage_prefs_lua.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/prefs/player_prefs.h"
#include "storage/base64.h"
#include "storage/openssl_test_support.h"
#include "storage/script_test_support.h"

namespace {

namespace fs = std::filesystem;
using Tools::testing::IvText;
using Tools::testing::OpensslEncrypt;

// Fixture that registers the preference bindings. PlayerPrefs is process-wide and keeps its data
// in the test's folder, so it has to be closed after each test.
class StoragePrefsLuaTest : public Tools::testing::ScriptTest {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&RegisterStoragePrefsLua);
    ScriptTest::SetUp();
  }
  void TearDown() override {
    vm_->Close();
    qz::engine::PlayerPrefs::Close();  // before its folder goes
    ScriptTest::TearDown();
  }
};

// Round trips of each value type through the script, with defaults for missing keys and the rules
// for array separators.
TEST_F(StoragePrefsLuaTest, DataSave) {
  // Array elements aren't escaped: {"a,b", "c"} joined with "," reads back as three elements. The
  // signs "，" (EF BC 8C) and "＋" (EF BC 8B) share their first two bytes, so a split that looked at
  // single bytes would break "甲＋乙". A cut-off sequence, two characters and an empty string are all
  // refused as separators.
  Run(R"(
    local s = Tools.QZDataSave.Instance
    assert(s == CS.Tools.QZDataSave.Instance)
    s:SetInt("i", 5)
    assert(s:GetInt("i") == 5 and s:GetInt("none") == 0 and s:GetInt("none", -1) == -1)
    s:SetBool("b", true)
    assert(s:GetBool("b") == true)
    s:SetFloat("f", 1.5)
    assert(s:GetFloat("f") == 1.5 and s:GetFloat("none", 2.5) == 2.5)
    s:SetString("s", "it's \"x\"\0y")
    assert(s:GetString("s") == "it's \"x\"\0y" and s:GetString("none", "d") == "d" and s:GetString("none") == "")
    s:SetIntArray("ia", {1, 2, 3})
    local ia = s:GetIntArray("ia")
    assert(#ia == 3 and ia[3] == 3)
    local d = s:GetIntArray("none", 7, 2)
    assert(#d == 2 and d[1] == 7)
    s:SetBoolArray("ba", {true, false})
    assert(s:GetBoolArray("ba")[2] == false)
    s:SetFloatArray("fa", {0.5, 1})
    assert(s:GetFloatArray("fa")[1] == 0.5)
    s:SetStringArray("sa", ",", {"a,b", "c"})
    local sa = s:GetStringArray("sa", ",")
    assert(#sa == 3 and sa[1] == "a" and sa[3] == "c")
    s:SetStringArray("lines", {"x", "y"})
    assert(s:GetStringArray("lines")[2] == "y")
    assert(#s:GetStringArray("none", "d", 3) == 3 and s:GetStringArray("none", ";", "e", 1)[1] == "e")
    s:SetVector3("v", {x = 1, y = 2.5, z = -3})
    local v = s:GetVector3("v")
    assert(v.x == 1 and v.y == 2.5 and v.z == -3)
    s:ClearData("s")
    assert(s:GetString("s", "gone") == "gone")
    local ok, err = pcall(s.SetStringArray, s, "k", "ab", {"x"})
    assert(not ok and tostring(err):find("one character"))
    -- A separator is one character of any script: "，" (three bytes in UTF-8) splits at itself only.
    s:SetStringArray("zh", "，", {"甲＋乙", "丙"})
    local zh = s:GetStringArray("zh", "，")
    assert(#zh == 2 and zh[1] == "甲＋乙" and zh[2] == "丙", table.concat(zh, "|"))
    assert(s:GetStringArray("none", "，", "无", 2)[2] == "无")
    for _, bad in ipairs({"\xEF", "\xEF\xBC", "，,", ""}) do
      local refused, why = pcall(s.GetStringArray, s, "zh", bad)
      assert(not refused and tostring(why):find("one character"), bad)
    end
  )");
}

// "1|x" is split at the default separator "|", and "x" isn't an integer. The C++ error has to
// arrive as one that `pcall` can catch.
TEST_F(StoragePrefsLuaTest, DataSaveArrayConversionErrorReachesTheScript) {
  Run(R"(
    local s = Tools.QZDataSave.Instance
    s:SetString("n", "1|x")
    local ok, err = pcall(s.GetIntArray, s, "n")
    assert(not ok and tostring(err):find("not in a correct format"), tostring(err))
  )");
}

TEST_F(StoragePrefsLuaTest, EnctryptTools) {
  qz::engine::LogCapture capture;
  // Without an encoding Base64Encrypt uses UTF-16 LE: "ab" is 61 00 62 00, hence "YQBiAA==", where
  // UTF-8 gives "YWI=". MD5Encrypt16 is the middle 16 digits of the 32-digit hash, in upper case.
  // Undecodable input gives nil from DESDecrypt and "" from DES3Decrypt, while a key of the wrong
  // length is an error.
  Run(R"(
    local T = Tools.QZEnctryptTools
    local E = System.Text.Encoding
    assert(T.Base64Encrypt("ab") == "YQBiAA==")
    assert(T.Base64Decrypt("YQBiAA==") == "a\0b\0")
    assert(T.Base64Decrypt("YQBiAA==", E.Unicode) == "ab")
    assert(T.Base64Encrypt("ab", E.UTF8) == "YWI=")
    assert(not pcall(T.Base64Decrypt, "YWI"))
    assert(T.MD5Encrypt("abc", E.UTF8) == "900150983cd24fb0d6963f7d28e17f72")
    assert(T.MD5Encrypt("中文") == "bcce109775e8e1972e9f5fcda3e12895")
    assert(T.MD5Encrypt16("abc", E.GetEncoding("utf-8")) == "3CD24FB0D6963F7D")
    local c = T.DESEncrypt("hello 中文", "12345678", "87654321")
    assert(T.DESDecrypt(c, "12345678", "87654321") == "hello 中文")
    assert(T.DESDecrypt("not base64!", "12345678", "87654321") == nil)
    assert(not pcall(T.DESEncrypt, "x", "short", "87654321"))
    local key = "0123456789abcdefFEDCBA98"
    local c3 = T.DES3Encrypt("text", key)
    assert(T.DES3Decrypt(c3, key) == "text")
    assert(T.DES3Decrypt("bad!", key) == "")
    assert(not pcall(T.DES3Encrypt, "x", "0123456789"))
    assert(E.GetEncoding(936).WebName == "gb2312" and E.UTF8.CodePage == 65001)
    assert(E.GetEncoding("gb2312"):GetString(E.GetEncoding(936):GetBytes("中")) == "中")
  )");
  // Of all the failures in the script, exactly one may reach the log as an error.
  EXPECT_EQ(capture.Count(qz::engine::LogType::Error), 1u);
}

TEST_F(StoragePrefsLuaTest, ArgumentErrorsNameTheOperationAndNumbersStayInRange) {
  // The raw string needs its own delimiter because the expected messages contain `)"`, which would
  // end a plain one. Argument numbers leave out the object itself, so the value in SetInt("k", v)
  // is #2. -2^31 - 1 is a float with a whole value and so fails on range, while 0.5 fails for
  // having no integer form. The messages are searched as plain text, since they hold characters
  // that are special in Lua patterns.
  Run(R"lua(
    local s = Tools.QZDataSave.Instance
    s:SetInt("k", 2147483647)
    local function err(f) local ok, e = pcall(f); assert(not ok); return tostring(e) end
    local cases = {
      {function() s:SetInt("k", 2147483648) end,
       "bad argument #2 to 'SetInt' (value 2147483648 out of range -2147483648..2147483647)"},
      {function() s:SetInt("k", -2^31 - 1) end, "bad argument #2 to 'SetInt' (value -2147483649 out of range"},
      {function() s:SetInt("k", 0.5) end, "bad argument #2 to 'SetInt' (number has no integer representation)"},
      {function() s:GetInt("k", 2^40) end, "bad argument #2 to 'GetInt' (value 1099511627776 out of range"},
      {function() Tools.QZEnctryptTools.DESDecrypt({}, "12345678", "87654321") end,
       "bad argument #1 to 'DESDecrypt' (string expected, got table)"},
      {function() Tools.QZEnctryptTools.DES3Decrypt(1, "0123456789abcdef") end,
       "no overload of 'DES3Decrypt' matches the arguments (number, string)"},
    }
    for i, c in ipairs(cases) do
      local e = err(c[1])
      assert(e:find(c[2], 1, true), i .. ": " .. e)
    end
    assert(s:GetInt("k") == 2147483647, "a refused value is not stored")
  )lua");
}

TEST_F(StoragePrefsLuaTest, EnctryptToolsByteFormsThroughSystemBytes) {
  // Bytes no text form would keep (NUL, above 0x7F), longer than one block.
  const std::string plain("\0\x01\x7f\x80\xff binary \xe4\xb8\xad over two blocks", 33);
  const std::string key16 = "0123456789abcdef";
  const std::string key24 = "0123456789abcdefFEDCBA98";
  // OpenSSL supplies the expected ciphertexts as Base64: two-key triple DES for the 16-byte key
  // and three-key for the 24-byte one.
  const std::string ref16 = OpensslEncrypt("des-ede-cbc", plain, key16, IvText(), false);
  const std::string ref24 = OpensslEncrypt("des-ede3-cbc", plain, key24, IvText(), false);
  vm_->SetGlobal("PLAIN", plain);
  vm_->SetGlobal("KEY16", key16);
  vm_->SetGlobal("KEY24", key24);
  // Decoded here because the byte form of DES3Decrypt takes raw ciphertext.
  vm_->SetGlobal("REF24", Tools::Base64::Decode(ref24));
  qz::engine::LogCapture capture;
  // The argument type picks the form: System.Bytes reaches the byte overload and a plain string
  // the text overload. The 33 bytes are padded to the next multiple of 8, which gives 40.
  // "seven!!" is 7 bytes, less than one block, so it can't be a ciphertext.
  Run(R"(
    local T = Tools.QZEnctryptTools
    raw16 = T.DES3Encrypt(System.Bytes(PLAIN), KEY16)
    raw24 = T.DES3Encrypt(System.Bytes(PLAIN), KEY24)
    assert(type(raw24) == "string" and #raw24 == 40)
    -- the reference ciphertext decrypts through the byte form to every byte
    assert(T.DES3Decrypt(System.Bytes(REF24), KEY24) == PLAIN)
    assert(T.DES3Decrypt(System.Bytes(raw16), KEY16) == PLAIN)
    -- a failure of the byte form is nil (the text form gives "")
    assert(T.DES3Decrypt(System.Bytes("seven!!"), KEY24) == nil)
    assert(T.DES3Decrypt("seven!!", KEY24) == "")
    -- a plain string still reaches the text form: Base64 out, ASCII in
    text24 = T.DES3Encrypt(PLAIN, KEY24)
    assert(T.DES3Decrypt(text24, KEY24) ~= PLAIN)
    local ok, err = pcall(T.DES3Encrypt, System.Bytes("x"), "0123456789")
    assert(not ok, "an unusable key is an error in the byte form too")
  )");
  // Reads the global as bytes and encodes it, so that it can be compared with OpenSSL's Base64
  // output.
  auto base64 = [&](const char* name) {
    auto bytes = vm_->Globals().Get<std::vector<uint8_t>>(name);
    return Tools::Base64::Encode(bytes);
  };
  EXPECT_EQ(base64("raw16"), ref16);
  EXPECT_EQ(base64("raw24"), ref24);
  EXPECT_NE(vm_->Globals().Get<std::string>("text24"), ref24);  // the text form encrypted the text's ASCII form
  // The script makes two decryptions that fail, one in each form, and the log must hold exactly
  // two errors.
  EXPECT_EQ(capture.Count(qz::engine::LogType::Error), 2u);
}

TEST_F(StoragePrefsLuaTest, RegularTools) {
  // The empty string passes as a number. Full-width digits pass as a postal code but not as a
  // number, so the validators don't share one idea of a digit. nil is an error, not a false
  // result.
  Run(R"(
    local R = Tools.QZRegularTools
    assert(R.IsNumber("") and R.IsHandset("13912345678") and not R.IsIDcard("12345678901234567X"))
    assert(R.IsPostalcode("１２３４５６") and not R.IsNumber("１２３４５６"))
    assert(R.IsEmail("a@b.c") and R.IsTelephone("010-12345678"))
    assert(not pcall(R.IsNumber, nil))
  )");
}

TEST_F(StoragePrefsLuaTest, IniFile) {
  // Keeps what the INI class prints out of the test output. The capture has to be ended below, as
  // only one can be active at a time.
  testing::internal::CaptureStdout();
  // Section and key lookups ignore case, while Name keeps the spelling first given. A key without
  // a value holds nil, but GetKeyValue returns "" for it, just as for a missing section. The three
  // keys counted are Port, Flag and the renamed one. A section or key made with its constructor
  // isn't attached to its parent, which is why RemoveSection(loose) is false.
  Run(R"(
    local ini = Tools.QZIniFile()
    assert(ini:SetKeyValue("Main", "Port", "80"))
    assert(ini:SetKeyValue("Main", "Flag", nil))
    local path = TMP .. "/a.ini"
    ini:Save(path)
    local back = CS.Tools.QZIniFile()
    back:Load(path)
    assert(back:GetKeyValue("main", "port") == "80")
    assert(back:GetKeyValue("main", "flag") == "")
    assert(back:GetKeyValue("nope", "x") == "")
    local sec = back:GetSection("MAIN")
    assert(sec.Name == "Main" and sec:GetName() == "Main" and #back.Sections == 1)
    local key = sec:AddKey("NoValue")
    assert(key.Value == nil and key:GetValue() == nil)
    key.Value = "v"
    assert(back:GetKeyValue("Main", "novalue") == "v")
    key:SetValue("w")
    assert(key:GetValue() == "w")
    assert(key:SetName("Renamed") and sec:GetKey("renamed") == key)
    assert(#sec.Keys == 3)
    assert(sec:RemoveKey(key) and not sec:RemoveKey("renamed"))
    assert(back:RenameSection("main", "Other") and back:GetSection("Main") == nil)
    local loose = Tools.QZIniFile.IniSection(back, "Loose")
    assert(back:GetSection("Loose") == nil)
    local k2 = Tools.QZIniFile.IniSection.IniKey(loose, "k")
    assert(k2.Name == "k" and loose:GetKey("k") == nil)
    assert(not back:RemoveSection(loose) and back:RemoveSection("other") and back:RemoveAllSections())
    assert(not pcall(back.Load, back, TMP .. "/missing.ini"))
    assert(back:AddSection("  ") == nil)
  )");
  testing::internal::GetCapturedStdout();
}

}  // namespace
