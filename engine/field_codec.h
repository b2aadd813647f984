// Field values of registered components: read from scene JSON, copied into clones.
//
// FieldCodec<T> knows one field type:
//   Read(out, json, context)   sets `out` from a scene file's value; throws std::invalid_argument
//                              saying what was expected ("must be a string"). A reference to an
//                              object or component is checked against the file at once and
//                              assigned later (FieldContext::Defer), once every object exists.
//   Copy(from, to, clones)     copies a value into a clone; a reference to an object or component
//                              inside the cloned subtree becomes the clone's, any other stays.
// Kinds: strings, bool, integers (range-checked), float, double, enums (by name or number; see
// Enums), std::optional<T> (null = empty), std::vector<T> (a JSON array), records (Records: a JSON
// object by field name, or an array in field order), Handle<SceneObject> ("path/to/object"),
// Handle<C> of a component class ("path/to/object:TypeName", or just the path for the first C
// there), and std::shared_ptr<A> of an asset class with a loader (AssetLoaders: its path under
// Resources/). null clears a reference.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace qz::engine {

class SceneObject;

// Finds the targets of references once every object of a file exists.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  virtual ObjectHandle Object(const std::string& path) const = 0;
  // The first live component on the object at `path` of the registered class `typeName` (any
  // class when empty) that `is` accepts.
  virtual Handle<Component> ComponentOn(const std::string& path, const std::string& typeName,
                                        const std::function<bool(const Component&)>& is) const = 0;
};

// What a field reader may ask of the file being read.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Throws std::invalid_argument when nothing of the file (or the live scene) answers `path`.
  virtual void CheckObject(const std::string& path) const = 0;
  // Throws std::invalid_argument unless the object at `path` has a component of the registered
  // class `typeName` (any class when empty) that `is` (the field's class) accepts.
  virtual void CheckComponent(const std::string& path, const std::string& typeName,
                              const std::function<bool(const Component&)>& is) const = 0;
  // Runs `assign` once every object of the file exists, before any component wakes.
  virtual void Defer(std::function<void(const ReferenceResolver&)> assign) = 0;
};

// The originals of a cloned subtree and their clones, by object identity.
class CloneMap {
 public:
  void Add(const Handle<Object>& original, const Handle<Object>& clone) { map_[original.Identity()] = clone; }
  // The clone of `h` when it lies inside the cloned subtree, else `h` itself.
  template <class T>
  Handle<T> Map(const Handle<T>& h) const {
    auto it = map_.find(h.Identity());
    if (it == map_.end()) return h;
    return it->second.template As<T>();
  }

 private:
  std::unordered_map<const void*, Handle<Object>> map_;
};

// Enum names for scene files: Enums::Register<E>({{"None", E::None}, ...}).
class Enums {
 public:
  template <class E>
  static void Register(std::vector<std::pair<std::string, E>> values) {
    Table<E>() = std::move(values);
  }
  template <class E>
  static std::vector<std::pair<std::string, E>>& Table() {
    static std::vector<std::pair<std::string, E>> table;
    return table;
  }
};

// Record (plain struct) fields for scene files and clones:
//   Records::Register<Vector3>().Field("x", &Vector3::x).Field("y", &Vector3::y)...
template <class R>
struct RecordField {
  std::string name;
  std::function<void(R&, const nlohmann::json&, FieldContext&)> read;
  std::function<void(const R&, R&, const CloneMap&)> copy;
};

template <class T, class = void>
struct FieldCodec;

class Records {
 public:
  template <class R>
  class Builder {
   public:
    template <class F>
    Builder& Field(std::string name, F R::*member) {
      Fields<R>().push_back(RecordField<R>{
          std::move(name),
          [member](R& r, const nlohmann::json& v, FieldContext& ctx) { FieldCodec<F>::Read(r.*member, v, ctx); },
          [member](const R& from, R& to, const CloneMap& m) { FieldCodec<F>::Copy(from.*member, to.*member, m); }});
      return *this;
    }
  };
  // Registering again replaces the field list.
  template <class R>
  static Builder<R> Register() {
    Fields<R>().clear();
    Known<R>() = true;
    return Builder<R>();
  }
  template <class R>
  static std::vector<RecordField<R>>& Fields() {
    static std::vector<RecordField<R>> fields;
    return fields;
  }
  template <class R>
  static bool& Known() {
    static bool known = false;
    return known;
  }
};

