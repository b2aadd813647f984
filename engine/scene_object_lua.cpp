#include "engine/scene_object.h"

#include "binding/registry.h"
#include "engine/engine_lua.h"

namespace qz::engine {

void RegisterSceneObjectLua(qz::lua::Registry& r) {
  r.Class<SceneObject>("GameObject")
      .Property("name", &SceneObject::name, &SceneObject::SetName)
      .Property("activeSelf", &SceneObject::activeSelf)
      .Method("SetActive", &SceneObject::SetActive);
}

}  // namespace qz::engine
