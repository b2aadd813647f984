/*
 * Turns scene text in JSON into live objects in two stages, so that mistakes in the text come up
 * before the first object is made. PlanScene checks the structure, creates loose component
 * instances, links parents by index and then reads the fields; references in fields are checked
 * against the plan and their assignment is put off. BuildPlan creates the objects, hands them the
 * components, links the tree and then runs the put-off assignments. Components are attached
 * without being woken, and WakeObjects wakes them in a separate step once references are in place.
 * Paths are resolved by the same search in both stages, so a reference leads to the entry that was
 * checked.
 */
#include "engine/scene_plan.h"

#include <string_view>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_state.h"
#include "engine/scene_loader.h"
#include "engine/transform.h"

namespace qz::engine {
namespace {

using nlohmann::json;

// Joins the parts as source, place and message: "a.json", "objects[0]" and "must be an object"
// give "a.json: objects[0]: must be an object". An empty place is left out with its colon. As it
// never returns, callers go on without an else.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
  throw SceneError(source + ": " + (where.empty() ? "" : where + ": ") + what);
}

// Makes a misspelt key an error instead of a setting silently ignored. Callers check first that
// the node is a JSON object, since items() on an array would give indexes as keys.
void RejectUnknownKeys(const json& node, std::initializer_list<const char*> allowed, const std::string& source,
                       const std::string& where) {
  for (const auto& [key, value] : node.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) Fail(source, where, "unknown key \"" + key + "\"");
  }
}

