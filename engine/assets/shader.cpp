/*
 * Keeps one process-wide table of shaders by name, filled with the built-in names on first use.
 * Lookup and insertion happen under one lock, so two threads registering the same name get the
 * same object.
 */
#include "engine/assets/shader.h"

#include <map>
#include <mutex>

namespace qz::engine {
namespace {

struct Table {
  std::mutex mutex;  // guards shaders
  std::map<std::string, std::shared_ptr<Shader>> shaders;
  Table() {
    for (const char* n : {"UI/Default", "Sprites/Default", "Standard", "Unlit/Texture", "Unlit/Color",
                          "Unlit/Transparent", "UI/Default Font", "Particles/Standard Unlit", "Mobile/Diffuse"}) {
      shaders.emplace(n, std::make_shared<Shader>(n));
    }
  }
};

Table& Shaders() {
  static Table table;
  return table;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  Table& t = Shaders();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.shaders.find(name);
  return it == t.shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(const std::string& name) {
  Table& t = Shaders();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Indexing adds an empty pointer for a new name, which is filled while the lock is still held.
  auto& slot = t.shaders[name];
  if (!slot) slot = std::make_shared<Shader>(name);
  return slot;
}

std::vector<std::string> Shader::Names() {
  Table& t = Shaders();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::vector<std::string> out;
  // The map is sorted, so names come out in byte order, not in order of registration.
  for (const auto& [n, s] : t.shaders) out.push_back(n);
  return out;
}

}  // namespace qz::engine
