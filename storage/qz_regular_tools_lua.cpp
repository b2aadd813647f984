#include "binding/registry.h"
#include "storage/qz_regular_tools.h"
#include "storage/storage_prefs_lua.h"

void RegisterQZRegularToolsLua(qz::lua::Registry& r) {
  using Tools::QZRegularTools;
  r.Namespace("Tools")
      .Class<QZRegularTools>("QZRegularTools")
      .Constructor<>()
      .StaticMethod("IsTelephone", &QZRegularTools::IsTelephone)
      .StaticMethod("IsHandset", &QZRegularTools::IsHandset)
      .StaticMethod("IsIDcard", &QZRegularTools::IsIDcard)
      .StaticMethod("IsNumber", &QZRegularTools::IsNumber)
      .StaticMethod("IsPostalcode", &QZRegularTools::IsPostalcode)
      .StaticMethod("IsEmail", &QZRegularTools::IsEmail);
}
