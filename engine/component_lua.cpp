#include "engine/component.h"

#include <memory>
#include <stdexcept>

#include "binding/registry.h"
#include "engine/engine_lua.h"

namespace qz::engine {

void RegisterComponentLua(qz::lua::Registry& r) {
  // Routines made by the host (QZFileTools:LoadSprite, ...) reach scripts as IEnumerator values;
  // StartCoroutine returns a Coroutine, which StopCoroutine also takes.
  r.Namespace("System.Collections").Class<Routine>("IEnumerator");
  r.Class<Coroutine>("Coroutine");
  r.Class<Component>("Component")
      .Property("gameObject", &Component::gameObject)
      .Property("name", &Component::name)
      .Property("enabled", &Component::enabled, &Component::SetEnabled)
      .Method("StartCoroutine",
              [](Component& c, std::shared_ptr<Routine> routine) {
                if (!routine) throw std::invalid_argument("StartCoroutine: the routine is nil");
                return c.StartCoroutine(std::move(routine));
              })
      .Method("StopCoroutine",
              qz::lua::overloads([](Component& c, const Coroutine& coroutine) { c.StopCoroutine(coroutine); },
                                 [](Component& c, const std::shared_ptr<Routine>& routine) {
                                   c.StopCoroutine(routine.get());
                                 }))
      .Method("StopAllCoroutines", [](Component& c) { c.StopAllCoroutines(); });
}

}  // namespace qz::engine
