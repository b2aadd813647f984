#include "app/host_options.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qz::app {
namespace {

std::string ErrorOf(const std::vector<std::string>& args) {
  try {
    ParseHostOptions(args);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no error";
}

TEST(HostOptionsTest, ScreenTakesWidthByHeightInPixels) {
  struct Case {
    const char* value;
    int w, h;
  };
  const Case good[] = {{"1920x1080", 1920, 1080}, {"2160X1080", 2160, 1080}, {"1x1", 1, 1}, {"16384x16384", 16384, 16384}};
  for (const auto& c : good) {
    auto o = ParseHostOptions({"--boot", "b.lua", "--screen", c.value});
    EXPECT_EQ(o.screenWidth, c.w) << c.value;
    EXPECT_EQ(o.screenHeight, c.h) << c.value;
  }
  auto defaults = ParseHostOptions({"--boot", "b.lua"});
  EXPECT_EQ(defaults.screenWidth, 1920);
  EXPECT_EQ(defaults.screenHeight, 1080);
  for (const char* bad : {"", "1920", "1920x", "x1080", "0x1080", "1920x0", "-5x5", "+5x5", "16385x100", "1920x1080x2",
                          "19.5x10", "1920 x1080", "axb", "99999999999x1"}) {
    const std::string e = ErrorOf({"--boot", "b.lua", "--screen", bad});
    EXPECT_EQ(e.rfind("--screen: ", 0), 0u) << bad << ": " << e;
  }
  EXPECT_EQ(ErrorOf({"--boot", "b.lua", "--screen"}), "--screen needs a value");
}

TEST(HostOptionsTest, InputTakesAFileName) {
  EXPECT_EQ(ParseHostOptions({"--boot", "b.lua", "--input", "events.json"}).inputFile, "events.json");
  EXPECT_EQ(ErrorOf({"--boot", "b.lua", "--input"}), "--input needs a value");
}

}  // namespace
}  // namespace qz::app
