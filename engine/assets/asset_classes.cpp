/*
 * Turns asset paths into textures, sprites and materials, and registers these loaders together
 * with those of the other asset classes and the renderer components. The three loaders here share
 * one rule: null means that no file was found, while a file that is there but unusable throws
 * std::invalid_argument with its name. The sprite loader builds on the texture loader and so
 * inherits both outcomes. RegisterAssetClasses is the one entry point and must run before scene
 * fields or scripts ask for these assets.
 */
#include "engine/assets/asset_classes.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/audio_clip.h"
#include "engine/assets/font.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh_filter.h"
#include "engine/assets/renderer.h"
#include "engine/assets/renderer_visibility.h"
#include "engine/assets/skeleton_data.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/resources.h"

namespace qz::engine {
namespace {

// "art/card" gives "card"; a path without a slash is returned whole. Asset paths carry no
// extension, so none is removed.
std::string LastPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<Texture2D> LoadTexture(const std::string& path) {
  auto file = Resources::FindFile(path, {".png", ".jpg", ".jpeg"});
  // Null, not an exception, lets the caller word the message for a missing asset, such as a scene
  // error that names the object and field.
  if (!file) return nullptr;
  auto bytes = Resources::ReadFile(*file);
  if (!bytes) throw std::invalid_argument("Resources/" + path + ": cannot read the image");
  auto texture = Texture2D::Decode(*bytes);
  if (!texture) throw std::invalid_argument(file->filename().string() + ": not a PNG or JPEG image");
  // The name comes from the path asked for, not from the file found, so it has no extension.
  texture->SetName(LastPart(path));
  return texture;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  auto texture = LoadTexture(path);
  if (!texture) return nullptr;
  // The rectangle is in pixels and covers the image: a 2 by 3 texture gives {0, 0, 2, 3}. The
  // pivot below is a fraction of it, 0.5 being the middle.
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  auto sprite = Sprite::Create(texture, whole, Vector2{0.5f, 0.5f});
  sprite->SetName(LastPart(path));
  return sprite;
}

std::shared_ptr<Material> LoadMaterial(const std::string& path) {
  auto file = Resources::FindFile(path, {".mat"});
  if (!file) return nullptr;
  auto bytes = Resources::ReadFile(*file);
  // Prefixes the messages below, so an error in a material names its file even when it surfaces as
  // a scene error.
  const std::string source = "Resources/" + path + ".mat";
  if (!bytes) throw std::invalid_argument(source + ": cannot read the file");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(bytes->begin(), bytes->end());
  } catch (const nlohmann::json::parse_error& e) {
    // The JSON library's exceptions do not derive from std::invalid_argument, so they are
    // translated to keep to the one error type the loaders use.
    throw std::invalid_argument(source + ": invalid JSON: " + e.what());
  }
  // Valid JSON such as [] or 3 must be refused here, since `find` on a value that is no object
  // finds nothing and the file would pass as a material without settings.
  if (!j.is_object()) throw std::invalid_argument(source + ": a material is a JSON object");
  // Stays null when the file has no "shader" key.
  std::shared_ptr<Shader> shader;
  if (auto s = j.find("shader"); s != j.end()) {
    if (!s->is_string()) throw std::invalid_argument(source + ": \"shader\" must be a string");
    shader = Shader::Find(s->get<std::string>());
  }
  auto material = std::make_shared<Material>(std::move(shader), LastPart(path));
  if (auto c = j.find("color"); c != j.end()) {
    // The colour codec wants a field context, but a colour refers to no object or component. Both
    // checks therefore throw, and Defer drops its argument.
    struct NoReferences final : FieldContext {
      void CheckObject(const std::string&) const override { throw std::invalid_argument("is not a reference"); }
      void CheckComponent(const std::string&, const std::string&, const std::function<bool(const Component&)>&) const override {
        throw std::invalid_argument("is not a reference");
      }
      void Defer(std::function<void(const ReferenceResolver&)>) override {}
    } ctx;
    Color32 color;
    // The codec reports what is wrong with the value but not where, so the file and key are added
    // on the way out.
    try {
      FieldCodec<Color32>::Read(color, *c, ctx);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(source + ": \"color\" " + e.what());
    }
    material->SetColor(color);
  }
  return material;
}

}  // namespace

void RegisterAssetClasses() {
  AssetLoaders::Register<Texture2D>("Texture2D", &LoadTexture);
  AssetLoaders::Register<Sprite>("Sprite", &LoadSprite);
  AssetLoaders::Register<Material>("Material", &LoadMaterial);
  AssetLoaders::Register<AudioClip>("AudioClip", &AudioClip::Load);
  AssetLoaders::Register<Font>("Font", &Font::Load);
  AssetLoaders::Register<SkeletonData>("SkeletonDataAsset", &SkeletonData::Load);

  // Adds the two material properties to whichever builder it is given. `template` is needed
  // because the builder's type is a parameter here, and the value types are spelled out beside the
  // getter and setter lambdas.
  const auto sharedMaterial = [](auto builder) {
    builder.template Property<std::shared_ptr<Material>>(
        "sharedMaterial", [](const Renderer& r) { return r.sharedMaterial(); },
        [](Renderer& r, std::shared_ptr<Material> m) { r.SetSharedMaterial(std::move(m)); });
    builder.template Property<Renderer::MaterialList>(
        "sharedMaterials", [](const Renderer& r) { return r.sharedMaterials(); },
        [](Renderer& r, Renderer::MaterialList m) { r.SetSharedMaterials(std::move(m)); });
  };
  // Renderer is registered first because the kinds below take its material properties through
  // Inherit.
  sharedMaterial(ComponentRegistry::Register<Renderer>("Renderer"));
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer").Inherit<Renderer>();
  ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer").Inherit<Renderer>();
  ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer").Inherit<Renderer>();
  // No mesh files exist; the property lets a clone share its original's mesh.
  ComponentRegistry::Register<MeshFilter>("MeshFilter")
      .Property<std::shared_ptr<Mesh>>(
          "sharedMesh", [](const MeshFilter& f) { return f.sharedMesh(); },
          [](MeshFilter& f, std::shared_ptr<Mesh> m) { f.SetSharedMesh(std::move(m)); });
  RendererVisibility::Install();
}

}  // namespace qz::engine
