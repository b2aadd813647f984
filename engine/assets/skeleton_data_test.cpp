/*
 * Feeds JSON text straight to Parse, without files, and checks the order of animations and events,
 * the values read, and the messages for malformed text.
 */
#include "engine/assets/skeleton_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz::engine {
namespace {

TEST(SkeletonDataTest, AnimationsKeepTheFilesOrderAndTheirDurations) {
  // In the text walk stands before idle, so a container that sorted its keys would fail the order
  // check below. The zero duration of idle is valid.
  auto data = SkeletonData::Parse("dealer", R"js({"animations": {"walk": {"duration": 1.25}, "idle": {"duration": 0}}})js");
  EXPECT_EQ(data->name(), "dealer");
  EXPECT_EQ(data->animationNames(), (std::vector<std::string>{"walk", "idle"}));
  EXPECT_FLOAT_EQ(*data->Duration("walk"), 1.25f);
  EXPECT_FLOAT_EQ(*data->Duration("idle"), 0.0f);
  EXPECT_FALSE(data->Duration("run"));
}

TEST(SkeletonDataTest, EventsComeInTimeOrderWithTheirValues) {
  // Both events at 0.25 follow the one at 0.75 in the text, so they must move ahead of it and
  // still keep their own order. coin2 leaves out its values and must read as the defaults.
  auto data = SkeletonData::Parse("dealer", R"js({"animations": {"win": {"duration": 1, "events": [
      {"name": "chime", "time": 0.75}, {"name": "coin", "time": 0.25, "int": 3, "float": 0.5, "string": "gold"},
      {"name": "coin2", "time": 0.25}]}, "idle": {"duration": 2}}})js");
  const auto& events = data->Events("win");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "coin");
  EXPECT_EQ(events[0].intValue, 3);
  EXPECT_FLOAT_EQ(events[0].floatValue, 0.5f);
  EXPECT_EQ(events[0].stringValue, "gold");
  EXPECT_EQ(events[1].name, "coin2");
  EXPECT_EQ(events[1].stringValue, "");
  EXPECT_EQ(events[2].name, "chime");
  EXPECT_TRUE(data->Events("idle").empty());
  EXPECT_TRUE(data->Events("run").empty());
}

TEST(SkeletonDataTest, OtherTextIsRefusedNamingTheFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text passes the checks that run before the one it breaks. The messages are fragments:
  // std::to_string writes the duration with six decimals, so the real text ends in 0..1.000000 and
  // 0..1 matches its beginning.
  const Case cases[] = {
      {"{", "invalid JSON"},
      {"[]", "needs an object \"animations\""},
      {R"js({"animations": {"a": {}}})js", "animation \"a\" needs a number \"duration\""},
      {R"js({"animations": {"a": {"duration": -1}}})js", "negative duration"},
      {R"js({"animations": {"a": {"duration": 1, "events": {}}}})js", "\"events\" must be an array"},
      {R"js({"animations": {"a": {"duration": 1, "events": [{"time": 0}]}}})js", "events[0] needs a text \"name\""},
      {R"js({"animations": {"a": {"duration": 1, "events": [{"name": "x"}]}}})js", "needs a number \"time\""},
      {R"js({"animations": {"a": {"duration": 1, "events": [{"name": "x", "time": 1.5}]}}})js", "time outside 0..1"},
      {R"js({"animations": {"a": {"duration": 1, "events": [{"name": "x", "time": 0, "int": 0.5}]}}})js",
       "\"int\" must be an integer"},
  };
  for (const auto& c : cases) {
    try {
      SkeletonData::Parse("s", c.text);
      // Reached only when Parse accepted the text; it records a failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << c.text;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qz::engine