// "/UIRoot/Canvas" gives fromRoot and the parts "UIRoot" and "Canvas"; "a/" gives just "a", "a//b"
// has an empty middle part, and "" and "/" give no parts. The parts are views into the caller's
// text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path, bool& fromRoot) {
  fromRoot = !path.empty() && path.front() == '/';
  if (fromRoot) path.remove_prefix(1);
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The plan index of the object at `path` (a name: the first of that name in the file; a path: from
// a root, each step the first child of that name), -1 when none.
int PlanIndex(const std::vector<PlannedObject>& plan, const std::string& path) {
  bool fromRoot = false;
  const auto parts = SplitPath(path, fromRoot);
  if (parts.empty()) return -1;
  const int n = static_cast<int>(plan.size());
  // One name without a leading slash matches at any depth; "/Panel" also has one part but takes
  // the search from the roots below.
  if (parts.size() == 1 && !fromRoot) {
    for (int i = 0; i < n; ++i) {
      if (plan[static_cast<std::size_t>(i)].name == parts[0]) return i;
    }
    return -1;
  }
  // Roots may share a name, so a root whose children do not fit gives way to the next one. With
  // roots A (0) and A (1) and B (2) under the second, "A/B" fails at 0 and gives 2 by way of 1.
  // Parent indexes must be resolved by now, or children would pass for roots.
  for (int root = 0; root < n; ++root) {
    const PlannedObject& r = plan[static_cast<std::size_t>(root)];
    if (r.parent >= 0 || r.name != parts[0]) continue;
    int at = root;
    for (std::size_t k = 1; k < parts.size() && at >= 0; ++k) {
      int next = -1;
      for (int i = 0; i < n && next < 0; ++i) {
        const PlannedObject& o = plan[static_cast<std::size_t>(i)];
        if (o.parent == at && o.name == parts[k]) next = i;
      }
      at = next;
    }
    if (at >= 0) return at;
  }
  return -1;
}

// A live object that a scene may point at: it survives the load (its root does).
ObjectHandle LiveSurvivor(const std::string& path) {
  ObjectHandle o = Engine::Get().FindPath(path);
  if (!o) return {};
  // The survive flag counts only on a root, so the climb goes to the top and the object's own flag
  // is not asked.
  const SceneObject* root = o.Get();
  while (root->parent()) root = root->parent().Get();
  return root->surviveScene() ? o : ObjectHandle();
}

// The first component of an object, its transform first, then `components`, of the registered
// class `typeName` (any when empty) that `is` accepts.
template <class Range, class Get>
const Component* Pick(const Component& transform, const Range& components, Get get, const std::string& typeName,
                      const std::function<bool(const Component&)>& is) {
  // Stays empty for an empty typeName, and then the predicate alone decides.
  std::optional<ComponentClass> cls;
  if (!typeName.empty()) {
    cls = ComponentRegistry::Find(typeName);
    if (!cls) throw std::invalid_argument("unknown component type \"" + typeName + "\"");
  }
  if ((!cls || cls->is(transform)) && is(transform)) return &transform;
  for (const auto& entry : components) {
    const Component* c = get(entry);
    // The class test and the predicate take references, so an entry without a component is passed
    // over first.
    if (c == nullptr) continue;
    if (cls && !cls->is(*c)) continue;
    if (is(*c)) return c;
  }
  return nullptr;
}

// Answers the reference checks while fields are read, when the planned objects do not exist yet. A
// failed check throws std::invalid_argument, which ReadFields turns into an error naming the
// field.
class PlanContext final : public FieldContext {
 public:
  explicit PlanContext(ScenePlan& plan) : plan_(plan) {}

  void CheckObject(const std::string& path) const override {
    // A planned object comes before a live one at the same path.
    if (PlanIndex(plan_.objects, path) >= 0) return;
    if (plan_.liveFallback && LiveSurvivor(path)) return;
    throw std::invalid_argument("no object at \"" + path + "\"");
  }

  void CheckComponent(const std::string& path, const std::string& typeName,
                      const std::function<bool(const Component&)>& is) const override {
    const int idx = PlanIndex(plan_.objects, path);
    const Component* found = nullptr;
    if (idx >= 0) {
      // A planned object's transform does not exist yet: a plain one stands in for it.
      static const Transform kPlannedTransform;
      // Planned components are real instances, so class tests work on them as on attached ones.
      // Once the path names a planned object, a missing component is an error there; live objects
      // are not tried.
      found = Pick(kPlannedTransform, plan_.objects[static_cast<std::size_t>(idx)].components,
                   [](const PlannedComponent& p) { return p.component.get(); }, typeName, is);
    } else if (ObjectHandle live = plan_.liveFallback ? LiveSurvivor(path) : ObjectHandle()) {
      // components() returns a temporary list of handles, but the result points at the component
      // itself, which the object owns, so it outlasts the list.
      found = Pick(live->transform(), live->components(), [](const Handle<Component>& h) { return h.Get(); }, typeName, is);
    } else {
      throw std::invalid_argument("no object at \"" + path + "\"");
    }
    if (found == nullptr) {
      throw std::invalid_argument("no " + (typeName.empty() ? std::string("component of the field's type") : typeName) +
                                  " on \"" + path + "\"");
    }
  }

  // The target has no handle until BuildPlan has made it, so the assignment waits in the plan.
  void Defer(std::function<void(const ReferenceResolver&)> assign) override { plan_.deferred.push_back(std::move(assign)); }

 private:
  ScenePlan& plan_;
};

// The counterpart of PlanContext once the objects exist. It relies on made_ having the same order
// as the plan's objects, since a plan index is used directly as an index into it.
class BuiltResolver final : public ReferenceResolver {
 public:
  BuiltResolver(const ScenePlan& plan, const std::vector<ObjectHandle>& made) : plan_(plan), made_(made) {}

  ObjectHandle Object(const std::string& path) const override {
    const int idx = PlanIndex(plan_.objects, path);
    if (idx >= 0) return made_[static_cast<std::size_t>(idx)];
    // Survivors are looked up again here, not remembered from the check, so the answer follows the
    // scene as it is at build time.
    return plan_.liveFallback ? LiveSurvivor(path) : ObjectHandle();
  }

  Handle<Component> ComponentOn(const std::string& path, const std::string& typeName,
                                const std::function<bool(const Component&)>& is) const override {
    ObjectHandle o = Object(path);
    // Pick needs a transform to start from, so a null object has to end the search here.
    if (!o) return {};
    const Component* c = Pick(o->transform(), o->components(), [](const Handle<Component>& h) { return h.Get(); }, typeName, is);
    return c != nullptr ? c->handle() : Handle<Component>();
  }

 private:
  const ScenePlan& plan_;
  const std::vector<ObjectHandle>& made_;
};

// The structure of one component: its class and a fresh instance.
PlannedComponent PlanComponent(const json& node, const std::string& source, const std::string& where) {
  if (!node.is_object()) Fail(source, where, "a component must be an object");
  RejectUnknownKeys(node, {"type", "fields"}, source, where);
  auto type = node.find("type");
  if (type == node.end()) Fail(source, where, "missing \"type\"");
  if (!type->is_string()) Fail(source, where, "\"type\" must be a string");
  const std::string name = type->get<std::string>();
  auto cls = ComponentRegistry::Find(name);
  if (!cls) Fail(source, where, "unknown component type \"" + name + "\"");
  if (!cls->create) Fail(source, where, "\"" + name + "\" is made by the system, not by scene files");
  PlannedComponent planned{name, nullptr};
  // The instance is made while planning, so a constructor that throws is reported with its place
  // in the text before any object is created.
  try {
    planned.component = cls->create();
  } catch (const std::exception& e) {
    Fail(source, where, "cannot create \"" + name + "\": " + e.what());
  }
  // Only the shape of "fields" is checked here; the values may refer to objects further down and
  // wait for ReadFields.
  if (auto fields = node.find("fields"); fields != node.end() && !fields->is_object()) {
    Fail(source, where + " (" + name + ")", "\"fields\" must be an object");
  }
  return planned;
}

// Runs after PlanComponent has accepted the same node, which is why the class lookup and the shape
// of "fields" are not checked again.
void ReadFields(const json& node, PlannedComponent& planned, PlanContext& ctx, const std::string& source,
                const std::string& where) {
  auto fields = node.find("fields");
  if (fields == node.end()) return;
  auto cls = ComponentRegistry::Find(planned.type);
  const std::string at = where + " (" + planned.type + ")";
  // nlohmann::json keeps keys sorted, so fields are read in alphabetical order, not in the order
  // of the text.
  for (const auto& [field, value] : fields->items()) {
    const ComponentField* f = cls->FindField(field);
    if (f == nullptr) Fail(source, at, "unknown field \"" + field + "\"");
    try {
      f->read(*planned.component, value, ctx);
    } catch (const SceneError& e) {
      Fail(source, at + ".fields." + field, e.what());
    } catch (const std::exception& e) {
      // The message carries the full place, for example: objects[1] ("Door").components[0]
      // (Lock).fields.key: no object at "Key".
      Fail(source, at + ".fields." + field, e.what());
    }
  }
}

// "transform": {"position": [x, y, z], "rotation": [x, y, z, w] or "eulerAngles": [x, y, z],
// "scale": [x, y, z]}, local values (records: arrays or objects by member).
void ReadTransform(const json& node, PlannedObject& obj, const std::string& source, const std::string& where) {
  if (!node.is_object()) Fail(source, where, "must be an object");
  RejectUnknownKeys(node, {"position", "rotation", "eulerAngles", "scale"}, source, where);
  // A pose holds plain numbers, but the codecs need a context; this one refuses references.
  struct NoReferences final : FieldContext {
    void CheckObject(const std::string&) const override { throw std::invalid_argument("is not a reference"); }
    void CheckComponent(const std::string&, const std::string&, const std::function<bool(const Component&)>&) const override {
      throw std::invalid_argument("is not a reference");
    }
    void Defer(std::function<void(const ReferenceResolver&)>) override {}
  } ctx;
  // An absent key leaves the target at its default. The codec is chosen by the target's type, with
  // the reference that decltype adds taken off.
  const auto read = [&](const char* key, auto& out) {
    auto it = node.find(key);
    if (it == node.end()) return;
    try {
      FieldCodec<std::remove_reference_t<decltype(out)>>::Read(out, *it, ctx);
    } catch (const std::invalid_argument& e) {
      Fail(source, where + "." + key, e.what());
    }
  };
  read("position", obj.localPosition);
  // Kept apart from the value, because a position given as [0, 0, 0] could not be told from one
  // left out; BuildPlan treats the two differently.
  obj.positionGiven = node.contains("position");
  read("scale", obj.localScale);
  read("rotation", obj.localRotation);
  if (node.contains("eulerAngles")) {
    if (node.contains("rotation")) Fail(source, where, "give \"rotation\" or \"eulerAngles\", not both");
    // The angles are converted at once, so the plan carries a single form of rotation.
    Vector3 euler;
    read("eulerAngles", euler);
    obj.localRotation = Quaternion::Euler(euler);
  }
}

// Parents are matched by bare name, not by path, and the first object of that name in the text
// wins. It may stand further down, since the whole list is planned by now.
void ResolveParents(std::vector<PlannedObject>& plan, const std::string& source) {
  for (auto& obj : plan) {
    if (!obj.parentName) continue;
    for (std::size_t i = 0; i < plan.size() && obj.parent < 0; ++i) {
      if (plan[i].name == *obj.parentName) obj.parent = static_cast<int>(i);
    }
    if (obj.parent < 0) Fail(source, obj.where, "no object named \"" + *obj.parentName + "\" for \"parent\"");
  }
  for (const auto& obj : plan) {
    // A chain longer than the plan has come back to an object it passed.
    std::size_t steps = 0;
    for (int p = obj.parent; p >= 0; p = plan[static_cast<std::size_t>(p)].parent) {
      // With 3 objects a sound chain has at most 2 steps, so a fourth step proves a loop. An
      // object naming itself is caught the same way: alone in the plan, it fails on its second
      // step.
      if (++steps > plan.size()) Fail(source, obj.where, "the \"parent\" chain loops back to the object");
    }
  }
}

}  // namespace

