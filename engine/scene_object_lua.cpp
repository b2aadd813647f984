#include "engine/scene_object.h"

#include <optional>

#include "binding/registry.h"
#include "engine/engine_lua.h"

namespace qz::engine {

void RegisterSceneObjectLua(qz::lua::Registry& r) {
  r.Class<SceneObject>("GameObject")
      .Property("name", &SceneObject::name, &SceneObject::SetName)
      .Property("activeSelf", &SceneObject::activeSelf)
      .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
      .Method("SetActive", &SceneObject::SetActive)
      .Property("parent", &SceneObject::parent)
      .Property("childCount", &SceneObject::childCount)
      .Method("GetChild", &SceneObject::GetChild)
      // nil makes the object a root.
      .Method("SetParent", [](SceneObject& self, std::optional<ObjectHandle> parent) {
        self.SetParent(parent.value_or(ObjectHandle()));
      });
}

}  // namespace qz::engine
