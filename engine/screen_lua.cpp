/*
 * Shows scripts the size and density through getters without setters; a read asks the engine's
 * screen at that moment, so nothing is cached.
 */
#include "engine/screen.h"

#include "binding/registry.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"

namespace qz::engine {

void RegisterScreenLua(qz::lua::Registry& r) {
  r.Class<Screen>("Screen")
      .StaticProperty("width", [] { return Engine::Get().screen().width(); })
      .StaticProperty("height", [] { return Engine::Get().screen().height(); })
      .StaticProperty("dpi", [] { return Engine::Get().screen().dpi(); });
}

}  // namespace qz::engine
