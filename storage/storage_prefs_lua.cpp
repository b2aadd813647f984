/*
 * Turns one registration call into a call for each class's binding function.
 */
#include "storage/storage_prefs_lua.h"

#include "binding/registry.h"

void RegisterStoragePrefsLua(qz::lua::Registry& r) {
  RegisterTextEncodingLua(r);
  RegisterQZDataSaveLua(r);
  RegisterQZEnctryptToolsLua(r);
  RegisterQZRegularToolsLua(r);
  RegisterQZIniFileLua(r);
}
