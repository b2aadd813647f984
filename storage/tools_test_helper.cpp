#include "storage/tools_test_helper.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "engine/application.h"
#include "engine/scene_object.h"
#include "storage/file_not_found_exception.h"
#include "storage/qz_file_tools.h"

using qz::engine::ObjectHandle;

ObjectHandle Tools_test::GetSceneObjectByName(const ObjectHandle& parent, const std::optional<std::string>& name) {
  if (!parent || !name) return {};
  if (parent->name() == *name) return parent;
  // Depth first, each child before its own children and those before the next sibling.
  std::vector<ObjectHandle> todo;
  auto pushChildren = [&todo](const ObjectHandle& o) {
    for (int i = o->childCount() - 1; i >= 0; --i) todo.push_back(o->GetChild(i));
  };
  pushChildren(parent);
  while (!todo.empty()) {
    ObjectHandle o = std::move(todo.back());
    todo.pop_back();
    if (o->name() == *name) return o;
    pushChildren(o);
  }
  return {};
}

qz::engine::Handle<qz::engine::Component> Tools_test::AddComponent(const ObjectHandle& go, const std::string& className) {
  if (!go) throw std::runtime_error("AddComponent: the scene object is absent");
  return go->AddComponentByName(className);
}

std::shared_ptr<qz::engine::GameObjectAsset> Tools_test::LoadTemplateAsSceneObject(
    const std::string& Path, const std::string& abName,
    const Tools::CallBackArg<std::shared_ptr<qz::engine::GameObjectAsset>>& callback) {
  auto asset = LoadAsset<qz::engine::GameObjectAsset>(abName, Path);
  if (callback) callback(asset);
  return asset;
}

std::shared_ptr<qz::engine::Sprite> Tools_test::LoadSprite(
    const std::string& Path, const std::string& abName,
    const Tools::CallBackArg<std::shared_ptr<qz::engine::Sprite>>& /*callback*/) {
  return LoadAsset<qz::engine::Sprite>(abName, Path);
}

std::shared_ptr<qz::engine::Sprite> Tools_test::LoadSpriteFormTPsheet(const std::string&, const std::string&) {
  return nullptr;
}

std::shared_ptr<qz::engine::AssetBundle> Tools_test::LoadAssetBundle(const std::string& abname) {
  const std::string path = qz::engine::Application::persistentDataPath() + "/" + abname;
  auto bytes = Tools::QZFileTools::ReadFile(path);
  if (!bytes) throw Tools::FileNotFoundException("Could not find file \"" + path + "\"");
  auto bundle = qz::engine::AssetBundle::LoadFromMemory(std::move(*bytes));
  bundle->SetName(abname);
  return bundle;
}

void Tools_test::LogLoad(const std::string& abname, const std::string& assetname, const char* type) {
  qz::engine::Log::Info("LoadAsset abname=" + abname + ",assetname=" + assetname + ",type=" + type + " ");
}

std::string Tools_test::Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
