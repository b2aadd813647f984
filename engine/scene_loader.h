// Scene files (scene.json):
//   {"objects": [{"name": "Boot", "survive": false,
//                 "components": [{"type": "ScriptExecutor", "fields": {"_scriptText": "..."}}]}]}
// "name" is required; "survive" (default false), "active" (default true), "parent", "components"
// and "fields" are optional. "parent" names the first object of that name in the same file; the
// object becomes its last child (children in file order). Field values follow the field's kind
// (field_codec.h): numbers, strings, enum names, arrays, records, references to objects
// ("path/to/object"), to components ("path/to/object:TypeName"), to templates
// ({"template": "path"}) and to assets (their path under Resources/). Object paths are a name (the
// first object of that name in the file) or a path from a root; they may point further down the
// file, and a scene may also point at live objects that survive its load. Unknown keys, unknown
// component types, unknown fields, values of the wrong kind, missing targets, an unknown parent
// and a parent chain that loops are errors naming the file, the object and the field.
//
// A load validates the whole file before it changes anything; then it destroys every object not
// marked to survive scenes and creates the scene's objects with their components. Field values and
// references are set before a component wakes; every object's components wake (Awake, OnEnable)
// after all the scene's objects exist. Main thread.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace qz::engine {

// "<file>: <what is wrong>", e.g. "app/scene.json: objects[0].components[1]: unknown component
// type \"Foo\"".
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void LoadSceneFile(const std::filesystem::path& file);
void LoadSceneJson(const std::string& text, const std::string& sourceName);

}  // namespace qz::engine
