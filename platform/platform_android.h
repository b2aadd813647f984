// LuaUsage.PlatformAndroid: the bridge on the Android side's Java objects. Objects are cached by
// class name; a dotted full method name picks the object and the method:
//   "M"          -> method M of the player activity
//   "a.M"        -> the same (a one-word class part is ignored)
//   "com.x.Y.M"  -> method M of the cached object of class com.x.Y (made with its constructor
//                   without arguments on first use, reused until Destroy)
// The player activity is the static field "currentActivity" of the player class
// (MainActivityName). When the object is null the call logs "... java object is nil" and does
// nothing (or returns 0, false or null). Errors of the Android side (unknown class or method,
// wrong signature, an exception of the method) reach the caller.
//
// Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "android/java_object.h"
#include "android/java_value.h"
#include "platform/base_platform_bridge.h"

namespace LuaUsage {

class PlatformAndroid : public BasePlatformBridge {
 public:
  using JavaValue = qz::android::JavaValue;
  using JavaObject = qz::android::JavaObject;
  using Args = std::vector<JavaValue>;

  // The engine's Android player class.
  static std::string MainActivityName();

  PlatformAndroid() = default;
  ~PlatformAndroid() override;

  bool Init() override;
  void Destroy() override;
  void InstallApp(const std::string& bundleIdentify) override;
  bool LanuchApp(const std::string& bundleIdentify, const std::string& activtyName) override;
  bool SetClipboardText(const std::string& txt) override;
  bool IsInstallApp(const std::string& bundleIdentify) override;

  // The player activity after Init (null before, and after Destroy).
  const std::shared_ptr<JavaObject>& MainAndroidObject() const { return main_android_object_; }

  void Call(const std::string& fullMethodName, const Args& args);
  void CallStatic(const std::string& fullMethodName, const Args& args);

  std::int32_t ReturnCallInt(const std::string& fullMethodName, const Args& args);
  std::int32_t ReturnCallStaticInt(const std::string& fullMethodName, const Args& args);
  std::optional<std::vector<std::int32_t>> ReturnCallIntArray(const std::string& fullMethodName, const Args& args);
  std::optional<std::vector<std::int32_t>> ReturnCallStaticIntArray(const std::string& fullMethodName,
                                                                    const Args& args);
  std::optional<std::string> ReturnCallString(const std::string& fullMethodName, const Args& args);
  std::optional<std::string> ReturnCallStaticString(const std::string& fullMethodName, const Args& args);
  std::optional<std::vector<std::string>> ReturnCallStringArray(const std::string& fullMethodName, const Args& args);
  std::optional<std::vector<std::string>> ReturnCallStaticStringArray(const std::string& fullMethodName,
                                                                      const Args& args);
  bool ReturnCallBool(const std::string& fullMethodName, const Args& args);
  bool ReturnCallStaticBool(const std::string& fullMethodName, const Args& args);
  std::optional<std::vector<bool>> ReturnCallBoolArray(const std::string& fullMethodName, const Args& args);
  std::optional<std::vector<bool>> ReturnCallStaticBoolArray(const std::string& fullMethodName, const Args& args);

  // (class name, method name) of a full method name, by the rule above.
  static std::pair<std::string, std::string> SplitFullMethodName(const std::string& fullMethodName);
  // The cached object of a class (made on first use; a null result is not cached).
  std::shared_ptr<JavaObject> GetAndroidObject(const std::string& className);

 protected:
  void OnSendMessage(const std::string& /*cmd*/) override {}

 private:
  // The call's result (null when the object is null, after the warning).
  JavaValue CallReturn(const std::string& fullMethodName, const Args& args, qz::android::JavaType type,
                       bool isStatic);
  void ReleaseCache();

  std::optional<std::map<std::string, std::shared_ptr<JavaObject>>> mAndroidObject;
  std::shared_ptr<JavaObject> main_android_object_;
};

}  // namespace LuaUsage
