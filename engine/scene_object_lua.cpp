#include "engine/scene_object.h"

#include <optional>
#include <string>

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/engine.h"

namespace qz::engine {

void RegisterSceneObjectLua(qz::lua::Registry& r) {
  r.Class<SceneObject, Object>("GameObject")
      // GameObject() / GameObject(name): a new object in the scene, awake like any.
      .Constructor(qz::lua::overloads([] { return Engine::Get().CreateObject("New Game Object"); },
                                      [](std::string name) { return Engine::Get().CreateObject(std::move(name)); }))
      // By name, or by a path "a/b/c" from a root; nil for an empty path or when nothing is there.
      .StaticMethod("Find", [](const std::string& path) { return Engine::Get().FindPath(path); })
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
      })
      // An unknown class name raises an error naming it.
      .Method("AddComponent", [](SceneObject& self, const std::string& typeName) { return self.AddComponentByName(typeName); })
      // An unknown class name, like a class the object lacks, gives nil.
      .Method("GetComponent", [](const SceneObject& self, const std::string& typeName) { return self.GetComponentByName(typeName); })
      .Method("GetComponents", [](const SceneObject& self, const std::string& typeName) { return self.GetComponentsByName(typeName); })
      .Method("GetComponentInChildren",
              [](const SceneObject& self, const std::string& typeName, std::optional<bool> includeInactive) {
                return self.GetComponentInChildrenByName(typeName, includeInactive.value_or(false));
              })
      .Method("GetComponentInParent",
              [](const SceneObject& self, const std::string& typeName, std::optional<bool> includeInactive) {
                return self.GetComponentInParentByName(typeName, includeInactive.value_or(false));
              });
}

}  // namespace qz::engine
