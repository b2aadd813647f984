// Tools_test for scripts (LoadAsset, being generic, stays in C++).
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "storage/storage_files_lua.h"
#include "storage/tools_test_helper.h"

namespace {

using qz::engine::GameObjectAsset;
using qz::engine::ObjectHandle;
using qz::engine::Sprite;
using Text = const std::string&;

}  // namespace

void RegisterToolsTestLua(qz::lua::Registry& r) {
  r.Class<Tools_test>("Tools_test")
      .StaticField("useAB", &Tools_test::useAB)
      .StaticMethod("GetSceneObjectByName",
                    [](std::optional<ObjectHandle> parent, std::optional<std::string> name) {
                      return Tools_test::GetSceneObjectByName(parent.value_or(ObjectHandle()), name);
                    })
      .StaticMethod("AddComponent",
                    [](std::optional<ObjectHandle> go, Text className) {
                      return Tools_test::AddComponent(go.value_or(ObjectHandle()), className);
                    })
      .StaticMethod("LoadTemplateAsSceneObject",
                    qz::lua::overloads(
                        [](Text path, Text abName) { return Tools_test::LoadTemplateAsSceneObject(path, abName, {}); },
                        [](Text path, Text abName, Tools::CallBackArg<std::shared_ptr<GameObjectAsset>> callback) {
                          return Tools_test::LoadTemplateAsSceneObject(path, abName, callback);
                        }))
      .StaticMethod("LoadSprite",
                    qz::lua::overloads([](Text path, Text abName) { return Tools_test::LoadSprite(path, abName, {}); },
                                       [](Text path, Text abName, Tools::CallBackArg<std::shared_ptr<Sprite>> callback) {
                                         return Tools_test::LoadSprite(path, abName, callback);
                                       }))
      .StaticMethod("LoadSpriteFormTPsheet",
                    [](std::optional<std::string> path, std::optional<std::string> tpName) {
                      return Tools_test::LoadSpriteFormTPsheet(path.value_or(""), tpName.value_or(""));
                    })
      .StaticMethod("LoadAssetBundle", [](Text abname) { return Tools_test::LoadAssetBundle(abname); })
      .StaticMethod("GoConvertToGoPosition",
                    [](std::optional<ObjectHandle> go1, std::optional<ObjectHandle> go2,
                       std::optional<qz::engine::Handle<qz::engine::Camera>> cam) {
                      return Tools_test::GoConvertToGoPosition(go1.value_or(ObjectHandle()), go2.value_or(ObjectHandle()),
                                                               cam.value_or(nullptr));
                    });
}
