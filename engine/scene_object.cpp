#include "engine/scene_object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/component_registry.h"
#include "engine/engine_state.h"

namespace qz::engine {

namespace detail {
std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = (status == 0 && name) ? std::string(name.get()) : std::string(type.name());
  // The class name without its namespaces, as scripts and scene files name it.
  const auto pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}
}  // namespace detail

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  RequireMainThread("SetActive");
  if (active_ == active || destroying_) return;
  active_ = active;
  EngineState& s = GetEngineState();
  std::vector<Handle<Component>> list = components();
  for (auto& h : list) {
    Component* c = h.Get();
    if (c == nullptr || c->destroying_) continue;
    if (active) {
      if (!active_) break;  // deactivated again by a callback
      s.WakeAndEnable(*c);
    } else {
      s.SendDisable(*c);
      if (Component* still = h.Get()) s.FinishCoroutines(*still);
    }
  }
}

Handle<Component> SceneObject::AddComponentByName(const std::string& className) {
  auto cls = ComponentRegistry::Find(className);
  if (!cls) throw std::runtime_error("AddComponent: no component class named \"" + className + "\"");
  return Attach(cls->create(), className, true);
}

Handle<Component> SceneObject::GetComponentByName(std::string_view className) const {
  for (const auto& c : components_) {
    if (!c->pending_destroy_ && c->class_name_ == className) return c->handle();
  }
  return {};
}

std::vector<Handle<Component>> SceneObject::components() const {
  std::vector<Handle<Component>> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c->handle());
  return out;
}

Handle<Component> SceneObject::Attach(std::unique_ptr<Component> component, std::string className, bool wake) {
  RequireMainThread("AddComponent");
  if (!component) throw std::invalid_argument("AddComponent: null component");
  if (destroying_) throw std::logic_error("AddComponent: the object " + name_ + " is being destroyed");
  Component* c = component.get();
  c->owner_ = this;
  c->class_name_ = std::move(className);
  components_.push_back(std::move(component));
  Handle<Component> h = c->handle();
  if (wake && active_) GetEngineState().WakeAndEnable(*c);
  return h;
}

}  // namespace qz::engine
