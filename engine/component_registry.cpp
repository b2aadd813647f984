/*
 * Keeps the table of component classes by name and answers lookups from it. One mutex guards the
 * table, and lookups hand out copies, so creators and field functions run after the lock is
 * released. A class is added first, then its inherited and own fields are attached under the same
 * name.
 */
#include "engine/component_registry.h"

#include <algorithm>
#include <limits>
#include <map>

namespace qz::engine {
namespace {

struct RegistryState {
  std::mutex mutex;  // guards classes
  std::map<std::string, ComponentClass, std::less<>> classes;
};

// Built on first use, so registration does not depend on the order in which static objects of
// different files are initialised.
RegistryState& S() {
  static RegistryState state;
  return state;
}

// "LuaUsage.ScriptExecutor" gives "ScriptExecutor". The result points into the argument's text and
// must not outlive it.
std::string_view BareName(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// Under the lock.
const ComponentClass* FindLocked(RegistryState& s, const std::string& name) {
  // An exact name wins, and a name with a dot gets no second chance. With "A.Timer" and "B.Timer"
  // registered, a plain "Timer" finds neither. The pointer returned is good only while the lock is
  // held.
  if (auto it = s.classes.find(name); it != s.classes.end()) return &it->second;
  if (name.find('.') != std::string::npos) return nullptr;
  const ComponentClass* found = nullptr;
  for (const auto& [key, cls] : s.classes) {
    if (BareName(key) != name) continue;
    if (found != nullptr) return nullptr;  // two classes share the bare name: say the namespace
    found = &cls;
  }
  return found;
}

}  // namespace

namespace {
// Serves values read with no scene around them: references are refused, and deferred steps are
// dropped because no resolver will come to run them.
struct NoContext final : FieldContext {
  void CheckObject(const std::string&) const override { throw std::invalid_argument("cannot hold a reference here"); }
  void CheckComponent(const std::string&, const std::string&, const std::function<bool(const Component&)>&) const override {
    throw std::invalid_argument("cannot hold a reference here");
  }
  void Defer(std::function<void(const ReferenceResolver&)>) override {}
};
template <class T>
void AssignPlain(T& out, const nlohmann::json& v) {
  NoContext ctx;
  FieldCodec<T>::Read(out, v, ctx);
}
}  // namespace

namespace detail {
// Splits at the last colon, so "a:b:C" gives "a:b" and "C". Without a colon the second part is
// empty.
std::pair<std::string, std::string> SplitComponentPath(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return {text, {}};
  return {text.substr(0, colon), text.substr(colon + 1)};
}
}  // namespace detail

// The pointer leads into this object's own list, so a copy obtained from Find must be kept while
// it is used.
const ComponentField* ComponentClass::FindField(const std::string& field) const {
  for (const auto& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

// The component must be of this class, as the field functions cast to it without checking.
void ComponentClass::Set(Component& c, const std::string& field, const nlohmann::json& value) const {
  const ComponentField* f = FindField(field);
  if (f == nullptr) throw std::invalid_argument(name + " has no field \"" + field + "\"");
  NoContext ctx;
  f->read(c, value, ctx);
}

std::optional<ComponentClass> ComponentRegistry::Find(const std::string& name) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  if (const ComponentClass* cls = FindLocked(s, name)) return *cls;
  return std::nullopt;
}

bool ComponentRegistry::Contains(const std::string& name) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  return FindLocked(s, name) != nullptr;
}

// A derived type does not match its base here. If one type is registered under several names, the
// first in sorted order is returned.
std::optional<ComponentClass> ComponentRegistry::FindByType(const std::type_info& type) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  for (const auto& [name, cls] : s.classes) {
    if (cls.type != nullptr && *cls.type == type) return cls;
  }
  return std::nullopt;
}

std::vector<std::string> ComponentRegistry::Names() {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  for (const auto& [name, cls] : s.classes) out.push_back(name);
  return out;
}

void ComponentRegistry::AddClass(ComponentClass cls) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  // The key is copied out first because cls is moved away next. Replacing a class also drops its
  // former fields.
  std::string name = cls.name;
  s.classes[name] = std::move(cls);
}

void ComponentRegistry::AddField(const std::string& className, ComponentField field) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.classes.find(className);
  if (it == s.classes.end()) return;
  // A field of the same name is replaced where it stands, so a class can redefine an inherited
  // field without listing it twice.
  for (auto& f : it->second.fields) {
    if (f.name == field.name) {
      f = std::move(field);
      return;
    }
  }
  it->second.fields.push_back(std::move(field));
}

void ComponentRegistry::InheritFields(const std::string& className, const std::type_info& base) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.classes.find(className);
  if (it == s.classes.end()) return;
  for (const auto& [name, cls] : s.classes) {
    if (cls.type == nullptr || *cls.type != base) continue;
    auto& fields = it->second.fields;
    // Base fields go in front: base [a] and own [b] give [a, b]. Call it before adding own fields,
    // since otherwise a shared name would appear twice and FindField would return the base's.
    fields.insert(fields.begin(), cls.fields.begin(), cls.fields.end());
    return;
  }
  throw std::logic_error("ComponentRegistry: register the base class of " + className + " first");
}


// These overloads use the same codecs as scene fields, so a value is accepted or refused alike in
// both.
void ComponentRegistry::Assign(std::string& out, const nlohmann::json& v) { AssignPlain(out, v); }
void ComponentRegistry::Assign(bool& out, const nlohmann::json& v) { AssignPlain(out, v); }
void ComponentRegistry::Assign(int& out, const nlohmann::json& v) { AssignPlain(out, v); }
void ComponentRegistry::Assign(std::int64_t& out, const nlohmann::json& v) { AssignPlain(out, v); }
void ComponentRegistry::Assign(float& out, const nlohmann::json& v) { AssignPlain(out, v); }
void ComponentRegistry::Assign(double& out, const nlohmann::json& v) { AssignPlain(out, v); }

}  // namespace qz::engine
