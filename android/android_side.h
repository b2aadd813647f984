// AndroidSide: what the Java bridge needs of the Android side. Object references are numbered;
// a number is never reused, so releasing a reference twice or after a reset is harmless.
//
// Errors are JavaException: "java.lang.ClassNotFoundException: <class>",
// "java.lang.NoSuchMethodError: <class>.<method>(<arguments>) -> <result>",
// "java.lang.NoSuchFieldError: <class>.<field>", or what a Java method threw.
//
// The only backend is the fake (fake_android_side.h); Current() gives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "android/java_value.h"

namespace qz::android {

using JavaRef = std::uint64_t;

class AndroidSide {
 public:
  virtual ~AndroidSide() = default;

  static AndroidSide& Current();

  // Throws when the class does not exist.
  virtual void FindClass(const std::string& className) = 0;
  // A new object made with the class's constructor without arguments; its reference.
  virtual JavaRef NewObject(const std::string& className) = 0;
  // A static field of the given type (Object fields give a fresh reference or null).
  virtual JavaValue GetStaticField(const std::string& className, const std::string& field, JavaType type) = 0;
  // An instance method of the referenced object; `result` Void for none.
  virtual JavaValue CallMethod(JavaRef object, const std::string& method, const std::vector<JavaValue>& args,
                               JavaType result) = 0;
  virtual JavaValue CallStaticMethod(const std::string& className, const std::string& method,
                                     const std::vector<JavaValue>& args, JavaType result) = 0;
  // Drops a reference (an unknown one is ignored).
  virtual void Release(JavaRef object) = 0;
  // The class of a live reference ("" when unknown).
  virtual std::string ClassOf(JavaRef object) = 0;
};

}  // namespace qz::android
