// Object templates: a scene object tree described by a file under Resources/, loaded once and
// copied into the scene by Instantiate.
//
// A template file <Resources>/<path>.prefab holds the scene file form (scene_loader.h) with exactly
// one root object; its references point inside the template (or at other templates, which load
// with it). The loaded tree is a template object (SceneObject::isTemplate): no scene holds it, its
// components never run, and a scene load keeps it. Load gives the same tree again while it lives.
// A template that refers back to itself through other templates is refused. Main thread.
#pragma once

#include <string>

#include "engine/handle.h"

namespace qz::engine {

class ObjectTemplates {
 public:
  // The root of the template at `path`; null when there is no such file. Throws SceneError for a
  // bad file or a reference cycle (naming the templates on it).
  static ObjectHandle Load(const std::string& path);

  static constexpr const char* kExtension = ".prefab";
};

}  // namespace qz::engine
