// Shader: a named shading program. Shader::Find looks a shader up by its exact name among the
// engine's built-in shaders and those registered (shaders loaded from bundles register
// themselves). Any thread (the table has its own lock).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qz::engine {

class Shader {
 public:
  explicit Shader(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // The shader of that name; null when there is none.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Makes `name` findable (the existing shader when one has that name).
  static std::shared_ptr<Shader> Register(const std::string& name);
  static std::vector<std::string> Names();

  // Built-in names: "UI/Default", "Sprites/Default", "Standard", "Unlit/Texture", "Unlit/Color",
  // "Unlit/Transparent", "UI/Default Font", "Particles/Standard Unlit", "Mobile/Diffuse".
 private:
  std::string name_;
};

}  // namespace qz::engine
