// Component classes by name: for SceneObject::AddComponentByName and scene files.
//
//   ComponentRegistry::Register<ScriptExecutor>("ScriptExecutor")
//       .Field("_scriptText", &ScriptExecutor::_scriptText);
//
// Field kinds: std::string, bool, int, std::int64_t, float, double, and a custom setter taking the
// JSON value. Registration usually happens once at start (a static initialiser or the host's
// main); registering a name again replaces it. Lookups are main-thread; registration takes the
// registry's lock.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"

namespace qz::engine {

struct ComponentClass {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  // Field name -> setter. A setter throws std::invalid_argument("must be a string", ...) when the
  // JSON value has the wrong kind.
  std::vector<std::pair<std::string, std::function<void(Component&, const nlohmann::json&)>>> fields;
};

class ComponentRegistry {
 public:
  template <class T>
  class Builder {
   public:
    explicit Builder(std::string name) : name_(std::move(name)) {}
    template <class F>
    Builder& Field(const std::string& field, F T::*member) {
      AddSetter(field, [member](Component& c, const nlohmann::json& v) { Assign(static_cast<T&>(c).*member, v); });
      return *this;
    }
    Builder& Setter(const std::string& field, std::function<void(T&, const nlohmann::json&)> set) {
      AddSetter(field, [set = std::move(set)](Component& c, const nlohmann::json& v) { set(static_cast<T&>(c), v); });
      return *this;
    }

   private:
    void AddSetter(const std::string& field, std::function<void(Component&, const nlohmann::json&)> set) {
      ComponentRegistry::AddField(name_, field, std::move(set));
    }
    std::string name_;
  };

  template <class T>
  static Builder<T> Register(const std::string& className) {
    static_assert(std::is_base_of_v<Component, T>, "a registered class is a Component");
    static_assert(std::is_default_constructible_v<T>, "a registered class has a default constructor");
    ComponentClass cls;
    cls.name = className;
    cls.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    AddClass(std::move(cls));
    return Builder<T>(className);
  }

  // A copy of the class registered under `name`.
  static std::optional<ComponentClass> Find(const std::string& name);
  static bool Contains(const std::string& name);

  // JSON -> field value; throws std::invalid_argument naming the expected kind.
  static void Assign(std::string& out, const nlohmann::json& v);
  static void Assign(bool& out, const nlohmann::json& v);
  static void Assign(int& out, const nlohmann::json& v);
  static void Assign(std::int64_t& out, const nlohmann::json& v);
  static void Assign(float& out, const nlohmann::json& v);
  static void Assign(double& out, const nlohmann::json& v);

 private:
  static void AddClass(ComponentClass cls);
  static void AddField(const std::string& className, const std::string& field,
                       std::function<void(Component&, const nlohmann::json&)> set);
};

}  // namespace qz::engine
