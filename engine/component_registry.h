// Component classes by name: for AddComponent/GetComponent by name (C++ and scripts), scene files
// and Instantiate.
//
//   ComponentRegistry::Register<ScriptExecutor>("LuaUsage.ScriptExecutor")
//       .Field("_scriptText", &ScriptExecutor::_scriptText);
//
// A name is the class as scripts see it, namespace included ("EventHandleModel.EventCenter");
// lookups also take the bare class name ("EventCenter") when one registered class has it. Field
// kinds: see field_codec.h (scalars, strings, enums, arrays, records, object, component and asset
// references), or a custom setter taking the JSON value with an optional getter giving it back.
// Every field has both directions: scene files read it, Instantiate copies it.
//
// RegisterLookupOnly<T>(name): known by name (GetComponent, component references in scene files)
// but never made by name, for components that the system makes itself (the script host).
//
// Registration happens once at start (the host's RegisterEverything); registering a name again
// replaces it. Registration and lookups take the registry's lock; none is held while a field
// runs.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/field_codec.h"

namespace qz::engine {

struct ComponentField {
  std::string name;
  // Throws std::invalid_argument naming what was expected.
  std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
  std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
};

struct ComponentClass {
  std::string name;
  const std::type_info* type = nullptr;
  // Null for a class registered for lookup only.
  std::function<std::unique_ptr<Component>()> create;
  // Whether a component is of this class (or derives from it).
  std::function<bool(const Component&)> is;
  // The fields of this class and of its registered bases (bases first).
  std::vector<ComponentField> fields;

  const ComponentField* FindField(const std::string& field) const;
  // Sets a field from a JSON value that holds no reference (tests, tools); throws
  // std::invalid_argument for an unknown field or a value of the wrong kind.
  void Set(Component& c, const std::string& field, const nlohmann::json& value) const;
};

class ComponentRegistry {
 public:
  template <class T>
  class Builder {
   public:
    explicit Builder(std::string name) : name_(std::move(name)) {}
    template <class F>
    Builder& Field(const std::string& field, F T::*member) {
      Add(ComponentField{
          field,
          [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
            FieldCodec<F>::Read(static_cast<T&>(c).*member, v, ctx);
          },
          [member](const Component& from, Component& to, const CloneMap& m) {
            FieldCodec<F>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, m);
          }});
      return *this;
    }
    // A field with accessors: `get` gives the value, `set` takes it (any FieldCodec kind).
    template <class V>
    Builder& Property(const std::string& field, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
      Add(ComponentField{
          field,
          [set](Component& c, const nlohmann::json& v, FieldContext& ctx) {
            // Deferred references inside the value land in `value`, which is set again once they
            // are all assigned (deferred steps run in the order queued).
            auto value = std::make_shared<V>();
            FieldCodec<V>::Read(*value, v, ctx);
            set(static_cast<T&>(c), *value);
            Component* target = &c;
            ctx.Defer([target, value, set](const ReferenceResolver&) { set(static_cast<T&>(*target), *value); });
          },
          [get, set](const Component& from, Component& to, const CloneMap& m) {
            V value{};
            FieldCodec<V>::Copy(get(static_cast<const T&>(from)), value, m);
            set(static_cast<T&>(to), std::move(value));
          }});
      return *this;
    }
    // A custom setter from JSON; `get` (the same JSON back) lets clones copy it.
    Builder& Setter(const std::string& field, std::function<void(T&, const nlohmann::json&)> set,
                    std::function<nlohmann::json(const T&)> get = nullptr) {
      Add(ComponentField{field,
                         [set](Component& c, const nlohmann::json& v, FieldContext&) { set(static_cast<T&>(c), v); },
                         [set, get](const Component& from, Component& to, const CloneMap&) {
                           if (get) set(static_cast<T&>(to), get(static_cast<const T&>(from)));
                         }});
      return *this;
    }
    // The fields registered for a base class of T (registered before).
    template <class B>
    Builder& Inherit() {
      static_assert(std::is_base_of_v<B, T>, "Inherit a base class");
      ComponentRegistry::InheritFields(name_, typeid(B));
      return *this;
    }

   private:
    void Add(ComponentField f) { ComponentRegistry::AddField(name_, std::move(f)); }
    std::string name_;
  };

  template <class T>
  static Builder<T> Register(const std::string& className) {
    static_assert(std::is_base_of_v<Component, T>, "a registered class is a Component");
    static_assert(std::is_default_constructible_v<T>, "a registered class has a default constructor");
    ComponentClass cls = Describe<T>(className);
    cls.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    AddClass(std::move(cls));
    return Builder<T>(className);
  }
  template <class T>
  static Builder<T> RegisterLookupOnly(const std::string& className) {
    static_assert(std::is_base_of_v<Component, T>, "a registered class is a Component");
    AddClass(Describe<T>(className));
    return Builder<T>(className);
  }

  // A copy of the class registered under `name` (or, failing that, the one class whose bare name
  // it is).
  static std::optional<ComponentClass> Find(const std::string& name);
  static bool Contains(const std::string& name);
  // The class registered for exactly this C++ type.
  static std::optional<ComponentClass> FindByType(const std::type_info& type);
  // Every registered name, sorted.
  static std::vector<std::string> Names();

  // JSON -> field value; throws std::invalid_argument naming the expected kind.
  static void Assign(std::string& out, const nlohmann::json& v);
  static void Assign(bool& out, const nlohmann::json& v);
  static void Assign(int& out, const nlohmann::json& v);
  static void Assign(std::int64_t& out, const nlohmann::json& v);
  static void Assign(float& out, const nlohmann::json& v);
  static void Assign(double& out, const nlohmann::json& v);

 private:
  template <class T>
  static ComponentClass Describe(const std::string& className) {
    ComponentClass cls;
    cls.name = className;
    cls.type = &typeid(T);
    cls.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return cls;
  }
  static void AddClass(ComponentClass cls);
  static void AddField(const std::string& className, ComponentField field);
  static void InheritFields(const std::string& className, const std::type_info& base);
};

}  // namespace qz::engine
