#include "engine/scene_loader.h"

#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/scene_plan.h"

namespace qz::engine {

void LoadSceneJson(const std::string& text, const std::string& sourceName) {
  RequireMainThread("LoadScene");
  ScenePlan plan = PlanScene(text, sourceName, true);
  Engine::Get().UnloadSceneObjects();
  // Every object exists, and every reference is set, before the first Awake runs.
  WakeObjects(BuildPlan(plan, nullptr));
}

void LoadSceneFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot read the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SceneError(file.string() + ": cannot read the file");
  LoadSceneJson(text, file.string());
}

}  // namespace qz::engine