// Creates no scene object: the component instances belong to the plan until BuildPlan hands them
// over. With liveFallback, references the plan cannot satisfy may point at live objects that
// survive the load.
ScenePlan PlanScene(const std::string& text, const std::string& source, bool liveFallback) {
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
  ScenePlan plan;
  plan.source = source;
  plan.liveFallback = liveFallback;
  // First the structure of every object, so that fields may refer to objects further down.
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const json& node = (*objects)[i];
    std::string where = "objects[" + std::to_string(i) + "]";
    if (!node.is_object()) Fail(source, where, "an object entry must be a JSON object");
    RejectUnknownKeys(node, {"name", "survive", "active", "layer", "transform", "parent", "components"}, source, where);
    PlannedObject obj;
    auto name = node.find("name");
    if (name == node.end()) Fail(source, where, "missing \"name\"");
    if (!name->is_string()) Fail(source, where, "\"name\" must be a string");
    // From here on errors show the name beside the index, as in objects[2] ("Door"); earlier ones
    // have only the index.
    obj.name = name->get<std::string>();
    where += " (\"" + obj.name + "\")";
    if (auto s = node.find("survive"); s != node.end()) {
      if (!s->is_boolean()) Fail(source, where, "\"survive\" must be true or false");
      obj.survive = s->get<bool>();
    }
    if (auto a = node.find("active"); a != node.end()) {
      if (!a->is_boolean()) Fail(source, where, "\"active\" must be true or false");
      obj.active = a->get<bool>();
    }
    if (auto l = node.find("layer"); l != node.end()) {
      // The type is tested before the value is read, and the range is tested in 64 bits:
      // 4294967296 cut down to 32 bits would become 0 and pass as a layer.
      if (!l->is_number_integer() || l->get<std::int64_t>() < 0 || l->get<std::int64_t>() > 31) {
        Fail(source, where, "\"layer\" must be an integer from 0 to 31");
      }
      obj.layer = l->get<int>();
    }
    if (auto t = node.find("transform"); t != node.end()) ReadTransform(*t, obj, source, where + ".transform");
    if (auto p = node.find("parent"); p != node.end()) {
      if (!p->is_string()) Fail(source, where, "\"parent\" must be a string");
      obj.parentName = p->get<std::string>();
    }
    // Kept in the plan because parent and field errors are raised after this loop has ended.
    obj.where = where;
    if (auto comps = node.find("components"); comps != node.end()) {
      if (!comps->is_array()) Fail(source, where, "\"components\" must be an array");
      for (std::size_t k = 0; k < comps->size(); ++k) {
        obj.components.push_back(PlanComponent((*comps)[k], source, where + ".components[" + std::to_string(k) + "]"));
      }
    }
    plan.objects.push_back(std::move(obj));
  }
  // Must come before the fields are read: their reference checks follow paths through the parent
  // indexes.
  ResolveParents(plan.objects, source);
  PlanContext ctx(plan);
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const json& node = (*objects)[i];
    auto comps = node.find("components");
    if (comps == node.end()) continue;
    // The indexes match because the first pass adds exactly one planned object per entry, and one
    // component per component node, or throws.
    PlannedObject& obj = plan.objects[i];
    for (std::size_t k = 0; k < comps->size(); ++k) {
      ReadFields((*comps)[k], obj.components[k], ctx, source, obj.where + ".components[" + std::to_string(k) + "]");
    }
  }
  return plan;
}

