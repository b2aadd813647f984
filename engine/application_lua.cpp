/*
 * Gives scripts the Application facts as static properties, registered with getters alone, so each
 * read calls the C++ getter. Two of them, time and frameCount, come from Time, and Quit goes to
 * the current Engine.
 */
#include "engine/application.h"

#include <optional>

#include "binding/registry.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/time.h"

namespace qz::engine {

// Quit's code is optional: when it is absent, value_or turns it into 0.
void RegisterApplicationLua(qz::lua::Registry& r) {
  r.Class<Application>("Application")
      .StaticMethod("Quit", [](std::optional<int> code) { Engine::Get().Quit(code.value_or(0)); })
      .StaticProperty("platform", &Application::platform)
      .StaticProperty("persistentDataPath", &Application::persistentDataPath)
      .StaticProperty("dataPath", &Application::dataPath)
      .StaticProperty("streamingAssetsPath", &Application::streamingAssetsPath)
      .StaticProperty("temporaryCachePath", &Application::temporaryCachePath)
      .StaticProperty("identifier", &Application::identifier)
      .StaticProperty("version", &Application::version)
      .StaticProperty("isEditor", &Application::isEditor)
      .StaticProperty("time", &Time::time)
      .StaticProperty("frameCount", &Time::frameCount);
}

}  // namespace qz::engine
