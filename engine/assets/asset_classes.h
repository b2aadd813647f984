// Start-up registration of the asset library's classes: the renderers (Renderer and its
// kinds) in the component registry, and the loaders of every asset type for scene
// fields and Resources.Load (Texture2D and Sprite from <path>.png/.jpg/.jpeg, Material from
// <path>.mat, AudioClip, Font, SkeletonData). Call once at start (RegisterEverything); calling it
// again changes nothing.
//
// A material file is JSON: {"shader": "UI/Default", "color": [255, 255, 255, 255]} (both optional).
#pragma once

namespace qz::engine {

void RegisterAssetClasses();

}  // namespace qz::engine

namespace qz::lua {
class Registry;
}

namespace qz::engine {

// Script-facing: Texture2D (name, width, height), Sprite (name, texture), Material (name),
// AudioClip (name, length, samples, channels, frequency), Font (name, fontSize),
// SkeletonDataAsset (name, animationNames, GetDuration(name)), the components Renderer (material, sharedMaterial) and its kinds; and their kinds for
// Resources.Load. Add with qz::lua::Bindings::Add(&RegisterAssetsLua) after RegisterEngineLua.
void RegisterAssetsLua(qz::lua::Registry& r);

}  // namespace qz::engine