// Builds a plan once: its components are moved out and its put-off assignments cleared. The
// handles returned are in the order of the plan's objects unless the callback changes the list.
std::vector<ObjectHandle> BuildPlan(ScenePlan& plan, const std::function<void(std::vector<ObjectHandle>&)>& beforeReferences) {
  Engine& engine = Engine::Get();
  std::vector<ObjectHandle> made;
  made.reserve(plan.objects.size());
  for (auto& p : plan.objects) {
    ObjectHandle o = engine.CreateObject(p.name);
    o->SetSurviveScene(p.survive);
    // Set while the object has no scene components yet, so there are none to disable.
    o->SetActive(p.active);
    o->SetLayer(p.layer);
    Transform& t = o->transform();
    t.SetLocalPositionAndRotation(p.localPosition, p.localRotation);
    t.SetLocalScale(p.localScale);
    // Ownership passes to the object while the component stays at the same address. A class
    // derived from Transform replaces the transform instead and takes over the local pose set
    // above.
    for (auto& c : p.components) o->Attach(std::move(c.component), c.type, false);
    // The transform is asked for again because the loop above may have replaced it, which would
    // leave t referring to a destroyed one.
    if (!p.positionGiven) o->transform().PlacedWithoutScenePosition();
    made.push_back(o);
  }
  for (std::size_t i = 0; i < plan.objects.size(); ++i) {
    // A second pass, since a parent may stand after its child. The text gives local values, so
    // they are kept: a child at x = 1 under an unrotated, unscaled parent at x = 5 ends at world x
    // = 6, where keeping the world pose would turn its local x into -4. Siblings end up in text
    // order.
    if (plan.objects[i].parent >= 0) made[i]->SetParent(made[static_cast<std::size_t>(plan.objects[i].parent)], false);
  }
  // Optional; it sees the finished tree with the put-off references still unassigned. It may edit
  // the list, but positions must stay as they are, because the resolver looks objects up by plan
  // index.
  if (beforeReferences) beforeReferences(made);
  BuiltResolver resolver(plan, made);
  // By now the objects and components all exist, so references may point forward, backward or in a
  // circle.
  for (auto& assign : plan.deferred) assign(resolver);
  plan.deferred.clear();
  return made;
}

// Goes object by object, in list order, and wakes components in the order components() gives.
// Those of an inactive object are left alone; SetActive wakes them later.
void WakeObjects(const std::vector<ObjectHandle>& objects) {
  EngineState& s = GetEngineState();
  for (const auto& o : objects) {
    if (!o) continue;
    for (auto& h : o->components()) {
      // Waking runs component code that may destroy this component, its object or others, or
      // switch the object off, so each is checked again before every wake. The loop runs over a
      // copied list of handles, which additions and removals do not disturb.
      if (Component* c = h.Get(); c != nullptr && o && o->activeInHierarchy()) s.WakeAndEnable(*c);
    }
  }
}

}  // namespace qz::engine
