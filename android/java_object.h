// JavaObject and JavaClass: the engine's handles on the Android side's Java objects and classes.
//
//   JavaClass player("com.x.Player");                       // throws when the class is unknown
//   std::shared_ptr<JavaObject> act = player.GetStaticObject("currentActivity");   // null when null
//   bool ok = act->Call<bool>("CopyString", {JavaValue("text")});
//   act->Call("InstallAPK", {JavaValue("url")});
//
// Typed results: bool, std::int32_t, std::int64_t, float, double, std::string, the three array
// kinds, std::shared_ptr<JavaObject> and JavaValue (any kind, given its JavaType). A Java null
// read as a string or array gives an empty value; read as JavaValue it stays null.
//
// A JavaObject owns one reference and releases it when destroyed or on Release(); after Release,
// calls throw JavaException. Main thread, like the engine's scripts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "android/android_side.h"
#include "android/java_value.h"

namespace qz::android {

template <class T>
struct JavaResult;

class JavaObject : public std::enable_shared_from_this<JavaObject> {
 public:
  // A new object of the class, made with its constructor without arguments.
  static std::shared_ptr<JavaObject> Create(const std::string& className);
  // Takes over a reference the Android side handed out.
  static std::shared_ptr<JavaObject> Adopt(JavaRef ref, std::string className);

  ~JavaObject();
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  const std::string& className() const { return class_name_; }
  JavaRef ref() const { return ref_; }
  bool released() const { return ref_ == 0; }

  void Call(const std::string& method, const std::vector<JavaValue>& args = {});
  template <class T>
  T Call(const std::string& method, const std::vector<JavaValue>& args = {}) {
    return JavaResult<T>::From(CallTyped(method, args, JavaResult<T>::kType));
  }
  JavaValue CallTyped(const std::string& method, const std::vector<JavaValue>& args, JavaType result);

  // Static methods of the object's class.
  void CallStatic(const std::string& method, const std::vector<JavaValue>& args = {});
  template <class T>
  T CallStatic(const std::string& method, const std::vector<JavaValue>& args = {}) {
    return JavaResult<T>::From(CallStaticTyped(method, args, JavaResult<T>::kType));
  }
  JavaValue CallStaticTyped(const std::string& method, const std::vector<JavaValue>& args, JavaType result);

  // Drops the reference now (again: nothing).
  void Release();

 private:
  JavaObject(JavaRef ref, std::string className) : ref_(ref), class_name_(std::move(className)) {}
  JavaRef Live(const std::string& method) const;
  JavaRef ref_;
  std::string class_name_;
};

class JavaClass {
 public:
  explicit JavaClass(std::string className);
  const std::string& className() const { return class_name_; }

  std::shared_ptr<JavaObject> GetStaticObject(const std::string& field) const;
  template <class T>
  T GetStatic(const std::string& field) const {
    return JavaResult<T>::From(AndroidSide::Current().GetStaticField(class_name_, field, JavaResult<T>::kType));
  }

  void CallStatic(const std::string& method, const std::vector<JavaValue>& args = {}) const;
  template <class T>
  T CallStatic(const std::string& method, const std::vector<JavaValue>& args = {}) const {
    return JavaResult<T>::From(CallStaticTyped(method, args, JavaResult<T>::kType));
  }
  JavaValue CallStaticTyped(const std::string& method, const std::vector<JavaValue>& args, JavaType result) const;

 private:
  std::string class_name_;
};

// ---- typed results ----

template <class T, JavaType K>
struct PlainResult {
  static constexpr JavaType kType = K;
  static T From(const JavaValue& v) { return v.isNull() ? T{} : v.As<T>(); }
};
template <>
struct JavaResult<bool> : PlainResult<bool, JavaType::Bool> {};
template <>
struct JavaResult<std::int32_t> : PlainResult<std::int32_t, JavaType::Int32> {};
template <>
struct JavaResult<std::int64_t> : PlainResult<std::int64_t, JavaType::Int64> {};
template <>
struct JavaResult<float> : PlainResult<float, JavaType::Float> {};
template <>
struct JavaResult<double> : PlainResult<double, JavaType::Double> {};
template <>
struct JavaResult<std::string> : PlainResult<std::string, JavaType::String> {};
template <>
struct JavaResult<std::vector<std::int32_t>> : PlainResult<std::vector<std::int32_t>, JavaType::Int32Array> {};
template <>
struct JavaResult<std::vector<std::string>> : PlainResult<std::vector<std::string>, JavaType::StringArray> {};
template <>
struct JavaResult<std::vector<bool>> : PlainResult<std::vector<bool>, JavaType::BoolArray> {};
template <>
struct JavaResult<std::shared_ptr<JavaObject>> : PlainResult<std::shared_ptr<JavaObject>, JavaType::Object> {};

}  // namespace qz::android
