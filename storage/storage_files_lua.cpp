#include "storage/storage_files_lua.h"

#include "binding/registry.h"

void RegisterStorageFilesLua(qz::lua::Registry& r) {
  RegisterQZFileToolsLua(r);
  RegisterQZReadFileLua(r);
  RegisterAssetBundleStreamLua(r);
  RegisterToolsTestLua(r);
  RegisterFindShaderLua(r);
  RegisterZipHelperLua(r);
}