// Asset loaders by type: AssetLoaders::Register<Texture2D>("Texture2D", load). `load(path)` gives
// the asset at that path under Resources/, or null when there is none.
class AssetLoaders {
 public:
  template <class A>
  using Loader = std::function<std::shared_ptr<A>(const std::string& path)>;
  template <class A>
  static void Register(std::string typeName, Loader<A> load) {
    Slot<A>() = Entry<A>{std::move(typeName), std::move(load)};
  }
  template <class A>
  static std::shared_ptr<A> Load(const std::string& path) {
    auto& e = Slot<A>();
    if (!e.load) throw std::invalid_argument("has an asset type that no loader knows");
    return e.load(path);
  }
  template <class A>
  static const std::string& TypeName() {
    return Slot<A>().typeName;
  }

 private:
  template <class A>
  struct Entry {
    std::string typeName;
    Loader<A> load;
  };
  template <class A>
  static Entry<A>& Slot() {
    static Entry<A> entry;
    return entry;
  }
};

namespace detail {
// "a/b:Type" -> ("a/b", "Type"); no colon -> (text, "").
std::pair<std::string, std::string> SplitComponentPath(const std::string& text);
template <class T>
inline constexpr bool kIsHandle = false;
template <class T>
inline constexpr bool kIsHandle<Handle<T>> = true;
template <class T>
inline constexpr bool kIsShared = false;
template <class T>
inline constexpr bool kIsShared<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;
template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
}  // namespace detail

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const nlohmann::json& v, FieldContext&) {
    if (!v.is_string()) throw std::invalid_argument("must be a string");
    out = v.get<std::string>();
  }
  static void Copy(const std::string& from, std::string& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const nlohmann::json& v, FieldContext&) {
    if (!v.is_boolean()) throw std::invalid_argument("must be a boolean");
    out = v.get<bool>();
  }
  static void Copy(bool from, bool& to, const CloneMap&) { to = from; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const nlohmann::json& v, FieldContext&) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw std::invalid_argument("is out of range");
      out = static_cast<T>(u);
      return;
    }
    if (!v.is_number_integer()) throw std::invalid_argument("must be an integer");
    const auto s = v.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          s > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        throw std::invalid_argument("is out of range");
      }
    } else {
      if (s < 0) throw std::invalid_argument("is out of range");
    }
    out = static_cast<T>(s);
  }
  static void Copy(T from, T& to, const CloneMap&) { to = from; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& out, const nlohmann::json& v, FieldContext&) {
    if (!v.is_number()) throw std::invalid_argument("must be a number");
    out = v.get<T>();
  }
  static void Copy(T from, T& to, const CloneMap&) { to = from; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const nlohmann::json& v, FieldContext&) {
    const auto& table = Enums::Table<E>();
    if (v.is_string()) {
      for (const auto& [name, value] : table) {
        if (name == v.get_ref<const std::string&>()) {
          out = value;
          return;
        }
      }
    } else if (v.is_number_integer()) {
      const auto n = v.get<std::int64_t>();
      if (table.empty()) {
        out = static_cast<E>(n);
        return;
      }
      for (const auto& [name, value] : table) {
        if (static_cast<std::int64_t>(value) == n) {
          out = value;
          return;
        }
      }
    }
    std::string names;
    for (const auto& [name, value] : table) names += (names.empty() ? "" : ", ") + name;
    throw std::invalid_argument(table.empty() ? "must be an integer" : "must be one of " + names);
  }
  static void Copy(E from, E& to, const CloneMap&) { to = from; }
};

template <class T>
struct FieldCodec<std::optional<T>> {
  static void Read(std::optional<T>& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    T value{};
    FieldCodec<T>::Read(value, v, ctx);
    out = std::move(value);
  }
  static void Copy(const std::optional<T>& from, std::optional<T>& to, const CloneMap& m) {
    if (!from) {
      to.reset();
      return;
    }
    T value{};
    FieldCodec<T>::Copy(*from, value, m);
    to = std::move(value);
  }
};

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
  static void Read(std::vector<T, A>& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_array()) throw std::invalid_argument("must be an array");
    // Sized first: deferred references keep pointing at their element.
    out.clear();
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      try {
        FieldCodec<T>::Read(out[i], v[i], ctx);
      } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("[" + std::to_string(i) + "] " + e.what());
      }
    }
  }
  static void Copy(const std::vector<T, A>& from, std::vector<T, A>& to, const CloneMap& m) {
    to.clear();
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], m);
  }
};

