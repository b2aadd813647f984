#include "engine/component.h"

#include <optional>
#include <string>

#include "binding/registry.h"
#include "engine/engine_lua.h"
#include "engine/scene_object.h"

namespace qz::engine {

namespace {
// A component's lookups are its object's.
const SceneObject& OwnerOf(const Component& c) {
  ObjectHandle o = c.gameObject();
  return *o;  // a component without a live object throws MissingReferenceException here
}
}  // namespace

void RegisterComponentLua(qz::lua::Registry& r) {
  r.Class<Component, Object>("Component")
      .Property("gameObject", &Component::gameObject)
      .Property("name", &Component::name)
      .Property("enabled", &Component::enabled, &Component::SetEnabled)
      .Method("GetComponent",
              [](const Component& self, const std::string& typeName) { return OwnerOf(self).GetComponentByName(typeName); })
      .Method("GetComponents",
              [](const Component& self, const std::string& typeName) { return OwnerOf(self).GetComponentsByName(typeName); })
      .Method("GetComponentInChildren",
              [](const Component& self, const std::string& typeName, std::optional<bool> includeInactive) {
                return OwnerOf(self).GetComponentInChildrenByName(typeName, includeInactive.value_or(false));
              })
      .Method("GetComponentInParent",
              [](const Component& self, const std::string& typeName, std::optional<bool> includeInactive) {
                return OwnerOf(self).GetComponentInParentByName(typeName, includeInactive.value_or(false));
              });
}

}  // namespace qz::engine
