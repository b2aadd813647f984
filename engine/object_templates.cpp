/*
 * Turns a template file into a marked object tree and remembers its root by path. Load tries the
 * remembered handles first, then refuses a path that is already being read, and only then reads,
 * plans and builds. A template that names another leads back into Load, so the stack of paths in
 * progress is shared state that must be unwound on every exit.
 */
#include "engine/object_templates.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/engine_state.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"
#include "engine/scene_plan.h"

namespace qz::engine {
namespace {

// Main thread only, like every scene object.
struct TemplateState {
  // Weak handles: an entry can outlast its tree, so test it before use.
  std::map<std::string, ObjectHandle, std::less<>> loaded;
  std::vector<std::string> loading;  // the templates being read, outermost first
};

TemplateState& T() {
  static TemplateState state;
  return state;
}

}  // namespace

namespace detail {
// A field that names a template needs one, so the null that Load returns for a missing file
// becomes an error here.
ObjectHandle LoadTemplateForField(const std::string& path) {
  ObjectHandle t = ObjectTemplates::Load(path);
  if (!t) throw std::invalid_argument("no template at \"" + path + "\" under Resources/");
  return t;
}
}  // namespace detail

ObjectHandle ObjectTemplates::Load(const std::string& path) {
  RequireMainThread("Resources.Load");
  TemplateState& s = T();
  if (auto it = s.loaded.find(path); it != s.loaded.end()) {
    if (it->second) return it->second;
    // The tree has been destroyed; forget it and load the file again.
    s.loaded.erase(it);
  }
  // A template enters `loaded` only when finished, so a cycle would otherwise recurse without end.
  // For a and b naming each other, the message reads a -> b -> a.
  if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end()) {
    std::string chain;
    for (const auto& p : s.loading) chain += p + " -> ";
    throw SceneError("template reference cycle: " + chain + path);
  }
  auto file = Resources::FindFile(path, {kExtension});
  if (!file) return {};
  auto bytes = Resources::ReadFile(*file);
  const std::string source = "Resources/" + path + kExtension;
  if (!bytes) throw SceneError(source + ": cannot read the file");
  s.loading.push_back(path);
  // Pops on exceptions too; a path left behind would make the next Load of it report a false
  // cycle.
  struct Pop {
    TemplateState& s;
    ~Pop() { s.loading.pop_back(); }
  } pop{s};
  ScenePlan plan = PlanScene(std::string(bytes->begin(), bytes->end()), source, false);
  int root = -1;
  for (std::size_t i = 0; i < plan.objects.size(); ++i) {
    if (plan.objects[i].parent >= 0) continue;
    if (root >= 0) throw SceneError(source + ": a template has one root object; " + plan.objects[i].where + " is another");
    root = static_cast<int>(i);
  }
  if (root < 0) throw SceneError(source + ": a template has one root object; this one has none");
  // The built objects are indexed like the plan's, so `root` picks the same object in the callback
  // and in the result.
  auto made = BuildPlan(plan, [root](std::vector<ObjectHandle>& objects) { MarkTemplate(*objects[static_cast<std::size_t>(root)]); });
  ObjectHandle result = made[static_cast<std::size_t>(root)];
  // Reached only on success, so a failed load leaves no entry behind.
  s.loaded[path] = result;
  return result;
}

}  // namespace qz::engine
