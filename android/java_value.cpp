/*
 * Gives JavaValue its type names, its text form and Java's widening rules. A value's type is
 * derived from which variant alternative it holds, so the order of Storage, the order of JavaType
 * and the name table have to change together. To pass an argument, FitsParameter is asked first
 * and ConvertedTo then relies on its yes.
 */
#include "android/java_value.h"

#include <sstream>
#include <stdexcept>

#include "android/java_object.h"
#include "android/java_proxy.h"

namespace qz::android {

namespace {
// Indexed by the numeric value of JavaType, so the entries must stay in the enum's order.
constexpr const char* kNames[] = {"void",   "boolean", "int",   "long",     "float",    "double",
                                  "String", "int[]",   "String[]", "boolean[]", "Object"};

// The types that accept a Java null; the primitives and void do not.
bool IsReferenceType(JavaType t) {
  return t == JavaType::String || t == JavaType::Int32Array || t == JavaType::StringArray ||
         t == JavaType::BoolArray || t == JavaType::Object;
}

template <class V>
std::string Join(const std::vector<V>& v) {
  std::ostringstream out;
  out << '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) out << ", ";
    // Strings get quotes but no escaping, so ["a", "b"] is meant for reading, not for parsing
    // back.
    if constexpr (std::is_same_v<V, std::string>) {
      out << '"' << v[i] << '"';
    } else if constexpr (std::is_same_v<V, bool>) {
      out << (v[i] ? "true" : "false");
    } else {
      out << v[i];
    }
  }
  out << ']';
  return out.str();
}
}  // namespace

const char* JavaTypeName(JavaType type) { return kNames[static_cast<int>(type)]; }

JavaType ParseJavaType(const std::string& name) {
  // Object must remain the last enumerator, since it bounds the search; a type added after it
  // would not be found.
  for (int i = 0; i <= static_cast<int>(JavaType::Object); ++i) {
    if (name == kNames[i]) return static_cast<JavaType>(i);
  }
  throw std::invalid_argument("unknown Java type \"" + name + "\"");
}

JavaValue::JavaValue(std::shared_ptr<JavaObject> v) {
  // An empty pointer leaves v_ at JavaNull, which lets isNull() cover it and lets ToString
  // dereference stored pointers unchecked.
  if (v) v_ = std::move(v);
}
JavaValue::JavaValue(std::shared_ptr<JavaProxy> v) {
  if (v) v_ = std::move(v);
}

JavaType JavaValue::type() const {
  // The cases are positions in Storage. Null (0), objects (10) and proxies (11) share the default.
  switch (v_.index()) {
    case 1: return JavaType::Bool;
    case 2: return JavaType::Int32;
    case 3: return JavaType::Int64;
    case 4: return JavaType::Float;
    case 5: return JavaType::Double;
    case 6: return JavaType::String;
    case 7: return JavaType::Int32Array;
    case 8: return JavaType::StringArray;
    case 9: return JavaType::BoolArray;
    default: return JavaType::Object;
  }
}

std::string JavaValue::ToString() const {
  struct Visit {
    std::string operator()(JavaNull) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
    std::string operator()(float f) const {
      std::ostringstream o;
      o << f << 'f';
      return o.str();
    }
    std::string operator()(double d) const {
      std::ostringstream o;
      // Default stream formatting keeps six significant digits and drops a trailing .0, so 2.0
      // prints as 2.
      o << d;
      return o.str();
    }
    std::string operator()(const std::string& s) const { return '"' + s + '"'; }
    std::string operator()(const std::vector<std::int32_t>& v) const { return Join(v); }
    std::string operator()(const std::vector<std::string>& v) const { return Join(v); }
    std::string operator()(const std::vector<bool>& v) const { return Join(v); }
    std::string operator()(const std::shared_ptr<JavaObject>& o) const { return "Object(" + o->className() + ")"; }
    std::string operator()(const std::shared_ptr<JavaProxy>& p) const { return "Proxy(" + p->interfaceName() + ")"; }
  };
  return std::visit(Visit{}, v_);
}

bool JavaValue::FitsParameter(JavaType param) const {
  // Must come before type(), which reports Object for null and would refuse it for a String
  // parameter.
  if (isNull()) return IsReferenceType(param);
  const JavaType own = type();
  if (own == param) return true;
  // Widening goes one way: an int32 fits a long, but an int64 does not fit an int.
  switch (own) {
    case JavaType::Int32: return param == JavaType::Int64 || param == JavaType::Float || param == JavaType::Double;
    case JavaType::Int64: return param == JavaType::Float || param == JavaType::Double;
    case JavaType::Float: return param == JavaType::Double;
    default: return false;
  }
}

JavaValue JavaValue::ConvertedTo(JavaType param) const {
  if (isNull() || type() == param) return *this;
  // Reads the numeric kinds that can widen; after the two integer tests a float is what remains. A
  // large integer may lose precision on the way to float: 16777217 becomes 16777216.
  auto number = [this]() -> double {
    if (auto* i = std::get_if<std::int32_t>(&v_)) return *i;
    if (auto* l = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*l);
    return std::get<float>(v_);
  };
  switch (param) {
    // Int32 is the one other type that fits a long, so std::get cannot throw once FitsParameter
    // has agreed.
    case JavaType::Int64: return JavaValue(static_cast<std::int64_t>(std::get<std::int32_t>(v_)));
    case JavaType::Float: return JavaValue(static_cast<float>(number()));
    case JavaType::Double: return JavaValue(number());
    default: return *this;
  }
}

std::string DescribeArguments(const std::vector<JavaValue>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ", ";
    out += args[i].isNull() ? "null" : JavaTypeName(args[i].type());
  }
  return out + ")";
}

}  // namespace qz::android
