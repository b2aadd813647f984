// Engine internals shared by scene files and object templates: a file's objects read and checked
// whole before anything in the engine changes, then made in one go.
//
// Planning reads the structure of every object first and the fields second, so a field may refer
// to an object or component that comes later in the file. References are checked against the plan
// (and, for a scene, against the live objects that survive the load) and assigned once every
// object exists, before any component wakes.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace qz::engine {

struct PlannedComponent {
  std::string type;  // the registered name as the file gives it
  std::unique_ptr<Component> component;
};

struct PlannedObject {
  std::string name;
  std::string where;  // "objects[2] (\"Name\")"
  bool survive = false;
  bool active = true;
  int layer = 0;
  Vector3 localPosition;
  bool positionGiven = false;  // the file gave "transform"."position"
  Quaternion localRotation;
  Vector3 localScale{1.0f, 1.0f, 1.0f};
  std::optional<std::string> parentName;
  int parent = -1;  // index into the plan
  std::vector<PlannedComponent> components;
};

struct ScenePlan {
  std::string source;
  std::vector<PlannedObject> objects;
  std::vector<std::function<void(const ReferenceResolver&)>> deferred;
  // Live objects may be referred to (a scene: the ones that survive its load).
  bool liveFallback = false;
};

// Reads and checks the whole text; throws SceneError naming the file, the object and the field.
ScenePlan PlanScene(const std::string& text, const std::string& source, bool liveFallback);

// Makes the planned objects (their components attached, not woken), assigns the deferred
// references and returns the objects in plan order. `beforeReferences` runs on the made objects
// first (a template marks itself there).
std::vector<ObjectHandle> BuildPlan(ScenePlan& plan, const std::function<void(std::vector<ObjectHandle>&)>& beforeReferences);

// Awake/OnEnable of every component of `objects` that is active, in order.
void WakeObjects(const std::vector<ObjectHandle>& objects);

}  // namespace qz::engine
