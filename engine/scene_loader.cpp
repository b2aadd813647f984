#include "engine/scene_loader.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_state.h"

namespace qz::engine {
namespace {

using nlohmann::json;

struct PlannedComponent {
  std::string type;
  std::unique_ptr<Component> component;
};

struct PlannedObject {
  std::string name;
  bool survive = false;
  std::vector<PlannedComponent> components;
};

[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
  throw SceneError(source + ": " + (where.empty() ? "" : where + ": ") + what);
}

void RejectUnknownKeys(const json& node, std::initializer_list<const char*> allowed, const std::string& source,
                       const std::string& where) {
  for (const auto& [key, value] : node.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) Fail(source, where, "unknown key \"" + key + "\"");
  }
}

PlannedComponent PlanComponent(const json& node, const std::string& source, const std::string& where) {
  if (!node.is_object()) Fail(source, where, "a component must be an object");
  RejectUnknownKeys(node, {"type", "fields"}, source, where);
  auto type = node.find("type");
  if (type == node.end()) Fail(source, where, "missing \"type\"");
  if (!type->is_string()) Fail(source, where, "\"type\" must be a string");
  const std::string name = type->get<std::string>();
  auto cls = ComponentRegistry::Find(name);
  if (!cls) Fail(source, where, "unknown component type \"" + name + "\"");
  PlannedComponent planned{name, nullptr};
  try {
    planned.component = cls->create();
  } catch (const std::exception& e) {
    Fail(source, where, "cannot create \"" + name + "\": " + e.what());
  }
  auto fields = node.find("fields");
  if (fields == node.end()) return planned;
  if (!fields->is_object()) Fail(source, where + " (" + name + ")", "\"fields\" must be an object");
  for (const auto& [field, value] : fields->items()) {
    const std::function<void(Component&, const json&)>* setter = nullptr;
    for (const auto& [fname, set] : cls->fields) {
      if (fname == field) setter = &set;
    }
    const std::string fieldWhere = where + " (" + name + ").fields." + field;
    if (setter == nullptr) Fail(source, where + " (" + name + ")", "unknown field \"" + field + "\"");
    try {
      (*setter)(*planned.component, value);
    } catch (const std::exception& e) {
      Fail(source, fieldWhere, e.what());
    }
  }
  return planned;
}

std::vector<PlannedObject> Plan(const std::string& text, const std::string& source) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    Fail(source, "", std::string("invalid JSON: ") + e.what());
  }
  if (!root.is_object()) Fail(source, "", "the scene must be a JSON object");
  RejectUnknownKeys(root, {"objects"}, source, "");
  auto objects = root.find("objects");
  if (objects == root.end()) Fail(source, "", "missing \"objects\"");
  if (!objects->is_array()) Fail(source, "", "\"objects\" must be an array");
  std::vector<PlannedObject> plan;
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const json& node = (*objects)[i];
    std::string where = "objects[" + std::to_string(i) + "]";
    if (!node.is_object()) Fail(source, where, "an object entry must be a JSON object");
    RejectUnknownKeys(node, {"name", "survive", "components"}, source, where);
    PlannedObject obj;
    auto name = node.find("name");
    if (name == node.end()) Fail(source, where, "missing \"name\"");
    if (!name->is_string()) Fail(source, where, "\"name\" must be a string");
    obj.name = name->get<std::string>();
    where += " (\"" + obj.name + "\")";
    if (auto s = node.find("survive"); s != node.end()) {
      if (!s->is_boolean()) Fail(source, where, "\"survive\" must be true or false");
      obj.survive = s->get<bool>();
    }
    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) Fail(source, where, "\"components\" must be an array");
      for (std::size_t k = 0; k < comps->size(); ++k) {
        obj.components.push_back(PlanComponent((*comps)[k], source, where + ".components[" + std::to_string(k) + "]"));
      }
    }
    plan.push_back(std::move(obj));
  }
  return plan;
}

}  // namespace

void LoadSceneJson(const std::string& text, const std::string& sourceName) {
  RequireMainThread("LoadScene");
  std::vector<PlannedObject> plan = Plan(text, sourceName);
  Engine& engine = Engine::Get();
  engine.UnloadSceneObjects();
  std::vector<ObjectHandle> created;
  for (auto& p : plan) {
    ObjectHandle o = engine.CreateObject(p.name);
    o->SetSurviveScene(p.survive);
    for (auto& c : p.components) o->Attach(std::move(c.component), c.type, false);
    created.push_back(o);
  }
  // Every object exists before the first Awake runs.
  EngineState& s = GetEngineState();
  for (auto& o : created) {
    if (!o) continue;
    for (auto& h : o->components()) {
      if (Component* c = h.Get(); c != nullptr && o->activeSelf()) s.WakeAndEnable(*c);
    }
  }
}

void LoadSceneFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot read the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw SceneError(file.string() + ": cannot read the file");
  LoadSceneJson(text, file.string());
}

}  // namespace qz::engine
