/*
 * Checks that shader lookup is case-sensitive and that registering a name again returns the object
 * already in the table.
 */
#include "engine/assets/shader.h"

#include <gtest/gtest.h>

namespace qz::engine {
namespace {

TEST(ShaderTest, FindByExactName) {
  EXPECT_TRUE(Shader::Find("UI/Default"));
  EXPECT_FALSE(Shader::Find("ui/default"));
  EXPECT_FALSE(Shader::Find("Nope/Unknown"));
  auto s = Shader::Register("Test/Registered");
  EXPECT_EQ(Shader::Find("Test/Registered"), s);
  EXPECT_EQ(Shader::Register("Test/Registered"), s);
}

}  // namespace
}  // namespace qz::engine
