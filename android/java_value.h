// JavaValue: one value crossing the bridge to the Android side's Java objects: null, a boolean, a
// 32- or 64-bit integer, a float or double, a string, an int[], String[] or boolean[], or a
// reference to a Java object or to one of our interface proxies.
//
// Argument matching (JavaSignature): an argument fits a parameter of its own type, and also
//   int32 -> long, float, double;  int64 -> float, double;  float -> double (Java's widening);
//   null -> String, the arrays, Object;  a proxy -> Object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qz::android {

class JavaObject;
class JavaProxy;

enum class JavaType { Void, Bool, Int32, Int64, Float, Double, String, Int32Array, StringArray, BoolArray, Object };

// "void", "boolean", "int", "long", "float", "double", "String", "int[]", "String[]",
// "boolean[]", "Object".
const char* JavaTypeName(JavaType type);
// The inverse of JavaTypeName; throws std::invalid_argument for other text.
JavaType ParseJavaType(const std::string& name);

struct JavaNull {
  bool operator==(const JavaNull&) const = default;
};

class JavaValue {
 public:
  using Storage = std::variant<JavaNull, bool, std::int32_t, std::int64_t, float, double, std::string,
                               std::vector<std::int32_t>, std::vector<std::string>, std::vector<bool>,
                               std::shared_ptr<JavaObject>, std::shared_ptr<JavaProxy>>;

  JavaValue() = default;
  JavaValue(JavaNull) {}
  JavaValue(bool v) : v_(v) {}
  JavaValue(std::int32_t v) : v_(v) {}
  JavaValue(std::int64_t v) : v_(v) {}
  JavaValue(float v) : v_(v) {}
  JavaValue(double v) : v_(v) {}
  JavaValue(std::string v) : v_(std::move(v)) {}
  JavaValue(const char* v) : v_(std::string(v)) {}
  JavaValue(std::vector<std::int32_t> v) : v_(std::move(v)) {}
  JavaValue(std::vector<std::string> v) : v_(std::move(v)) {}
  JavaValue(std::vector<bool> v) : v_(std::move(v)) {}
  // A null pointer gives a null value.
  JavaValue(std::shared_ptr<JavaObject> v);
  JavaValue(std::shared_ptr<JavaProxy> v);

  bool isNull() const { return std::holds_alternative<JavaNull>(v_); }
  // The value's own type (Object for null, objects and proxies).
  JavaType type() const;
  const Storage& storage() const { return v_; }

  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(v_);
  }
  // The value as T; throws JavaException when it holds another kind.
  template <class T>
  const T& As() const;

  // For journals and error texts: 1, 2L, 1.5f, "text", [1, 2], null, Object(com.x.Y), Proxy(com.x.Z).
  std::string ToString() const;

  // Whether this value can be passed where `param` is expected (see the top of this file).
  bool FitsParameter(JavaType param) const;
  // The value converted to `param` (after FitsParameter said yes): an int32 passed as long
  // becomes an int64, and so on.
  JavaValue ConvertedTo(JavaType param) const;

  friend bool operator==(const JavaValue& a, const JavaValue& b) { return a.v_ == b.v_; }

 private:
  Storage v_;
};

// "(String, int)" for error texts.
std::string DescribeArguments(const std::vector<JavaValue>& args);

}  // namespace qz::android

#include "android/java_exception.h"

namespace qz::android {
template <class T>
const T& JavaValue::As() const {
  if (const T* p = std::get_if<T>(&v_)) return *p;
  throw JavaException("java.lang.ClassCastException: " + ToString() + " is not the expected type");
}
}  // namespace qz::android
