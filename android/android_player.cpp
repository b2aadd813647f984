/*
 * Holds one process-wide class name behind a mutex; callers get a copy, so later changes leave
 * strings already returned untouched.
 */
#include "android/android_player.h"

#include <mutex>

namespace qz::android {
namespace {
std::mutex g_name_mutex;  // guards g_name
std::string g_name = AndroidPlayer::kDefaultClassName;
}  // namespace

std::string AndroidPlayer::ClassName() {
  std::lock_guard lock(g_name_mutex);
  return g_name;
}

void AndroidPlayer::SetClassName(std::string name) {
  std::lock_guard lock(g_name_mutex);
  g_name = std::move(name);
}

}  // namespace qz::android
