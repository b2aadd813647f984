/*
 * Binds Time's static getters as script properties. Only timeScale and fixedDeltaTime also get a
 * setter, so script writes to them meet the same range checks as C++ calls; timeAsDouble is not
 * bound.
 */
#include "engine/time.h"

#include "binding/registry.h"
#include "engine/engine_lua.h"

namespace qz::engine {

void RegisterTimeLua(qz::lua::Registry& r) {
  r.Class<Time>("Time")
      .StaticProperty("time", &Time::time)
      .StaticProperty("deltaTime", &Time::deltaTime)
      .StaticProperty("unscaledTime", &Time::unscaledTime)
      .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .StaticProperty("frameCount", &Time::frameCount)
      .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
      .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime)
      .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup);
}

}  // namespace qz::engine
