/*
 * Binds Transform to Lua so that scripts can read, move, turn and reparent scene objects. A single
 * registration call adds the Space enum, then the Transform entries, then a transform property on
 * SceneObject and Component, which is how a script gets hold of one. Plain accessors go in as
 * member pointers; lambdas and overload sets cover defaults, nil and the choice between C++
 * overloads. Rotate with two arguments cannot be settled by C++ types alone and goes through a
 * helper that looks at the Lua stack.
 */
#include "engine/transform.h"

#include <lua.hpp>

#include <optional>

#include "binding/registry.h"
#include "engine/engine_lua.h"
#include "engine/scene_object.h"

namespace qz::engine {

namespace {

using T = Transform;
using TH = Handle<Transform>;

// Rotate(v, n): the engine has both Rotate(eulers, Space) and Rotate(axis, angle). Space values
// are the integers 0 and 1, so an integer 0 or 1 is taken as a Space and any other number as an
// angle in degrees.
void RotateTwo(T& t, Vector3 v, double n, lua_State* L) {
  // Slot 3 is the script's second argument, after the transform and the vector. The raw stack is
  // needed because n has already become a double: Rotate(v, 1) and Rotate(v, 1.0) both give 1.0
  // here, yet the first is Space.Self with v as euler angles and the second a one-degree turn
  // about v.
  if (lua_isinteger(L, 3) && (n == 0.0 || n == 1.0)) {
    t.Rotate(v, n == 0.0 ? Space::World : Space::Self);
  } else {
    // Integers other than 0 and 1 land here too, so Rotate(Vector3.up, 90) is 90 degrees about the
    // object's own up axis.
    t.Rotate(v, static_cast<float>(n), Space::Self);
  }
}

}  // namespace

void RegisterTransformLua(qz::lua::Registry& r) {
  using qz::lua::overloads;
  // These must reach Lua as integers. As a float, Space.World would fail lua_isinteger in
  // RotateTwo and turn into a rotation of zero degrees.
  r.Namespace("").Enum<Space>("Space", {{"World", Space::World}, {"Self", Space::Self}});

  // An entry with a getter and no setter, such as lossyScale or childCount, is read-only to
  // scripts. IsChildOf tests its handle before dereferencing it, so an empty parent answers false.
  r.Class<T, Component>("Transform")
      .Property("position", &T::position, &T::SetPosition)
      .Property("localPosition", &T::localPosition, &T::SetLocalPosition)
      .Property("rotation", &T::rotation, &T::SetRotation)
      .Property("localRotation", &T::localRotation, &T::SetLocalRotation)
      .Property("eulerAngles", &T::eulerAngles, &T::SetEulerAngles)
      .Property("localEulerAngles", &T::localEulerAngles, &T::SetLocalEulerAngles)
      .Property("localScale", &T::localScale, &T::SetLocalScale)
      .Property("lossyScale", &T::lossyScale)
      .Property("right", &T::right, &T::SetRight)
      .Property("up", &T::up, &T::SetUp)
      .Property("forward", &T::forward, &T::SetForward)
      // Assigning the parent keeps the world pose, like SetParent(p).
      .Property("parent", &T::parent, [](T& t, std::optional<TH> p) { t.SetParent(p.value_or(TH()), true); })
      .Property("root", &T::root)
      .Property("childCount", &T::childCount)
      .Method("SetParent", [](T& t, std::optional<TH> p, std::optional<bool> worldPositionStays) {
        // Nil or a missing parent becomes an empty handle, which moves the transform to the roots;
        // a missing flag counts as true. SetParent(nil) therefore runs as SetParent(TH(), true)
        // and keeps the world pose.
        t.SetParent(p.value_or(TH()), worldPositionStays.value_or(true));
      })
      .Method("Find", &T::Find)
      .Method("GetChild", &T::GetChild)
      .Method("GetSiblingIndex", &T::GetSiblingIndex)
      .Method("SetSiblingIndex", &T::SetSiblingIndex)
      .Method("SetAsFirstSibling", &T::SetAsFirstSibling)
      .Method("SetAsLastSibling", &T::SetAsLastSibling)
      .Method("IsChildOf", [](const T& t, const TH& parent) { return parent && t.IsChildOf(*parent); })
      .Method("DetachChildren", &T::DetachChildren)
      .Method("TransformPoint", overloads([](const T& t, Vector3 p) { return t.TransformPoint(p); },
                                          [](const T& t, float x, float y, float z) { return t.TransformPoint({x, y, z}); }))
      .Method("InverseTransformPoint",
              overloads([](const T& t, Vector3 p) { return t.InverseTransformPoint(p); },
                        [](const T& t, float x, float y, float z) { return t.InverseTransformPoint({x, y, z}); }))
      .Method("TransformDirection",
              overloads([](const T& t, Vector3 d) { return t.TransformDirection(d); },
                        [](const T& t, float x, float y, float z) { return t.TransformDirection({x, y, z}); }))
      .Method("InverseTransformDirection",
              overloads([](const T& t, Vector3 d) { return t.InverseTransformDirection(d); },
                        [](const T& t, float x, float y, float z) { return t.InverseTransformDirection({x, y, z}); }))
      .Method("TransformVector",
              overloads([](const T& t, Vector3 v) { return t.TransformVector(v); },
                        [](const T& t, float x, float y, float z) { return t.TransformVector({x, y, z}); }))
      .Method("InverseTransformVector",
              overloads([](const T& t, Vector3 v) { return t.InverseTransformVector(v); },
                        [](const T& t, float x, float y, float z) { return t.InverseTransformVector({x, y, z}); }))
      .Method("Translate",
              overloads([](T& t, Vector3 v) { t.Translate(v, Space::Self); },
                        [](T& t, Vector3 v, Space s) { t.Translate(v, s); },
                        [](T& t, Vector3 v, const TH& relativeTo) { t.Translate(v, relativeTo.Get()); },
                        [](T& t, float x, float y, float z) { t.Translate({x, y, z}, Space::Self); },
                        [](T& t, float x, float y, float z, Space s) { t.Translate({x, y, z}, s); },
                        [](T& t, float x, float y, float z, const TH& relativeTo) {
                          // The offset is read along the axes of relativeTo, not those of t or the
                          // world.
                          t.Translate({x, y, z}, relativeTo.Get());
                        }))
      .Method("Rotate", overloads([](T& t, Vector3 eulers) { t.Rotate(eulers, Space::Self); }, &RotateTwo,
                                  [](T& t, Vector3 axis, float angle, Space s) { t.Rotate(axis, angle, s); },
                                  [](T& t, float x, float y, float z) { t.Rotate({x, y, z}, Space::Self); },
                                  [](T& t, float x, float y, float z, Space s) { t.Rotate({x, y, z}, s); }))
      .Method("RotateAround", &T::RotateAround)
      .Method("LookAt", overloads([](T& t, const TH& target) { t.LookAt(*target); },
                                  [](T& t, const TH& target, Vector3 up) { t.LookAt(*target, up); },
                                  [](T& t, Vector3 p) { t.LookAt(p); },
                                  [](T& t, Vector3 p, Vector3 up) { t.LookAt(p, up); }))
      .Method("SetPositionAndRotation", &T::SetPositionAndRotation)
      .Method("SetLocalPositionAndRotation", &T::SetLocalPositionAndRotation);

  // How scripts reach a transform, and the object's layer.
  r.Extend<SceneObject>()
      .Property("transform", [](const SceneObject& o) { return TH::From(&o.transform()); })
      .Property("layer", &SceneObject::layer, &SceneObject::SetLayer);
  // The object is looked up first and an empty handle returned when there is none, since
  // o->transform() needs an object to call. Transform is itself a Component, so a transform has
  // this property too.
  r.Extend<Component>().Property("transform", [](const Component& c) -> TH {
    const SceneObject* o = c.gameObject().Get();
    return o != nullptr ? TH::From(&o->transform()) : TH();
  });
}

}  // namespace qz::engine
