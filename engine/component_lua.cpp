#include "engine/component.h"

#include "binding/registry.h"
#include "engine/engine_lua.h"

namespace qz::engine {

void RegisterComponentLua(qz::lua::Registry& r) {
  r.Class<Component>("Component")
      .Property("gameObject", &Component::gameObject)
      .Property("name", &Component::name)
      .Property("enabled", &Component::enabled, &Component::SetEnabled);
}

}  // namespace qz::engine
