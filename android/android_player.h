// The engine's Android player: the class that starts the game on the device. Its name is fixed by
// the engine's player; here it is a setting with a neutral default. Its static field
// "currentActivity" holds the running activity.
#pragma once

#include <string>

namespace qz::android {

class AndroidPlayer {
 public:
  static constexpr const char* kDefaultClassName = "com.qz.engine.player.PlayerActivity";
  // Any thread.
  static std::string ClassName();
  // Host program and tests, before the scripts start.
  static void SetClassName(std::string name);
};

}  // namespace qz::android
