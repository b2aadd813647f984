// Material: a shader and the values it draws with. Shared between the objects that use it unless
// copied (Renderer::material() makes a renderer's own copy on first use).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/geometry.h"
#include "engine/assets/shader.h"
#include "engine/assets/texture2d.h"

namespace qz::engine {

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader, std::string name = {})
      : shader_(std::move(shader)), name_(std::move(name)) {}

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  // A null shader draws with the engine's error shader.
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Color32 color() const { return color_; }
  void SetColor(Color32 c) { color_ = c; }
  // The texture the shader's main slot samples (null: none).
  const std::shared_ptr<Texture2D>& mainTexture() const { return main_texture_; }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { main_texture_ = std::move(t); }

  // Named float values the shader reads ("_filled"). A copy of the material copies them. A name
  // never set reads 0; HasProperty tells whether it was set.
  void SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
  float GetFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
  }
  bool HasProperty(std::string_view name) const { return floats_.find(name) != floats_.end(); }

 private:
  std::shared_ptr<Shader> shader_;
  std::string name_;
  Color32 color_{255, 255, 255, 255};
  std::map<std::string, float, std::less<>> floats_;
  std::shared_ptr<Texture2D> main_texture_;
};

}  // namespace qz::engine
