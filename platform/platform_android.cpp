#include "platform/platform_android.h"

#include "android/android_player.h"
#include "engine/log.h"

namespace LuaUsage {

using qz::android::JavaClass;
using qz::android::JavaType;
using qz::engine::Log;

namespace {
template <class T>
std::optional<T> Optional(const qz::android::JavaValue& v) {
  if (v.isNull()) return std::nullopt;
  return v.As<T>();
}
}  // namespace

std::string PlatformAndroid::MainActivityName() { return qz::android::AndroidPlayer::ClassName(); }

PlatformAndroid::~PlatformAndroid() { ReleaseCache(); }

void PlatformAndroid::ReleaseCache() {
  if (!mAndroidObject) return;
  for (auto& [name, object] : *mAndroidObject) {
    if (object) object->Release();
  }
  mAndroidObject->clear();
}

std::shared_ptr<PlatformAndroid::JavaObject> PlatformAndroid::GetAndroidObject(const std::string& className) {
  if (!mAndroidObject) mAndroidObject.emplace();
  if (auto it = mAndroidObject->find(className); it != mAndroidObject->end()) return it->second;
  std::shared_ptr<JavaObject> object;
  if (className == MainActivityName()) {
    object = JavaClass(className).GetStaticObject("currentActivity");
  } else {
    object = JavaObject::Create(className);
  }
  if (object) (*mAndroidObject)[className] = object;
  return object;
}

std::pair<std::string, std::string> PlatformAndroid::SplitFullMethodName(const std::string& fullMethodName) {
  const std::size_t dot = fullMethodName.rfind('.');
  if (dot == std::string::npos) return {MainActivityName(), fullMethodName};
  std::string cls = fullMethodName.substr(0, dot);
  std::string method = fullMethodName.substr(dot + 1);
  if (cls.find('.') == std::string::npos) cls = MainActivityName();
  return {std::move(cls), std::move(method)};
}

bool PlatformAndroid::Init() {
  ReleaseCache();
  mAndroidObject.emplace();
  main_android_object_ = GetAndroidObject(MainActivityName());
  return main_android_object_ != nullptr;
}

void PlatformAndroid::Destroy() {
  if (!mAndroidObject) return;
  ReleaseCache();
  main_android_object_.reset();
}

void PlatformAndroid::Call(const std::string& fullMethodName, const Args& args) {
  auto [cls, method] = SplitFullMethodName(fullMethodName);
  auto object = GetAndroidObject(cls);
  if (!object) {
    Log::Warning("none return Call:" + fullMethodName + ", java object is nil");
    return;
  }
  object->Call(method, args);
}

void PlatformAndroid::CallStatic(const std::string& fullMethodName, const Args& args) {
  auto [cls, method] = SplitFullMethodName(fullMethodName);
  auto object = GetAndroidObject(cls);
  if (!object) {
    Log::Warning("none return CallStatic:" + fullMethodName + ", java object is nil");
    return;
  }
  object->CallStatic(method, args);
}

PlatformAndroid::JavaValue PlatformAndroid::CallReturn(const std::string& fullMethodName, const Args& args,
                                                       JavaType type, bool isStatic) {
  auto [cls, method] = SplitFullMethodName(fullMethodName);
  auto object = GetAndroidObject(cls);
  if (!object) {
    Log::Warning(std::string(isStatic ? "CallStatic:" : "Call:") + fullMethodName + ", java object is nil");
    return JavaValue();
  }
  return isStatic ? object->CallStaticTyped(method, args, type) : object->CallTyped(method, args, type);
}

void PlatformAndroid::InstallApp(const std::string& bundleIdentify) { Call("InstallAPK", {JavaValue(bundleIdentify)}); }

bool PlatformAndroid::LanuchApp(const std::string& bundleIdentify, const std::string& activtyName) {
  return ReturnCallBool("LanuchApp", {JavaValue(bundleIdentify), JavaValue(activtyName)});
}

bool PlatformAndroid::SetClipboardText(const std::string& txt) { return ReturnCallBool("CopyString", {JavaValue(txt)}); }

bool PlatformAndroid::IsInstallApp(const std::string& bundleIdentify) {
  return ReturnCallBool("IsInstall", {JavaValue(bundleIdentify)});
}

std::int32_t PlatformAndroid::ReturnCallInt(const std::string& n, const Args& a) {
  auto v = CallReturn(n, a, JavaType::Int32, false);
  return v.isNull() ? 0 : v.As<std::int32_t>();
}
std::int32_t PlatformAndroid::ReturnCallStaticInt(const std::string& n, const Args& a) {
  auto v = CallReturn(n, a, JavaType::Int32, true);
  return v.isNull() ? 0 : v.As<std::int32_t>();
}
std::optional<std::vector<std::int32_t>> PlatformAndroid::ReturnCallIntArray(const std::string& n, const Args& a) {
  return Optional<std::vector<std::int32_t>>(CallReturn(n, a, JavaType::Int32Array, false));
}
std::optional<std::vector<std::int32_t>> PlatformAndroid::ReturnCallStaticIntArray(const std::string& n,
                                                                                  const Args& a) {
  return Optional<std::vector<std::int32_t>>(CallReturn(n, a, JavaType::Int32Array, true));
}
std::optional<std::string> PlatformAndroid::ReturnCallString(const std::string& n, const Args& a) {
  return Optional<std::string>(CallReturn(n, a, JavaType::String, false));
}
std::optional<std::string> PlatformAndroid::ReturnCallStaticString(const std::string& n, const Args& a) {
  return Optional<std::string>(CallReturn(n, a, JavaType::String, true));
}
std::optional<std::vector<std::string>> PlatformAndroid::ReturnCallStringArray(const std::string& n, const Args& a) {
  return Optional<std::vector<std::string>>(CallReturn(n, a, JavaType::StringArray, false));
}
std::optional<std::vector<std::string>> PlatformAndroid::ReturnCallStaticStringArray(const std::string& n,
                                                                                    const Args& a) {
  return Optional<std::vector<std::string>>(CallReturn(n, a, JavaType::StringArray, true));
}
bool PlatformAndroid::ReturnCallBool(const std::string& n, const Args& a) {
  auto v = CallReturn(n, a, JavaType::Bool, false);
  return !v.isNull() && v.As<bool>();
}
bool PlatformAndroid::ReturnCallStaticBool(const std::string& n, const Args& a) {
  auto v = CallReturn(n, a, JavaType::Bool, true);
  return !v.isNull() && v.As<bool>();
}
std::optional<std::vector<bool>> PlatformAndroid::ReturnCallBoolArray(const std::string& n, const Args& a) {
  return Optional<std::vector<bool>>(CallReturn(n, a, JavaType::BoolArray, false));
}
std::optional<std::vector<bool>> PlatformAndroid::ReturnCallStaticBoolArray(const std::string& n, const Args& a) {
  return Optional<std::vector<bool>>(CallReturn(n, a, JavaType::BoolArray, true));
}

}  // namespace LuaUsage
