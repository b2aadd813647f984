// Engine objects in Lua: handles and the script-facing engine classes.
//
// Include this header (before any other binding header use of an engine class) in every *_lua.cpp
// that binds or passes engine objects: it makes the binder hold every Object-derived class by a
// weak Handle<T>. A Lua value of a destroyed object is refused as an argument ("destroyed
// object"), and pushing a destroyed handle gives nil.
//
// RegisterEngineLua binds (globals, also under CS):
//   Application: Quit([code]), platform, persistentDataPath, dataPath, streamingAssetsPath,
//                temporaryCachePath, identifier, version, isEditor, time, frameCount
//   Time:        time, deltaTime, unscaledTime, frameCount, timeScale (read/write),
//                realtimeSinceStartup
//   Debug:       Log(v), LogWarning(v), LogError(v) (any value, as tostring shows it)
//   GameObject:  name (read/write), activeSelf, activeInHierarchy, SetActive(b), parent,
//                childCount, GetChild(i) (0-based), SetParent(go or nil)
//   Component:   gameObject, name, enabled (read/write)
//   Vector2, Vector3, Vector4, Quaternion, Color, Color32, Rect, Ray, Plane: value types
//                (engine/math/value_types_lua.h; statics, operators and members in engine/README.md)
//   Transform:   the pose and hierarchy of an object (transform_lua.cpp), reached through
//                GameObject.transform and Component.transform; GameObject.layer; Space
// Add it with qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua).
#pragma once

#include <type_traits>

#include "binding/holder.h"
#include "engine/handle.h"
#include "engine/math/value_types_lua.h"
#include "engine/object.h"

namespace qz::lua {

template <class T>
struct HolderTraits<T, std::enable_if_t<std::is_base_of_v<qz::engine::Object, T>>> {
  using Holder = qz::engine::Handle<T>;
  static T* Get(const Holder& h) noexcept { return h.Get(); }
  static Holder FromRaw(T* p) { return Holder::From(p); }
};

template <class T>
struct HolderOf<qz::engine::Handle<T>> {
  using element_type = T;
};

class Registry;

}  // namespace qz::lua

namespace qz::engine {

void RegisterEngineLua(qz::lua::Registry& r);

// The parts of RegisterEngineLua, one per bound class file.
void RegisterApplicationLua(qz::lua::Registry& r);
void RegisterTimeLua(qz::lua::Registry& r);
void RegisterDebugLua(qz::lua::Registry& r);
void RegisterSceneObjectLua(qz::lua::Registry& r);
void RegisterComponentLua(qz::lua::Registry& r);
void RegisterTransformLua(qz::lua::Registry& r);

}  // namespace qz::engine
