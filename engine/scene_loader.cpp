/*
 * Builds a scene from JSON in two phases, so that a fault found in the text is thrown before the
 * current scene is unloaded. Plan checks the whole text and turns it into PlannedObject records,
 * already creating the components and setting their fields. LoadSceneJson then unloads the old
 * objects, creates the new ones, links parents and finally wakes the components. LoadSceneFile
 * reads a file and passes its name along for the error messages.
 */
#include "engine/scene_loader.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_state.h"

namespace qz::engine {
namespace {

using nlohmann::json;

// Owns the component until Attach takes it over; if planning fails, it is destroyed with the plan.
struct PlannedComponent {
  std::string type;
  std::unique_ptr<Component> component;
};

// One checked entry of "objects". where keeps its place in the file for errors found after the
// entry has been read, and parent stays -1 for an object without a parent.
struct PlannedObject {
  std::string name;
  std::string where;
  bool survive = false;
  std::optional<std::string> parentName;
  int parent = -1;  // index into the plan
  std::vector<PlannedComponent> components;
};

// Joins the parts into text such as: a.json: objects[2]: missing "name". An empty where drops the
// middle part. Since it never returns, callers go on without an else after a failed check.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
  throw SceneError(source + ": " + (where.empty() ? "" : where + ": ") + what);
}

// Makes a misspelt optional key such as "componets" an error instead of a silently ignored one.
// Required keys are checked by the callers.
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
  // Without "fields" the component keeps the values its creation gave it.
  if (fields == node.end()) return planned;
  if (!fields->is_object()) Fail(source, where + " (" + name + ")", "\"fields\" must be an object");
  for (const auto& [field, value] : fields->items()) {
    // The loop binds by reference, so the pointer leads into cls->fields and stays valid after the
    // loop.
    const std::function<void(Component&, const json&)>* setter = nullptr;
    for (const auto& [fname, set] : cls->fields) {
      if (fname == field) setter = &set;
    }
    // Leads from the entry to the field, for example: objects[0] ("Row").components[0]
    // (Test.Probe).fields._count. A setter that throws is reported with this place.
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

// A parent is named: the first object of that name in the same file.
void ResolveParents(std::vector<PlannedObject>& plan, const std::string& source) {
  for (auto& obj : plan) {
    if (!obj.parentName) continue;
    // Stops at the first match, so with duplicate names the earliest object becomes the parent. An
    // object naming itself may match too, and the loop check below then rejects it.
    for (std::size_t i = 0; i < plan.size() && obj.parent < 0; ++i) {
      if (plan[i].name == *obj.parentName) obj.parent = static_cast<int>(i);
    }
    if (obj.parent < 0) Fail(source, obj.where, "no object named \"" + *obj.parentName + "\" for \"parent\"");
  }
  for (const auto& obj : plan) {
    // A chain longer than the plan has come back to an object it passed.
    std::size_t steps = 0;
    // Two objects naming each other: the walk from the first visits index 1, 0, then 1 again, and
    // the third step exceeds the plan size of 2. A chain without a loop never takes that many
    // steps.
    for (int p = obj.parent; p >= 0; p = plan[static_cast<std::size_t>(p)].parent) {
      if (++steps > plan.size()) Fail(source, obj.where, "the \"parent\" chain loops back to the object");
    }
  }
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
    RejectUnknownKeys(node, {"name", "survive", "parent", "components"}, source, where);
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
    if (auto p = node.find("parent"); p != node.end()) {
      if (!p->is_string()) Fail(source, where, "\"parent\" must be a string");
      obj.parentName = p->get<std::string>();
    }
    obj.where = where;
    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) Fail(source, where, "\"components\" must be an array");
      for (std::size_t k = 0; k < comps->size(); ++k) {
        obj.components.push_back(PlanComponent((*comps)[k], source, where + ".components[" + std::to_string(k) + "]"));
      }
    }
    plan.push_back(std::move(obj));
  }
  // Runs after all entries are read, so a child may stand before its parent in the file.
  ResolveParents(plan, source);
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
    // Ownership leaves the plan here; after this loop only its parent indices are used.
    for (auto& c : p.components) o->Attach(std::move(c.component), c.type, false);
    created.push_back(o);
  }
  // A second pass, because a parent may come later than its child. created[i] belongs to plan[i],
  // as both follow the same order.
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].parent >= 0) created[i]->SetParent(created[static_cast<std::size_t>(plan[i].parent)], false);
  }
  // Every object exists before the first Awake runs.
  EngineState& s = GetEngineState();
  for (auto& o : created) {
    // Waking runs component code, which may destroy objects still waiting in this list, so the
    // handle is tested first.
    if (!o) continue;
    for (auto& h : o->components()) {
      // Activity is asked again for each component, since an earlier one may have changed it while
      // waking. Components of an inactive object are not woken here.
      if (Component* c = h.Get(); c != nullptr && o->activeInHierarchy()) s.WakeAndEnable(*c);
    }
  }
}

void LoadSceneFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot read the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tells a read error part way through from the normal end of the file; otherwise the shortened
  // text would be reported as invalid JSON.
  if (in.bad()) throw SceneError(file.string() + ": cannot read the file");
  LoadSceneJson(text, file.string());
}

}  // namespace qz::engine
