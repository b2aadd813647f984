#include "engine/assets/skeleton_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz::engine {
namespace {

TEST(SkeletonDataTest, AnimationsKeepTheFilesOrderAndTheirDurations) {
  auto data = SkeletonData::Parse("dealer", R"js({"animations": {"walk": {"duration": 1.25}, "idle": {"duration": 0}}})js");
  EXPECT_EQ(data->name(), "dealer");
  EXPECT_EQ(data->animationNames(), (std::vector<std::string>{"walk", "idle"}));
  EXPECT_FLOAT_EQ(*data->Duration("walk"), 1.25f);
  EXPECT_FLOAT_EQ(*data->Duration("idle"), 0.0f);
  EXPECT_FALSE(data->Duration("run"));
}

TEST(SkeletonDataTest, OtherTextIsRefusedNamingTheFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{", "invalid JSON"},
      {"[]", "needs an object \"animations\""},
      {R"js({"animations": {"a": {}}})js", "animation \"a\" needs a number \"duration\""},
      {R"js({"animations": {"a": {"duration": -1}}})js", "negative duration"},
  };
  for (const auto& c : cases) {
    try {
      SkeletonData::Parse("s", c.text);
      ADD_FAILURE() << c.text;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qz::engine
