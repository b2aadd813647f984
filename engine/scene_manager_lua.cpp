// SceneManager and AsyncOperation for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/scene_manager.h"

namespace qz::engine {

void RegisterAsyncOperationLua(qz::lua::Registry& r) {
  // allowSceneActivation belongs to every operation, as in the engine: only a scene load holds
  // back on it; the others read true and ignore a write.
  r.Class<AsyncOperation>("AsyncOperation")
      .Property("progress", &AsyncOperation::progress)
      .Property("isDone", [](const AsyncOperation& op) { return op.isDone(); })
      .Property(
          "allowSceneActivation",
          [](const AsyncOperation& op) {
            const auto* scene = dynamic_cast<const SceneLoadOperation*>(&op);
            return scene == nullptr || scene->allowSceneActivation();
          },
          [](AsyncOperation& op, bool allow) {
            if (auto* scene = dynamic_cast<SceneLoadOperation*>(&op)) scene->SetAllowSceneActivation(allow);
          });
  r.Class<SceneLoadOperation, AsyncOperation>("SceneLoadOperation").Property("sceneName", &SceneLoadOperation::sceneName);
}

void RegisterSceneManagerLua(qz::lua::Registry& r) {
  RegisterAsyncOperationLua(r);
  r.Class<SceneManager>("SceneManager")
      .StaticMethod("LoadScene", [](const std::string& name) { SceneManager::LoadScene(name); })
      .StaticMethod("LoadSceneAsync",
                    [](const std::string& name) -> std::shared_ptr<AsyncOperation> { return SceneManager::LoadSceneAsync(name); });
}

}  // namespace qz::engine
