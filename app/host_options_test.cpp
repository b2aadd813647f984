#include "app/host_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qz::app::ParseHostOptions;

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
