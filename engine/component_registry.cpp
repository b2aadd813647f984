#include "engine/component_registry.h"

#include <limits>
#include <map>

namespace qz::engine {
namespace {

struct RegistryState {
  std::mutex mutex;  // guards classes
  std::map<std::string, ComponentClass, std::less<>> classes;
};

RegistryState& S() {
  static RegistryState state;
  return state;
}

}  // namespace

std::optional<ComponentClass> ComponentRegistry::Find(const std::string& name) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.classes.find(name);
  if (it == s.classes.end()) return std::nullopt;
  return it->second;
}

bool ComponentRegistry::Contains(const std::string& name) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  return s.classes.count(name) != 0;
}

void ComponentRegistry::AddClass(ComponentClass cls) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  std::string name = cls.name;
  s.classes[name] = std::move(cls);
}

void ComponentRegistry::AddField(const std::string& className, const std::string& field,
                                 std::function<void(Component&, const nlohmann::json&)> set) {
  RegistryState& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.classes.find(className);
  if (it == s.classes.end()) return;
  for (auto& [name, setter] : it->second.fields) {
    if (name == field) {
      setter = std::move(set);
      return;
    }
  }
  it->second.fields.emplace_back(field, std::move(set));
}

void ComponentRegistry::Assign(std::string& out, const nlohmann::json& v) {
  if (!v.is_string()) throw std::invalid_argument("must be a string");
  out = v.get<std::string>();
}

void ComponentRegistry::Assign(bool& out, const nlohmann::json& v) {
  if (!v.is_boolean()) throw std::invalid_argument("must be a boolean");
  out = v.get<bool>();
}

void ComponentRegistry::Assign(std::int64_t& out, const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw std::invalid_argument("is out of range");
    }
    out = static_cast<std::int64_t>(v.get<std::uint64_t>());
    return;
  }
  if (!v.is_number_integer()) throw std::invalid_argument("must be an integer");
  out = v.get<std::int64_t>();
}

void ComponentRegistry::Assign(int& out, const nlohmann::json& v) {
  std::int64_t wide = 0;
  Assign(wide, v);
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
    throw std::invalid_argument("is out of range");
  }
  out = static_cast<int>(wide);
}

void ComponentRegistry::Assign(float& out, const nlohmann::json& v) {
  if (!v.is_number()) throw std::invalid_argument("must be a number");
  out = v.get<float>();
}

void ComponentRegistry::Assign(double& out, const nlohmann::json& v) {
  if (!v.is_number()) throw std::invalid_argument("must be a number");
  out = v.get<double>();
}

}  // namespace qz::engine
