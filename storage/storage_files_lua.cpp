#include "storage/storage_files_lua.h"

#include "binding/registry.h"
#include "storage/find_shader.h"

void RegisterStorageFilesLua(qz::lua::Registry& r) {
  FindShader::RegisterComponentClass();
  RegisterQZFileToolsLua(r);
  RegisterQZReadFileLua(r);
  RegisterAssetBundleStreamLua(r);
  RegisterToolsTestLua(r);
  RegisterFindShaderLua(r);
  RegisterZipHelperLua(r);
}
