#include "foundation/engine_object_extensions.h"

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles
#include "binding/registry.h"
#include "engine/scene_object.h"
#include "foundation/foundation_lua.h"

void RegisterEngineObjectExtensionsLua(qz::lua::Registry& r) {
  using qz::engine::Component;
  using qz::engine::Handle;
  using qz::engine::SceneObject;
  // A destroyed object reaches these as an empty handle.
  auto ofObject = [](Handle<SceneObject> o) { return EngineObjectExtensions::IsDestroyed(o); };
  auto ofComponent = [](Handle<Component> o) { return EngineObjectExtensions::IsDestroyed(o); };
  r.Class<EngineObjectExtensions>("EngineObjectExtensions")
      .StaticMethod("IsDestroyed", qz::lua::overloads(ofObject, ofComponent));
  r.Extend<SceneObject>().Method("IsDestroyed", ofObject);
  r.Extend<Component>().Method("IsDestroyed", ofComponent);
}