namespace detail {
// The template at `path` (object_templates.h); throws std::invalid_argument when there is none.
ObjectHandle LoadTemplateForField(const std::string& path);
}  // namespace detail

template <>
struct FieldCodec<ObjectHandle> {
  static void Read(ObjectHandle& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) {
      out.Reset();
      return;
    }
    if (v.is_object() && v.size() == 1 && v.contains("template") && v["template"].is_string()) {
      out = detail::LoadTemplateForField(v["template"].get<std::string>());
      return;
    }
    if (!v.is_string()) throw std::invalid_argument("must be an object path (a string), {\"template\": path} or null");
    const std::string path = v.get<std::string>();
    ctx.CheckObject(path);
    ObjectHandle* slot = &out;
    ctx.Defer([slot, path](const ReferenceResolver& r) { *slot = r.Object(path); });
  }
  static void Copy(const ObjectHandle& from, ObjectHandle& to, const CloneMap& m) { to = m.Map(from); }
};

template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void Read(Handle<C>& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) {
      out.Reset();
      return;
    }
    if (!v.is_string()) throw std::invalid_argument("must be a component path (\"path:TypeName\") or null");
    auto [path, type] = detail::SplitComponentPath(v.get<std::string>());
    const auto isC = [](const Component& c) {
      if constexpr (std::is_same_v<C, Component>) {
        return true;
      } else {
        return dynamic_cast<const C*>(&c) != nullptr;
      }
    };
    ctx.CheckComponent(path, type, isC);
    Handle<C>* slot = &out;
    ctx.Defer([slot, path = path, type = type, isC](const ReferenceResolver& r) {
      *slot = r.ComponentOn(path, type, isC).template As<C>();
    });
  }
  static void Copy(const Handle<C>& from, Handle<C>& to, const CloneMap& m) { to = m.Map(from); }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static void Read(std::shared_ptr<A>& out, const nlohmann::json& v, FieldContext&) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) throw std::invalid_argument("must be an asset path under Resources/ (a string) or null");
    const std::string path = v.get<std::string>();
    out = AssetLoaders::Load<A>(path);
    if (!out) {
      const std::string& type = AssetLoaders::TypeName<A>();
      throw std::invalid_argument("no " + (type.empty() ? std::string("asset") : type) + " at \"" + path + "\" under Resources/");
    }
  }
  static void Copy(const std::shared_ptr<A>& from, std::shared_ptr<A>& to, const CloneMap&) { to = from; }
};

// Any other class type is a record (Records::Register<R>()).
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && !std::is_same_v<R, std::string> && !detail::kIsHandle<R> &&
                                      !detail::kIsShared<R> && !detail::kIsVector<R> && !detail::kIsOptional<R>>> {
  static void Read(R& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!Records::Known<R>()) throw std::invalid_argument("has a record type that was never registered");
    const auto& fields = Records::Fields<R>();
    if (v.is_array()) {
      if (v.size() > fields.size()) {
        throw std::invalid_argument("must be an array of at most " + std::to_string(fields.size()) + " values");
      }
      for (std::size_t i = 0; i < v.size(); ++i) ReadOne(fields[i], out, v[i], ctx);
      return;
    }
    if (!v.is_object()) throw std::invalid_argument("must be an object or an array of its values");
    for (const auto& [key, value] : v.items()) {
      const RecordField<R>* f = nullptr;
      for (const auto& candidate : fields) {
        if (candidate.name == key) f = &candidate;
      }
      if (f == nullptr) throw std::invalid_argument("has no member \"" + key + "\"");
      ReadOne(*f, out, value, ctx);
    }
  }
  // The whole value first; then the registered members again, so references among them are
  // remapped.
  static void Copy(const R& from, R& to, const CloneMap& m) {
    if constexpr (std::is_copy_assignable_v<R>) to = from;
    if (!Records::Known<R>()) return;
    for (const auto& f : Records::Fields<R>()) f.copy(from, to, m);
  }

 private:
  static void ReadOne(const RecordField<R>& f, R& out, const nlohmann::json& v, FieldContext& ctx) {
    try {
      f.read(out, v, ctx);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("." + f.name + " " + e.what());
    }
  }
};

}  // namespace qz::engine
