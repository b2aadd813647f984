#include "app/host_options.h"

#include <gmock/gmock.h>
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

TEST(HostOptionsTest, ScreenshotFlagsAreCheckedNamingTheFlag) {
  const auto o = ParseHostOptions({"--boot", "b.lua", "--screenshot", "out/Shot.PNG", "--screenshot-frame", "5"});
  EXPECT_EQ(o.screenshotFile, "out/Shot.PNG");
  EXPECT_EQ(o.screenshotFrame, 5);
  EXPECT_FALSE(ParseHostOptions({"--boot", "b.lua", "--screenshot", "a.png"}).screenshotFrame);
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot", "shot.jpg"}, "--screenshot: the file must end in .png, got shot.jpg"},
      {{"--screenshot", ".png"}, "--screenshot: the file must end in .png, got .png"},
      {{"--screenshot-frame", "3"}, "--screenshot-frame needs --screenshot FILE.png"},
      {{"--screenshot", "a.png", "--screenshot-frame", "0"}, "--screenshot-frame must be positive"},
      {{"--screenshot", "a.png", "--screenshot-frame", "x"}, "--screenshot-frame: not a number: x"},
      {{"--screenshot", "a.png", "--screenshot-frame", "9", "--frames", "5"},
       "--screenshot-frame 9 is after the last of --frames 5"},
      {{"--screenshot", "a.png", "--seconds", "2"}, "--screenshot with --seconds needs --screenshot-frame N (or --frames N)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--boot", "b.lua"});
    EXPECT_EQ(ErrorOf(args), c.error);
  }
}

TEST(HostOptions, TimeFlagsTakeFiniteNumbersAboveZeroOnly) {
  struct Case {
    std::vector<std::string> args;
    const char* refusedNaming;  // nullptr: accepted
  };
  const Case cases[] = {
      {{"--seconds", "2.5"}, nullptr},
      {{"--seconds", "1e9"}, nullptr},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "-inf"}, "--seconds"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "1e-400"}, "--seconds"},  // beyond a double
      {{"--seconds", "3s"}, "--seconds"},
      {{"--fps", "30"}, nullptr},
      {{"--fps", "0.001"}, nullptr},
      {{"--fps", "1e6"}, nullptr},
      {{"--fps", "inf"}, "--fps"},
      {{"--fps", "nan"}, "--fps"},
      {{"--fps", "-nan"}, "--fps"},
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "1e-300"}, "--fps"},  // a frame period no clock counts
      {{"--fps", "0.0009"}, "--fps"},
      {{"--fps", ""}, "--fps"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "5"}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--boot", "b.lua"});
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    if (c.refusedNaming == nullptr) {
      EXPECT_NO_THROW(ParseHostOptions(args)) << shown;
      continue;
    }
    try {
      ParseHostOptions(args);
      ADD_FAILURE() << "accepted " << shown;
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.refusedNaming)) << shown;
    }
  }
  EXPECT_EQ(ParseHostOptions({"--boot", "b.lua", "--fps", "30", "--seconds", "2.5"}).fps, 30.0);
  EXPECT_EQ(ParseHostOptions({"--boot", "b.lua", "--seconds", "2.5"}).seconds, 2.5);
}

}  // namespace
}  // namespace qz::app
