/*
 * Resolves a shader by name once, at wake, and puts it on the material that the flags select.
 * Awake picks the component type, MaterialOf fetches its material, and failures up to that point
 * throw before anything is changed. The registration gives scene files the same four fields.
 */
#include "storage/find_shader.h"

#include <stdexcept>

#include "engine/assets/renderer.h"
#include "engine/ui/image.h"
#include "engine/assets/shader.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/scene_object.h"

using namespace qz::engine;

namespace {

// Throws when the object has no component of type R. The material returned may still be null,
// which Awake tests for all branches at once.
template <class R>
std::shared_ptr<Material> MaterialOf(const ObjectHandle& go, const char* what) {
  Handle<R> r = go->GetComponent<R>();
  if (!r) throw std::runtime_error(std::string("FindShader: no ") + what + " on " + go->name());
  return r->material();
}

}  // namespace

void FindShader::Awake() {
  const ObjectHandle go = gameObject();
  std::shared_ptr<Material> material;
  // IsImage is tested first and starts as true, so the other flags count only once it is false.
  if (IsImage) {
    material = MaterialOf<Image>(go, "Image");
  } else if (IsParticle) {
    material = MaterialOf<Renderer>(go, "Renderer");
  } else if (IsSkinMeshRender) {
    material = MaterialOf<SkinnedMeshRenderer>(go, "SkinnedMeshRenderer");
  } else {
    material = MaterialOf<MeshRenderer>(go, "MeshRenderer");
  }
  if (!material) throw std::runtime_error("FindShader: the renderer of " + go->name() + " has no material");
  // An absent name looks nothing up and ends like an unknown one: a warning, and a null shader set
  // on the material.
  std::shared_ptr<Shader> shader = ShaderName ? Shader::Find(*ShaderName) : nullptr;
  if (!shader) Log::Warning("FindShader: no shader named \"" + ShaderName.value_or("") + "\"");
  material->SetShader(std::move(shader));
}

void FindShader::RegisterComponentClass() {
  ComponentRegistry::Register<FindShader>("FindShader")
      .Field("IsImage", &FindShader::IsImage)
      .Field("IsParticle", &FindShader::IsParticle)
      .Field("IsSkinMeshRender", &FindShader::IsSkinMeshRender)
      .Setter("ShaderName", [](FindShader& f, const nlohmann::json& v) {
        // JSON null stands for the absent name in both directions; the getter below writes it
        // back.
        if (v.is_null()) {
          f.ShaderName.reset();
        } else if (v.is_string()) {
          f.ShaderName = v.get<std::string>();
        } else {
          throw std::invalid_argument("ShaderName must be a string");
        }
      }, [](const FindShader& f) { return f.ShaderName ? nlohmann::json(*f.ShaderName) : nlohmann::json(nullptr); });
}
