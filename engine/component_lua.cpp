/*
 * Makes Component and its coroutine values usable from scripts. Coroutine calls go straight to the
 * component, while lookups by type name pass through OwnerOf to the scene object, so both script
 * types give the same answers.
 */
#include "engine/component.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "binding/registry.h"
#include "engine/engine_lua.h"
#include "engine/scene_object.h"

namespace qz::engine {

namespace {
// A component's lookups are its object's.
const SceneObject& OwnerOf(const Component& c) {
  // The returned reference is to the scene object, not to this local handle, so it stays valid
  // while the object lives.
  ObjectHandle o = c.gameObject();
  return *o;  // a component without a live object throws MissingReferenceException here
}
}  // namespace

void RegisterComponentLua(qz::lua::Registry& r) {
  // Routines made by the host (QZFileTools:LoadSprite, ...) reach scripts as IEnumerator values;
  // StartCoroutine returns a Coroutine, which StopCoroutine also takes.
  r.Namespace("System.Collections").Class<Routine>("IEnumerator");
  // Given no members, so to a script it is just a value to keep and hand back.
  r.Class<Coroutine>("Coroutine");
  // The object and the name have no setter and are read-only to scripts; enabled goes through
  // SetEnabled, so assigning it also sends the callbacks.
  r.Class<Component, Object>("Component")
      .Property("gameObject", &Component::gameObject)
      .Property("name", &Component::name)
      .Property("enabled", &Component::enabled, &Component::SetEnabled)
      .Method("StartCoroutine",
              [](Component& c, std::shared_ptr<Routine> routine) {
                // In C++ a null routine quietly gives an empty Coroutine; a script gets an error
                // instead.
                if (!routine) throw std::invalid_argument("StartCoroutine: the routine is nil");
                return c.StartCoroutine(std::move(routine));
              })
      .Method("StopCoroutine",
              qz::lua::overloads([](Component& c, const Coroutine& coroutine) { c.StopCoroutine(coroutine); },
                                 [](Component& c, const std::shared_ptr<Routine>& routine) {
                                   // Matches by the identity of the routine object, so the script
                                   // must pass the same value that it started.
                                   c.StopCoroutine(routine.get());
                                 }))
      .Method("StopAllCoroutines", [](Component& c) { c.StopAllCoroutines(); })
      .Method("GetComponent",
              [](const Component& self, const std::string& typeName) { return OwnerOf(self).GetComponentByName(typeName); })
      .Method("GetComponents",
              [](const Component& self, const std::string& typeName) { return OwnerOf(self).GetComponentsByName(typeName); })
      .Method("GetComponentInChildren",
              [](const Component& self, const std::string& typeName, std::optional<bool> includeInactive) {
                // Leaving out the last argument means that inactive objects are not searched.
                return OwnerOf(self).GetComponentInChildrenByName(typeName, includeInactive.value_or(false));
              })
      .Method("GetComponentInParent",
              [](const Component& self, const std::string& typeName, std::optional<bool> includeInactive) {
                return OwnerOf(self).GetComponentInParentByName(typeName, includeInactive.value_or(false));
              });
}

}  // namespace qz::engine
