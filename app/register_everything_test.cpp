/*
 * Checks that one call of RegisterEverything makes the system's component classes usable by name,
 * from scene files and from Lua. The suite registers once, and each test then works on a freshly
 * reset engine. Two of the tests take their class list from ComponentRegistry itself, so a newly
 * registered class is covered without being added here. Lower bounds on the counts keep those
 * loops from passing over an empty registry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/host_runner.h"
#include "binding/vm.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_loader.h"

namespace qz::app {
namespace {

using qz::engine::ComponentRegistry;
using qz::engine::Engine;

class RegisterEverythingTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before the first SetUp. The registrations have to survive
  // Engine::Reset, which runs around each test without registering again.
  static void SetUpTestSuite() { RegisterEverything(); }
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // As a member it is built before SetUp and destroyed after TearDown, so it spans both resets.
  qz::engine::LogCapture capture;
};

TEST_F(RegisterEverythingTest, EveryComponentClassOfTheSystemIsKnownByName) {
  const std::vector<std::string> expected = {
      "CrashReportBehaviour", "EventHandleModel.EventCenter", "FindShader", "Graphic", "Image",
      "LuaUsage.LuaEnvManager", "LuaUsage.ScriptExecutor", "LuaUsage.SyncThreadInvoke", "MeshRenderer",
      "ParticleSystemRenderer", "QZPlat.EngineActivityWatch", "QZPlat.MainThreadDispatchHelper",
      "QZPlat.ThreadPoolScheduler", "Renderer", "SkinnedMeshRenderer", "TaskTimer", "Tools.QZFileTools",
      "Tools.QZSimpleTask", "Transform", "UtilTest"};
  // Only looks for the expected names; further registered classes do not fail the test.
  const auto names = ComponentRegistry::Names();
  for (const auto& n : expected) {
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n << " is not registered at start-up";
  }
}

// Every class that a scene may hold, all in one scene file, before any VM exists.
TEST_F(RegisterEverythingTest, ASceneHoldsEveryRegisteredComponentClass) {
  std::string scene = R"js({"objects": [)js";
  std::vector<std::string> addable;
  for (const auto& name : ComponentRegistry::Names()) {
    // A class without a create function cannot be added from a scene, so it is left out of the
    // file and of the later checks.
    if (!ComponentRegistry::Find(name)->create) continue;
    if (!addable.empty()) scene += ",";
    // One object per class, named after it, so that a class that fails to load can be told by its
    // holder.
    scene += R"js({"name": "Holder of )js" + name + R"js(", "components": [{"type": ")js" + name + R"js("}]})js";
    addable.push_back(name);
  }
  scene += "]}";
  ASSERT_GE(addable.size(), 15u);
  Engine::Get().LoadScene(scene, "scene.json");
  for (const auto& name : addable) {
    auto holder = Engine::Get().Find("Holder of " + name);
    ASSERT_TRUE(holder) << name;
    EXPECT_TRUE(holder->GetComponentByName(name)) << name;
  }
  // The two that scene files refused before.
  EXPECT_TRUE(Engine::Get().Find("Holder of TaskTimer")->GetComponentByName("TaskTimer"));
  // The scene gave the qualified name, but the component is also found by its bare one.
  EXPECT_TRUE(Engine::Get().Find("Holder of EventHandleModel.EventCenter")->GetComponentByName("EventCenter"));
}

TEST_F(RegisterEverythingTest, ClassesTheSystemMakesItselfAreRefusedInScenes) {
  for (const char* name : {"LuaUsage.LuaEnvManager", "Transform"}) {
    try {
      Engine::Get().LoadScene(std::string(R"js({"objects": [{"name": "A", "components": [{"type": ")js") + name + "\"}]}]}",
                              "scene.json");
      // Reached only if the scene loads, which means the class was accepted.
      ADD_FAILURE() << name;
    } catch (const qz::engine::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("is made by the system"), std::string::npos) << e.what();
    }
  }
}

// The kill-tweens shortcut reaches every component class a script can add, and the fade shortcut
// every graphic among them.
TEST_F(RegisterEverythingTest, EveryComponentHasLEDoKillAndEveryGraphicLEDoFade) {
  auto vm = qz::lua::Vm::Create();
  std::string names = "NAMES = {";
  for (const auto& name : ComponentRegistry::Names()) {
    // The trailing comma this leaves is legal in a Lua table.
    if (ComponentRegistry::Find(name)->create && name != "LuaUsage.LuaEnvManager") names += "'" + name + "',";
  }
  vm->DoString(names + "}");
  // The pcall lets classes that AddComponent refuses drop out without an error; they are simply
  // not counted as reached. A new component has no tweens, so LEDoKill must return 0. In the
  // second loop LEDoFade has just started one, so it must return 1. Having both color and
  // raycastTarget is what marks a component as a graphic.
  vm->DoString(R"lua(
    reached, graphics, missing = 0, 0, {}
    for _, name in ipairs(NAMES) do
      local ok, c = pcall(function() return GameObject("Holder"):AddComponent(name) end)
      if ok and c ~= nil then
        if c.LEDoKill == nil or c:LEDoKill(false) ~= 0 then missing[#missing + 1] = name end
        reached = reached + 1
        if c.color ~= nil and c.raycastTarget ~= nil then
          if c.LEDoFade == nil or c:LEDoFade(0, 1) == nil then missing[#missing + 1] = name .. " (fade)" end
          graphics = graphics + 1
        end
      end
    end
    for _, name in ipairs({"Image", "RawImage", "Text", "CircleImage", "LuaUsage.UICircle"}) do
      local g = GameObject("G"):AddComponent(name)
      if g == nil or g:LEDoFade(0.5, 1) == nil or LuaUsage.LuaExtension.LEDoKill(g, false) ~= 1 then
        missing[#missing + 1] = name .. " (graphic)"
      end
    end
    missingText = table.concat(missing, ", ")
  )lua");
  // Comparing the joined names instead of a count makes a failure list the classes at fault.
  EXPECT_EQ(vm->Global("missingText")->As<std::string>(), "");
  EXPECT_GE(vm->Global("reached")->As<int>(), 15);
  EXPECT_GE(vm->Global("graphics")->As<int>(), 3);
  vm->Close();
}

// The skeleton components, the drop-down and the legacy animation are known by name, the skeleton
// ones also by their bare names.
TEST_F(RegisterEverythingTest, SkeletonDropdownAndAnimationAreKnownByName) {
  for (const char* n : {"Spine.Unity.SkeletonGraphic", "Spine.Unity.SkeletonAnimation", "SkeletonGraphic",
                        "SkeletonAnimation", "Dropdown", "Animation"}) {
    EXPECT_TRUE(ComponentRegistry::Find(n).has_value()) << n;
  }
}

}  // namespace
}  // namespace qz::app
