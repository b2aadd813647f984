#include "engine/object.h"

#include <cmath>
#include <optional>

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace qz::engine {

namespace {

// The scene object of a GameObject or a component.
SceneObject* ObjectOf(Object* o) {
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().Get();
  return nullptr;
}

ObjectHandle ObjectOfTransform(const std::optional<Handle<Transform>>& t) {
  if (!t || !*t) return {};
  return (*t)->sceneObject().handle();
}

}  // namespace

void RegisterObjectLua(qz::lua::Registry& r) {
  r.Class<Object>("Object")
      .Property("name", &Object::name)
      // A nil or already destroyed object is ignored, as the engine does.
      .StaticMethod("Destroy", [](std::optional<Handle<Object>> target, std::optional<float> delay) {
        if (target) Engine::Get().Destroy(*target, delay.value_or(0.0f));
      })
      .StaticMethod("DestroyImmediate", [](std::optional<Handle<Object>> target) {
        if (target) Engine::Get().DestroyImmediate(*target);
      })
      // The whole tree the object belongs to survives scene loads (only a root's flag counts).
      .StaticMethod("DontDestroyOnLoad", [](Handle<Object> target) {
        SceneObject* o = ObjectOf(target.Get());
        if (o == nullptr) return;
        while (o->parent()) o = o->parent().Get();
        o->SetSurviveScene(true);
      })
      // The parent is a Transform as in the engine (a GameObject is taken too). Without the flag
      // the copy is placed relative to its parent (its local pose is the original's); with true
      // it keeps the original's world pose.
      .StaticMethod("Instantiate",
                    qz::lua::overloads(
                        [](Handle<SceneObject> original, std::optional<Handle<Transform>> parent, std::optional<bool> stays) {
                          return Instantiate(original, ObjectOfTransform(parent), stays.value_or(false));
                        },
                        [](Handle<SceneObject> original, ObjectHandle parent, std::optional<bool> stays) {
                          return Instantiate(original, parent, stays.value_or(false));
                        },
                        [](Handle<Component> original, std::optional<Handle<Transform>> parent, std::optional<bool> stays) {
                          return Instantiate(original, ObjectOfTransform(parent), stays.value_or(false));
                        },
                        [](Handle<Component> original, ObjectHandle parent, std::optional<bool> stays) {
                          return Instantiate(original, parent, stays.value_or(false));
                        }));
}

}  // namespace qz::engine
