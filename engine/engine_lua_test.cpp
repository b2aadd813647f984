/*
 * Runs Lua snippets against a live engine and checks the bindings in both directions: scripts read
 * what C++ set up, and what scripts write shows up in C++. The fixture gives each test a reset
 * engine and a new VM. A test then mixes engine calls such as Step with DoString, and reads script
 * values back through Eval. Errors raised by the bindings reach C++ as LuaError.
 */
#include "engine/engine_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace qz::engine {
namespace {

// No Lua class is registered for it in this fixture; its handle is converted to Handle<Component>
// before it goes to a script.
class Marker : public Component {};

class EngineLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Added before Vm::Create, so that the VM made next has the engine's classes.
    qz::lua::Bindings::Add(&RegisterEngineLua);
    vm = qz::lua::Vm::Create();
  }
  void TearDown() override {
    // The VM closes while the engine's objects still exist; the reset then destroys them.
    vm->Close();
    Engine::Reset();
  }
  // Assigns the expression to the global __result and reads that global back as R. `expr` must
  // therefore be an expression: "x = 1" would not parse. A script error leaves as LuaError before
  // the read.
  template <class R>
  R Eval(const std::string& expr) {
    vm->DoString("__result = " + expr);
    return vm->Globals().Get<R>("__result");
  }
  std::shared_ptr<qz::lua::Vm> vm;
  LogCapture capture;
};

TEST_F(EngineLuaTest, ApplicationAndTimeReadTheEngine) {
  Application::SetAppFolder("/opt/app");
  Engine::Get().Step(0.5f);
  // time is now 0.5 + 0.25 = 0.75 and frameCount 2, while deltaTime holds just the last step,
  // 0.25.
  Engine::Get().Step(0.25f);
  EXPECT_EQ(Eval<std::string>("Application.platform"), "Android");
  EXPECT_EQ(Eval<std::string>("CS.Application.dataPath"), "/opt/app");
  EXPECT_EQ(Eval<std::string>("Application.persistentDataPath"), Application::persistentDataPath());
  EXPECT_EQ(Eval<int>("Application.frameCount"), 2);
  EXPECT_EQ(Eval<int>("Time.frameCount"), 2);
  EXPECT_FLOAT_EQ(Eval<float>("Application.time"), 0.75f);
  EXPECT_FLOAT_EQ(Eval<float>("Time.deltaTime"), 0.25f);
  EXPECT_FALSE(Eval<bool>("Application.isEditor"));
  // A script's assignment reaches the C++ clock; a negative scale raises an error.
  vm->DoString("Time.timeScale = 0.5");
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_THROW(vm->DoString("Time.timeScale = -1"), qz::lua::LuaError);
}

TEST_F(EngineLuaTest, TimeGivesScaledUnscaledAndRealClocks) {
  // Set before the steps, so both are halved: time is 0.75 * 0.5 = 0.375 and the last deltaTime
  // 0.25 * 0.5 = 0.125. The unscaled and real-time clocks still show 0.75.
  vm->DoString("Time.timeScale = 0.5 Time.fixedDeltaTime = 0.05");
  Engine::Get().Step(0.5f);
  Engine::Get().Step(0.25f);
  struct Case {
    const char* expr;
    double value;
  };
  const Case cases[] = {
      {"Time.time", 0.375},          {"Time.deltaTime", 0.125},      {"Time.unscaledTime", 0.75},
      {"Time.unscaledDeltaTime", 0.25}, {"Time.realtimeSinceStartup", 0.75}, {"Time.fixedDeltaTime", 0.05},
      {"Time.frameCount", 2},        {"Time.timeScale", 0.5},
  };
  // The tolerance covers values such as 0.05 that floating point holds inexactly.
  for (const auto& c : cases) EXPECT_NEAR(Eval<double>(c.expr), c.value, 1e-6) << c.expr;
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f);
  EXPECT_THROW(vm->DoString("Time.fixedDeltaTime = 0"), qz::lua::LuaError);
  EXPECT_THROW(vm->DoString("Time.realtimeSinceStartup = 1"), qz::lua::LuaError);
}

TEST_F(EngineLuaTest, QuitRequestsWithTheScriptsCode) {
  struct Case {
    const char* code;
    int quitCode;
  };
  for (const Case c : {Case{"Application.Quit()", 0}, Case{"Application.Quit(4)", 4}}) {
    // The first quit request wins, so without this reset the second case would still report code
    // 0. The VM outlives the reset.
    Engine::Reset();
    vm->DoString(c.code);
    EXPECT_TRUE(Engine::Get().IsQuitRequested()) << c.code;
    EXPECT_EQ(Engine::Get().QuitCode(), c.quitCode) << c.code;
  }
}

