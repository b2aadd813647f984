/*
 * Checks that the device model comes from uname by default, that a set name outlives
 * Engine::Reset, and that an empty name makes the next read ask uname again.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <string>

#include "engine/application.h"
#include "engine/engine.h"

namespace qz::engine {
namespace {

TEST(ApplicationDeviceModelTest, DefaultsToTheMachineAndKeepsASetNameAcrossReset) {
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  EXPECT_EQ(Application::deviceModel(), std::string(u.sysname) + " " + u.machine);
  Application::SetDeviceModel("Pixel 7");
  Engine::Reset();
  EXPECT_EQ(Application::deviceModel(), "Pixel 7");
  Application::SetDeviceModel("");
  EXPECT_EQ(Application::deviceModel(), std::string(u.sysname) + " " + u.machine) << "empty restores the default";
}

}  // namespace
}  // namespace qz::engine
