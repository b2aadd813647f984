// The card squeeze as scripts set it up and read it, through the VM.
#include <gtest/gtest.h>

#include "binding/bindings.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics_classes.h"
#include "engine/screen.h"
#include "ui/ui_lua_test_support.h"

namespace qz::ui::testing {
namespace {

// Builds a 10 x 14 card entirely from a script. The object stays inactive until its fields are
// set, because Awake reads the counts and the camera name when it wakes.
class QZFlipCardLuaTest : public UiScriptTest {
 protected:
  void SetUp() override {
    // The physics bindings are added before the base setup and the classes registered before the
    // script runs, since the script adds a BoxCollider by name.
    qz::lua::Bindings::Add(&qz::engine::RegisterPhysicsLua);
    UiScriptTest::SetUp();
    qz::engine::RegisterPhysicsClasses();
    // With an orthographic size of 8 the view is 16 units high, so 800 pixels make 50 pixels per
    // unit, with the card's centre at (400, 400).
    qz::engine::Engine::Get().screen().SetSize(800, 800);
    // A card built the way a script builds one: fields first, then the object wakes.
    Run(R"lua(
      local camObject = GameObject("CardCamera")
      camObject.transform.position = Vector3(0, 10, 0)
      camObject.transform.eulerAngles = Vector3(90, 0, 0)
      camObject:AddComponent("Camera").orthographicSize = 8

      local go = GameObject("Card")
      go:SetActive(false)
      go:AddComponent("MeshFilter")
      local r = go:AddComponent("MeshRenderer")
      local m = Graphic.defaultGraphicMaterial
      r.sharedMaterials = { m, m, m }
      go:AddComponent("BoxCollider")
      card = go:AddComponent("Tools.QZFlipCard")
      card.cameraName = "CardCamera"
      card.x_count = 10
      card.z_count = 14
      card.is_createMesh = true
      card.R = 1
      card.speed = 1
      card.is_screne = true
      local faces, ups, downs = {}, {}, {}
      for i = 1, 4 do faces[i] = Texture2D(2, 2) end
      for i = 1, 14 do ups[i] = Texture2D(2, 2); downs[i] = Texture2D(2, 2) end
      card.TcardType = faces
      card.TcardPoint_up = ups
      card.TcardPoint_down = downs
      go:SetActive(true)
    )lua");
  }
  void Frame() { qz::engine::Engine::Get().Step(1.0f / 60.0f); }
};

// Script tables count from 1 while card types count from 0: mats[2] is material 1, and
// TcardType[2] is the texture of card type 1. The pair (3, 13) is the last valid one.
TEST_F(QZFlipCardLuaTest, ScriptsSetTheFieldsAndPickTheCard) {
  Run(R"lua(
    card:setCardPoint(1, 5)
    local mats = card.gameObject:GetComponent("Renderer").materials
    red = mats[2].color == Color(1, 0, 0, 1) and mats[3].color == Color(1, 0, 0, 1)
    sameFace = mats[1].mainTexture == card.TcardType[2]
    card:setCardPoint(3, 5)
    black = card.gameObject:GetComponent("Renderer").materials[2].color == Color(0, 0, 0, 1)
    card:setCardPoint(4 - 1, 13)
    collider = card.gameObject:GetComponent("BoxCollider").size
  )lua");
  EXPECT_TRUE(Eval<bool>("red"));
  EXPECT_TRUE(Eval<bool>("sameFace"));
  EXPECT_TRUE(Eval<bool>("black"));
  EXPECT_EQ(Eval<qz::engine::Vector3>("collider"), qz::engine::Vector3(9, 0.02f, 13));
  EXPECT_EQ(Eval<int>("card.x_count"), 10);
  EXPECT_FLOAT_EQ(Eval<float>("card.R"), 1.0f);
  EXPECT_EQ(Eval<std::string>("card.cameraName"), "CardCamera");
}

// 4 and 14 are the first indexes past the 4 faces and 14 symbols. The 0.5 is refused while the
// argument is converted to an integer.
TEST_F(QZFlipCardLuaTest, APickOutsideTheTexturesIsTheScriptsError) {
  EXPECT_NE(ErrorOf("card:setCardPoint(4, 0)").find("QZFlipCard.setCardPoint: card type 4 is outside TcardType (4 textures)"),
            std::string::npos);
  EXPECT_NE(ErrorOf("card:setCardPoint(0, 14)").find("card point 14 is outside TcardPoint_up"), std::string::npos);
  EXPECT_NE(ErrorOf("card:setCardPoint(0.5, 1)").find("number has no integer representation"), std::string::npos);
}

// Each input change gets a frame of its own, because the card reads the button once per Update:
// press, drag, release.
TEST_F(QZFlipCardLuaTest, AScriptLearnsTheCardWasTurnedOverFromIsScrene) {
  auto& in = qz::engine::Engine::Get().input();
  in.Press(200, 100);  // local (-4, -6): the lower left quarter
  Frame();
  // Local (5.5, 7.5), which the corner shift turns into (5, 7), beyond the far corner (4.5, 6.5).
  // All 280 vertices bend, more than the 276 needed, so the release turns the card over.
  in.Move(675, 775);  // across the whole card
  Frame();
  in.Release();
  Frame();
  EXPECT_FALSE(Eval<bool>("card.is_screne"));
  EXPECT_EQ(Eval<qz::engine::Vector3>("card.transform.eulerAngles"), qz::engine::Vector3(0, 0, 180));
  Run("card.is_screne = true");
  EXPECT_TRUE(Eval<bool>("card.is_screne")) << "scripts may set screen mode again";
}

}  // namespace
}  // namespace qz::ui::testing
