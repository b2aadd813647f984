/*
 * Implements the handles through which engine code uses Java objects and classes. Each call is
 * forwarded to AndroidSide::Current(): instance calls pass the reference held by the JavaObject,
 * static calls pass the class name. A reference of 0 marks a released object, and Live turns that
 * state into an exception before a call goes out.
 */
#include "android/java_object.h"

namespace qz::android {

std::shared_ptr<JavaObject> JavaObject::Create(const std::string& className) {
  const JavaRef ref = AndroidSide::Current().NewObject(className);
  return Adopt(ref, className);
}

std::shared_ptr<JavaObject> JavaObject::Adopt(JavaRef ref, std::string className) {
  // The constructor is private, so std::make_shared cannot reach it and the object is built with
  // new here.
  return std::shared_ptr<JavaObject>(new JavaObject(ref, std::move(className)));
}

JavaObject::~JavaObject() { Release(); }

void JavaObject::Release() {
  // Lets the destructor run after an explicit Release without giving the reference back twice.
  if (ref_ == 0) return;
  const JavaRef ref = ref_;
  // Cleared before the call below, so the handle already reads as released while the Android side
  // works.
  ref_ = 0;
  AndroidSide::Current().Release(ref);
}

JavaRef JavaObject::Live(const std::string& method) const {
  if (ref_ == 0) throw JavaException("java.lang.IllegalStateException: " + class_name_ + "." + method + " on a released object");
  return ref_;
}

void JavaObject::Call(const std::string& method, const std::vector<JavaValue>& args) {
  CallTyped(method, args, JavaType::Void);
}

JavaValue JavaObject::CallTyped(const std::string& method, const std::vector<JavaValue>& args, JavaType result) {
  return AndroidSide::Current().CallMethod(Live(method), method, args, result);
}

void JavaObject::CallStatic(const std::string& method, const std::vector<JavaValue>& args) {
  CallStaticTyped(method, args, JavaType::Void);
}

JavaValue JavaObject::CallStaticTyped(const std::string& method, const std::vector<JavaValue>& args, JavaType result) {
  // Called for its check alone; the reference is dropped because static calls go by class name.
  Live(method);
  return AndroidSide::Current().CallStaticMethod(class_name_, method, args, result);
}

JavaClass::JavaClass(std::string className) : class_name_(std::move(className)) {
  // The result is unused: the lookup makes an unknown class fail here instead of at the first
  // call.
  AndroidSide::Current().FindClass(class_name_);
}

std::shared_ptr<JavaObject> JavaClass::GetStaticObject(const std::string& field) const {
  return GetStatic<std::shared_ptr<JavaObject>>(field);
}

void JavaClass::CallStatic(const std::string& method, const std::vector<JavaValue>& args) const {
  CallStaticTyped(method, args, JavaType::Void);
}

JavaValue JavaClass::CallStaticTyped(const std::string& method, const std::vector<JavaValue>& args,
                                     JavaType result) const {
  return AndroidSide::Current().CallStaticMethod(class_name_, method, args, result);
}

}  // namespace qz::android
