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
//   Time:        time, deltaTime, unscaledTime, unscaledDeltaTime, frameCount, timeScale and
//                fixedDeltaTime (read/write), realtimeSinceStartup
//   Screen:      width, height, dpi
//   Input:       mousePosition, GetMouseButton(n), GetMouseButtonDown(n), GetMouseButtonUp(n),
//                touchCount, GetTouch(i) (a Touch: fingerId, position, deltaPosition, phase),
//                GetKey/GetKeyDown/GetKeyUp(name or KeyCode), acceleration; enums KeyCode and
//                TouchPhase
//   Camera:      orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth,
//                aspect, pixelRect, pixelWidth, pixelHeight, the six point conversions,
//                ScreenPointToRay, ViewportPointToRay; Camera.main, allCameras, allCamerasCount
//   Animation:   Play([name]) -> bool, Stop([name]), IsPlaying(name), isPlaying, playAutomatically,
//                GetClipCount(); AnimationState: name, length, speed, time, normalizedTime, enabled
//   Debug:       Log(v), LogWarning(v), LogError(v) (any value, as tostring shows it)
//   Object:      name; statics Destroy(obj [, delay]), DestroyImmediate(obj), DontDestroyOnLoad(obj),
//                Instantiate(original [, parent [, worldPositionStays]]) (a GameObject or a
//                component; the copy of the same kind); GameObject and Component inherit them
//                (GameObject.Destroy(go) is Object.Destroy(go))
//   GameObject:  GameObject([name]) (a new object in the scene), GameObject.Find(path),
//                name (read/write), activeSelf, activeInHierarchy, SetActive(b), parent,
//                childCount, GetChild(i) (0-based), SetParent(go or nil), AddComponent(typeName),
//                GetComponent(typeName), GetComponents(typeName),
//                GetComponentInChildren(typeName [, includeInactive]),
//                GetComponentInParent(typeName [, includeInactive])
//   Component:   gameObject, name, enabled (read/write), the GetComponent* of its object,
//                StartCoroutine(routine) -> Coroutine, StopCoroutine(coroutine or routine),
//                StopAllCoroutines()
//   Coroutine, System.Collections.IEnumerator: the started coroutine and the host's routines
//   Resources:   Load(path [, typeName])
// A component comes back as its own class when that class is bound (a TaskTimer reads as
// TaskTimer). A held object that was destroyed stays a Lua value, but every member raises
// "destroyed GameObject"; EngineObjectExtensions.IsDestroyed(obj) tests it.
//   Vector2, Vector3, Vector4, Quaternion, Color, Color32, Rect, Ray, Plane: value types
//                (engine/math/value_types_lua.h; statics, operators and members in engine/README.md)
//   Transform:   the pose and hierarchy of an object (transform_lua.cpp), reached through
//                GameObject.transform and Component.transform; GameObject.layer; Space
// Add it with qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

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

struct lua_State;

namespace qz::engine {

void RegisterEngineLua(qz::lua::Registry& r);

// The parts of RegisterEngineLua, one per bound class file.
void RegisterApplicationLua(qz::lua::Registry& r);
void RegisterTimeLua(qz::lua::Registry& r);
void RegisterDebugLua(qz::lua::Registry& r);
void RegisterObjectLua(qz::lua::Registry& r);
void RegisterResourcesLua(qz::lua::Registry& r);

// Resources.Load(path [, typeName]): each type pushes the asset at `path` and answers true, or
// answers false when it has none. Without a type name the types are tried by `order` (lowest
// first): templates ("GameObject", 0) before the asset types, text ("TextAsset", 100) last.
using ResourcePusher = std::function<bool(lua_State* L, const std::string& path)>;
void AddResourceType(std::string typeName, int order, ResourcePusher push);
// Pushes a TextAsset (text_asset.h) of these bytes, for asset sources other than Resources.
void PushTextAsset(lua_State* L, std::string name, std::vector<std::uint8_t> bytes);
void RegisterSceneObjectLua(qz::lua::Registry& r);
void RegisterComponentLua(qz::lua::Registry& r);
void RegisterTransformLua(qz::lua::Registry& r);
void RegisterScreenLua(qz::lua::Registry& r);
void RegisterInputLua(qz::lua::Registry& r);
void RegisterCameraLua(qz::lua::Registry& r);
// Animation (the legacy clip player) and AnimationState, animation_lua.cpp.
void RegisterAnimationLua(qz::lua::Registry& r);
// SceneManager (LoadScene, LoadSceneAsync) and AsyncOperation (progress, isDone,
// allowSceneActivation), scene_manager_lua.cpp.
void RegisterSceneManagerLua(qz::lua::Registry& r);

// The test-and-tools hook QzStandIn.Input, apart from RegisterEngineLua (input_lua.cpp):
//   Press(x, y [, pointer]), Move(x, y [, pointer]), Release([pointer]) or Release(x, y [, pointer]),
//   Key(name or KeyCode, down), Acceleration(x, y, z)
// queue events as Engine::Get().input() does (applied at the next frame's input phase). Tests and
// tools (qzhost) add it; a shipped application would not.
void RegisterInputStandInLua(qz::lua::Registry& r);

}  // namespace qz::engine
