// Application::deviceModel: kept apart from the other application facts, which Engine::Reset
// restores; the device does not change between tests.
#include <sys/utsname.h>

#include <mutex>
#include <string>

#include "engine/application.h"

namespace qz::engine {

namespace {

struct DeviceModelState {
  std::mutex mutex;  // guards model
  std::string model;
};

DeviceModelState& State() {
  static DeviceModelState s;
  return s;
}

std::string UnameModel() {
  utsname u{};
  if (uname(&u) != 0) return "Unknown";
  return std::string(u.sysname) + " " + u.machine;
}

}  // namespace

std::string Application::deviceModel() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.model.empty()) s.model = UnameModel();
  return s.model;
}

void Application::SetDeviceModel(const std::string& model) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.model = model;
}

}  // namespace qz::engine
