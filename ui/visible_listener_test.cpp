/*
 * Drives the listener through real engine frames, with a camera and a cube that is moved, disabled
 * or destroyed, and checks which handlers heard what and in which order. The C++ tests record
 * notices as strings in the fixture. The script tests build the same scene and go through the Lua
 * binding. Entering or leaving the view is reported during a frame step, whereas disabling the
 * renderer or deactivating the object is reported at once, so some checks follow without a frame.
 */
#include "ui/visible_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/mesh.h"
#include "engine/assets/mesh_filter.h"
#include "engine/assets/renderer.h"
#include "engine/assets/renderer_visibility.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "ui/ui_lua_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::ObjectHandle;
using qz::engine::Vector3;

// Two opposite corners are enough to give bounds one unit wide; no triangles are set.
std::shared_ptr<qz::engine::Mesh> UnitCube() {
  auto m = std::make_shared<qz::engine::Mesh>();
  m->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
  m->RecalculateBounds();
  return m;
}

// A camera at z = -10 looking along +z (orthographic, size 5) and a cube with a listener.
void MakeScene(ObjectHandle& cube) {
  qz::engine::RendererVisibility::Install();
  ObjectHandle cam = Engine::Get().CreateObject("Cam");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<qz::engine::Camera>();
  // The script tests find the cube by this name.
  cube = Engine::Get().CreateObject("Card");
  cube->AddComponent<qz::engine::MeshFilter>()->SetSharedMesh(UnitCube());
  cube->AddComponent<qz::engine::MeshRenderer>();
}

class VisibleListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is shared by all tests, so each one starts and ends with a reset.
    Engine::Reset();
    MakeScene(cube);
    listener = cube->AddComponent<VisibleListener>();
  }
  void TearDown() override { Engine::Reset(); }
  static void Frame() { Engine::Get().Step(1.0f / 60.0f); }
  VisibleListener::Handler Record(const char* tag) {
    // Captures the fixture and the bare `tag` pointer, so both must outlive the handler; the tests
    // pass string literals.
    return [this, tag](bool v) { heard.push_back(std::string(tag) + (v ? " visible" : " invisible")); };
  }

  ObjectHandle cube;
  qz::engine::Handle<VisibleListener> listener;
  std::vector<std::string> heard;
};

TEST_F(VisibleListenerTest, ReportsEntryExitAndDisable) {
  listener->AddOnVisibleChanged(Record("a"));
  EXPECT_TRUE(heard.empty()) << "invisible until the first canvas phase";
  Frame();
  // Far outside a view of orthographic size 5.
  cube->transform().SetPosition({100, 0, 0});
  Frame();
  cube->transform().SetPosition({0, 0, 0});
  Frame();
  Frame();  // no change, no notice
  // No frame follows: the invisible notice must arrive from the call itself.
  cube->GetComponent<qz::engine::MeshRenderer>()->SetEnabled(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"a visible", "a invisible", "a visible", "a invisible"}));
}

TEST_F(VisibleListenerTest, BindReplacesAddAppendsRemoveTakesTheLastMatch) {
  // Treats any two handlers as equal, so Remove must take the last one added, "b", and the handler
  // passed to it does not matter.
  auto same = [](const VisibleListener::Handler&, const VisibleListener::Handler&) { return true; };
  listener->AddOnVisibleChanged(Record("a"));
  listener->AddOnVisibleChanged(Record("b"));
  EXPECT_TRUE(listener->RemoveOnVisibleChanged(Record("?"), same));
  Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"a visible"}));
  listener->BindOnVisibleChanged(Record("c"));
  // An empty handler is not stored, so the count stays at one.
  listener->AddOnVisibleChanged(nullptr);
  EXPECT_EQ(listener->handlerCount(), 1u);
  cube->SetActive(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"a visible", "c invisible"}));
  listener->BindOnVisibleChanged(nullptr);
  EXPECT_EQ(listener->handlerCount(), 0u);
  // With an empty list there is nothing to compare, so even this comparison finds no match.
  EXPECT_FALSE(listener->RemoveOnVisibleChanged(Record("c"), same));
  cube->SetActive(true);
  Frame();  // no handler: nothing happens
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(VisibleListenerTest, AHandlerMayDestroyTheListener) {
  // The nested invisible notice starts with the full list too, so this handler runs a second time
  // and DestroyImmediate is called again while the first call is still running.
  listener->AddOnVisibleChanged([&](bool) { Engine::Get().DestroyImmediate(cube); });
  listener->AddOnVisibleChanged(Record("after"));
  Frame();
  EXPECT_FALSE(cube);
  // Destroying the object disables its renderer, whose invisible notice arrives inside the handler;
  // then the running notice reaches the rest of the handlers it started with.
  EXPECT_EQ(heard, (std::vector<std::string>{"after invisible", "after visible"}));
}

using VisibleListenerLua = qz::ui::testing::UiScriptTest;

TEST_F(VisibleListenerLua, ScriptHandlersByBindAddAndRemove) {
  ObjectHandle cube;
  MakeScene(cube);
  // After the bind, two additions and one removal, b and a single a remain, in that order, so the
  // first frame gives "b true,a true".
  Run(R"(
    heard = {}
    local card = GameObject.Find("Card")
    listener = card:AddComponent("VisibleListener")
    function a(v) heard[#heard + 1] = "a " .. tostring(v) end
    function b(v) heard[#heard + 1] = "b " .. tostring(v) end
    listener:BindOnVisibleChanged(b)
    listener:OnVisibleChanged("+", a)
    listener:OnVisibleChanged("+", a)
    listener:OnVisibleChanged("-", a)
  )");
  Engine::Get().Step(1.0f / 60.0f);
  // Binding replaces both handlers, so only a hears the invisible notice.
  Run("listener:BindOnVisibleChanged(a); GameObject.Find('Card'):SetActive(false)");
  EXPECT_EQ(Eval<std::string>("table.concat(heard, ',')"), "b true,a true,a false");
  EXPECT_NE(ErrorOf("listener:OnVisibleChanged('*', a)").find("event operation must be \"+\" or \"-\""),
            std::string::npos);
  Run("listener:BindOnVisibleChanged(nil)");
}

TEST_F(VisibleListenerLua, NoticesAfterTheVmClosedAreDropped) {
  ObjectHandle cube;
  MakeScene(cube);
  Run("GameObject.Find('Card'):AddComponent('VisibleListener'):BindOnVisibleChanged(function(v) seen = v end)");
  Engine::Get().Step(1.0f / 60.0f);
  // Shows that the handler worked while the VM was open, so the silence checked below comes from
  // closing it.
  EXPECT_TRUE(Eval<bool>("seen"));
  vm->Close();  // as the host does at shutdown, before the scene goes
  cube->SetActive(false);
  // The late notice must leave no trace: neither an exception nor a message about the closed VM.
  EXPECT_EQ(capture.Count(qz::engine::LogType::Exception), 0u);
  EXPECT_FALSE(capture.Contains("closed"));
}

}  // namespace
