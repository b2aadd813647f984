// The rich text of the scripts' HTML editor, cases worked out by hand from the conversion's steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "script_host/script_utils_test_support.h"
#include "script_host/utils.h"

namespace LuaUsage {
namespace {

struct Case {
  const char* html;
  const char* rich;
  int errors;  // "Try get span type,but it is nil" lines
};

TEST(UtilsRichText, TranslatesTheEditorsHtml) {
  const Case cases[] = {
      {"<p><span style=\"font-size: 14px; color: #ff0000;\">Hello</span></p>",
       "<size=14> <color=#ff0000>Hello</color></size>\n", 0},
      {"<span style=\"color: #00ff00;\">Hi</span> there", "<color=#00ff00>Hi</color> there", 0},
      // colour first, size right after it: the size tag is moved ahead
      {"<span style=\"color: #f00;font-size: 12px;\">X</span>", "<size=12><color=#f00>X</color></size>", 0},
      {"a&nbsp;b <strong>B</strong>", "a  b <b>B</b>", 0},
      {"<p>a</p><p>b</p>", "a\nb\n", 0},
      {"<span style=\"color: #fff;\">中文</span>", "<color=#fff>中文</color>", 0},
      {"<span style=\"color: red;\">a<span style=\"font-size: 9px;\">b</span>c</span>",
       "<color=red>a<size=9>b</size>c</color>", 0},
      // deliberate oddities the scripts' texts rely on
      {"<span style=\"background-color: #fff;\">Z</span>", "background-<color=#fff>Z</color>", 0},
      {"<span style=\"font-size: 10px; font-size: 20px;\">S</span>", "<size=10> <size=20>S</size></size>", 0},
      {"<span style=\"color: red; color: blue;\">C</span>", "<color=red> <color=blue>C</color></color>", 0},
      // the first empty ";" part drops the rest of the style
      {"<span style=\"font-size: 10px;; color: red;\">D</span>", "<size=10>D</color></size>", 0},
      // a style of neither size nor colour stays as text, and its closing tag has no code
      {"<span style=\"text-align: center;\">T</span>", "text-align: centerT", 1},
      {"x</span>y", "xy", 1},
      {"</span></span>", "", 2},
      // "." stops at a line feed: neither the colour nor the span matches across it
      {"<span style=\"color: a\nb;\">x</span>", "<span style=\"color: a\nb;\">x", 1},
      // two properties push two codes; one "</span>" takes one, the other waits for the next
      {"<span style=\"font-size: 8px; color: #123;\">a</span>b</span>",
       "<size=8> <color=#123>a</color></size>b</color></size>", 0},
      {"<span style=\"font-size: 8px; color: #123;\">a</span><span style=\"color: #456;\">b</span>",
       "<size=8> <color=#123>a</color></size><color=#456>b</color>", 0},
      {"plain text", "plain text", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    qz::engine::LogCapture capture;
    EXPECT_EQ(Utils::TranslateHtmlString(std::string(c.html)), std::string(c.rich));
    int errors = 0;
    for (const auto& e : capture.Entries())
      if (e.type == qz::engine::LogType::Error && e.message == "Try get span type,but it is nil") ++errors;
    EXPECT_EQ(errors, c.errors);
  }
}

TEST(UtilsRichText, EmptyAndAbsentTextComeBackAsTheyAre) {
  EXPECT_EQ(Utils::TranslateHtmlString(std::string()), std::string());
  EXPECT_EQ(Utils::TranslateHtmlString(std::nullopt), std::nullopt);
}

TEST(UtilsRichText, BrokenUtf8ReadsAsReplacementCharacters) {
  EXPECT_EQ(Utils::TranslateHtmlString(std::string("<span style=\"color: \xFF;\">\xFE</span>")),
            std::string("<color=\xEF\xBF\xBD>\xEF\xBF\xBD</color>"));
}

using UtilsRichTextScriptTest = testing::UtilsTest;

TEST_F(UtilsRichTextScriptTest, ScriptsTranslateThroughTheUtilityClass) {
  Run(R"lua(
    rich = LuaUsage.Utils.TranslateHtmlString('<p><span style="color: #ff0000;">Hi</span>&nbsp;x</p>')
    empty = LuaUsage.Utils.TranslateHtmlString('')
    absent = LuaUsage.Utils.TranslateHtmlString(nil) == nil
    instance = LuaUsage.Utils() ~= nil
    ok, err = pcall(LuaUsage.Utils.TranslateHtmlString, {})
  )lua");
  EXPECT_EQ(Global<std::string>("rich"), "<color=#ff0000>Hi</color>  x\n");
  EXPECT_EQ(Global<std::string>("empty"), "");
  EXPECT_TRUE(Global<bool>("absent"));
  EXPECT_TRUE(Global<bool>("instance"));
  EXPECT_FALSE(Global<bool>("ok"));
  EXPECT_NE(Global<std::string>("err").find("TranslateHtmlString"), std::string::npos);
}

}  // namespace
}  // namespace LuaUsage