TEST_F(EngineLuaTest, DebugWritesAnyValueToTheEngineLog) {
  struct Case {
    const char* call;
    LogType type;
    const char* message;
  };
  const Case cases[] = {
      {"Debug.Log('hello')", LogType::Log, "hello"},
      {"Debug.Log(12)", LogType::Log, "12"},
      {"Debug.Log(nil)", LogType::Log, "nil"},
      {"Debug.LogWarning(true)", LogType::Warning, "true"},
      {"Debug.LogError('bad ' .. 1)", LogType::Error, "bad 1"},
  };
  for (const auto& c : cases) {
    capture.Clear();
    vm->DoString(c.call);
    auto entries = capture.Entries();
    // ASSERT ends the test here, before entries[0] could be read from an empty vector.
    ASSERT_EQ(entries.size(), 1u) << c.call;
    EXPECT_EQ(entries[0].type, c.type) << c.call;
    EXPECT_EQ(entries[0].message, c.message) << c.call;
  }
}

TEST_F(EngineLuaTest, EngineObjectsAreWeakInScripts) {
  ObjectHandle o = Engine::Get().CreateObject("Board");
  Handle<Marker> m = o->AddComponent<Marker>();
  vm->SetGlobal("obj", o);
  vm->SetGlobal("comp", Handle<Component>(m));
  EXPECT_EQ(Eval<std::string>("obj.name"), "Board");
  EXPECT_EQ(Eval<std::string>("comp.gameObject.name"), "Board");
  vm->DoString("obj:SetActive(false); comp.enabled = false");
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(m->enabled());
  // rawequal skips any __eq metamethod, so this holds only when both sides are the very same Lua
  // value.
  EXPECT_EQ(Eval<bool>("rawequal(obj, comp.gameObject)"), true) << "one Lua value per object";

  Engine::Get().DestroyImmediate(o);
  // The script still holds its value for the object; using it raises an error instead of giving
  // nil.
  EXPECT_THROW(vm->DoString("local n = obj.name"), qz::lua::LuaError) << "a destroyed object is refused";
  vm->SetGlobal("again", o);
  EXPECT_TRUE(Eval<bool>("again == nil")) << "a destroyed handle is pushed as nil";
}

TEST_F(EngineLuaTest, ScriptsWalkAndChangeTheHierarchy) {
  ObjectHandle root = Engine::Get().CreateObject("Root");
  ObjectHandle a = Engine::Get().CreateObject("A");
  ObjectHandle b = Engine::Get().CreateObject("B");
  vm->SetGlobal("root", root);
  vm->SetGlobal("a", a);
  vm->SetGlobal("b", b);
  // A failed assert raises a Lua error that escapes DoString and fails the test. The script ends
  // with `a` as the only child of root, which the error cases below depend on.
  vm->DoString(R"(
    assert(root.parent == nil and root.childCount == 0)
    a:SetParent(root)
    b:SetParent(root)
    assert(root.childCount == 2 and root:GetChild(0) == a and root:GetChild(1) == b)
    assert(rawequal(a.parent, root))
    root:SetActive(false)
    assert(a.activeSelf == true and a.activeInHierarchy == false)
    root:SetActive(true)
    b:SetParent(nil)
    assert(b.parent == nil and root.childCount == 1)
  )");
  EXPECT_EQ(a->parent(), root);
  EXPECT_FALSE(b->parent());
  struct Case {
    const char* code;
    const char* message;
  };
  // With one child left, index 1 is just past the end. Putting root under its own child `a` would
  // close a cycle.
  const Case errors[] = {
      {"root:GetChild(1)", "out of bounds"},
      {"root:GetChild(-1)", "out of bounds"},
      {"root:SetParent(a)", "descendant"},
      {"a:SetParent(a)", "own parent"},
  };
  for (const auto& c : errors) {
    try {
      vm->DoString(c.code);
      ADD_FAILURE() << "accepted: " << c.code;
    } catch (const qz::lua::LuaError& e) {
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
    }
  }
  // The refused SetParent calls left root where it was.
  EXPECT_FALSE(root->parent());
}

}  // namespace
}  // namespace qz::engine
