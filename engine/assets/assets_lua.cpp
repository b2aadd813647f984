// Script-facing asset classes and the asset kinds of Resources.Load.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/assets/asset_classes.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/font.h"
#include "engine/assets/material.h"
#include "engine/assets/renderer.h"
#include "engine/assets/skeleton_data.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/field_codec.h"

namespace qz::engine {

// Declared here instead of in a header; each signature must match the definition in the file named
// beside it, or the program does not link.
void RegisterTexture2DLua(qz::lua::Registry& r);     // texture2d_lua.cpp
void RegisterAssetBundleLua(qz::lua::Registry& r);  // asset_bundle_lua.cpp
void RegisterMeshLua(qz::lua::Registry& r);         // mesh_lua.cpp

namespace {
// Makes an asset type available to Resources.Load through the loader registered for it, the same
// one scene fields use. The callback returns true with one value pushed, or false with none when
// the loader gives null.
template <class A>
void AddLoadable(const char* typeName, int order) {
  AddResourceType(typeName, order, [](lua_State* L, const std::string& path) {
    auto asset = AssetLoaders::Load<A>(path);
    if (!asset) return false;
    qz::lua::Push(L, asset);
    return true;
  });
}
}  // namespace

// Registers the C++ side first, then the script classes, then the loadable kinds.
void RegisterAssetsLua(qz::lua::Registry& r) {
  RegisterAssetClasses();  // the loaders Resources.Load uses
  RegisterTexture2DLua(r);
  RegisterAssetBundleLua(r);
  r.Class<Sprite>("Sprite").Property("name", &Sprite::name).Property("texture", &Sprite::texture);
  r.Class<Material>("Material").Property("name", &Material::name);
  r.Class<AudioClip>("AudioClip")
      .Property("name", &AudioClip::name)
      .Property("length", &AudioClip::length)
      .Property("samples", &AudioClip::samples)
      .Property("channels", &AudioClip::channels)
      .Property("frequency", &AudioClip::frequency);
  r.Class<Font>("Font").Property("name", &Font::name).Property("fontSize", &Font::fontSize);
  // The script name differs from the C++ one and has to match the name given to AddLoadable below
  // and to the asset loader.
  r.Class<SkeletonData>("SkeletonDataAsset")
      .Property("name", &SkeletonData::name)
      .Property("animationNames", &SkeletonData::animationNames)
      .Method("GetDuration", &SkeletonData::Duration);

  // Defined before its kinds, which name it as their base and so share its two material
  // properties.
  r.Class<Renderer, Component>("Renderer")
      .Property("material", &Renderer::material, &Renderer::SetMaterial)
      .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial);
  r.Class<MeshRenderer, Renderer>("MeshRenderer");
  r.Class<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
  r.Class<ParticleSystemRenderer, Renderer>("ParticleSystemRenderer");
  RegisterMeshLua(r);
  // Extend adds to a class that already exists, so it must follow the Class call for Renderer; the
  // same holds for Material below.
  r.Extend<Renderer>().Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder);
  r.Extend<Material>()
      .Method("SetFloat", [](Material& m, const std::string& name, float value) { m.SetFloat(name, value); })
      .Method("GetFloat", [](const Material& m, const std::string& name) { return m.GetFloat(name); })
      .Method("HasProperty", [](const Material& m, const std::string& name) { return m.HasProperty(name); });

  // Each kind has its own order number. Texture2D and Sprite load from the same image files, so
  // one path can name either, and 10 and 11 keep the two in a fixed order.
  AddLoadable<Texture2D>("Texture2D", 10);
  AddLoadable<Sprite>("Sprite", 11);
  AddLoadable<AudioClip>("AudioClip", 20);
  AddLoadable<Font>("Font", 30);
  AddLoadable<SkeletonData>("SkeletonDataAsset", 40);
  AddLoadable<Material>("Material", 50);
}

}  // namespace qz::engine
