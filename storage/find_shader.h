// FindShader: when it wakes, binds the shader named ShaderName to one material of its scene
// object: the interface image's (IsImage), else the generic renderer's (IsParticle), else the
// skinned-mesh renderer's (IsSkinMeshRender), else the mesh renderer's. Nothing happens later.
//
// The image's material is its own when one was set, else the engine's shared default UI material,
// which then changes for every image that uses it. A missing image or renderer is an error of the
// wake (the engine logs it); a shader name that finds nothing binds no shader (the engine's error
// shader) and logs a warning. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/component.h"

class FindShader : public qz::engine::Component {
 public:
  bool IsImage = true;
  bool IsParticle = false;
  bool IsSkinMeshRender = false;
  std::optional<std::string> ShaderName;

  void Awake() override;

  // Makes "FindShader" known to scene files and AddComponent by name (idempotent).
  static void RegisterComponentClass();
};
