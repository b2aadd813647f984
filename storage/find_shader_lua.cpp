// FindShader for scripts: its scene fields.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "storage/find_shader.h"
#include "storage/storage_files_lua.h"

void RegisterFindShaderLua(qz::lua::Registry& r) {
  r.Class<FindShader, qz::engine::Component>("FindShader")
      .Field("IsImage", &FindShader::IsImage)
      .Field("IsParticle", &FindShader::IsParticle)
      .Field("IsSkinMeshRender", &FindShader::IsSkinMeshRender)
      .Field("ShaderName", &FindShader::ShaderName);
}
