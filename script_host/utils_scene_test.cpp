// The utility operations on engine objects: asset tables and pointer points.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_classes.h"
#include "engine/assets/texture2d.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/math/quaternion.h"
#include "engine/scene_object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_classes.h"
#include "script_host/script_utils_test_support.h"
#include "script_host/utils.h"

namespace LuaUsage {
namespace {

using qz::engine::Vector2;
using qz::engine::Vector3;

class UtilsSceneTest : public testing::UtilsTest {
 protected:
  void SetUp() override {
    UtilsTest::SetUp();
    qz::engine::RegisterAssetClasses();
    qz::engine::RegisterEngineUiClasses();
    qz::lua::Bindings::Add(&qz::engine::RegisterAssetsLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineUiLua);
  }
  static std::vector<std::uint8_t> Png() {
    qz::engine::Texture2D t(2, 2);
    return t.EncodeToPNG();
  }
};

TEST_F(UtilsSceneTest, LoadAssetBundleFillsATableByAssetNameForOneType) {
  WriteFile(root_ / "ui.bundle", qz::engine::AssetBundleWriter()
                                     .Add("ui/Icon.png", "Sprite", Png())
                                     .Add("ui/Back.png", "Sprite", Png())
                                     .Add("ui/bg.png", "Texture2D", Png())
                                     .AddText("ui/readme.txt", "hello")
                                     .Build());
  Run(R"lua(
    local U = LuaUsage.Utils
    local ab = AssetBundle.LoadFromFile(dir .. "ui.bundle")
    sprites = {keep = 1}
    loaded = U.LoadAssetBundle(ab, sprites, "Sprite")
    names = {}
    for k, v in pairs(sprites) do names[#names + 1] = k .. "=" .. (k == "keep" and "1" or v.name) end
    table.sort(names)
    names = table.concat(names, ",")
    textures = {}
    U.LoadAssetBundle(ab, textures, "Texture2D")
    textureCount = 0
    for _ in pairs(textures) do textureCount = textureCount + 1 end
    absent = U.LoadAssetBundle(nil, {}, "Sprite")
    ab:Unload(false)
    unloaded = U.LoadAssetBundle(ab, {}, "Sprite")
  )lua");
  // by each sprite's name; the table keeps its other keys
  EXPECT_EQ(Global<std::string>("names"), "Back=Back,Icon=Icon,keep=1");
  EXPECT_TRUE(Global<bool>("loaded"));
  EXPECT_EQ(Global<int>("textureCount"), 1);
  EXPECT_FALSE(Global<bool>("absent"));
  EXPECT_FALSE(Global<bool>("unloaded"));
}

TEST_F(UtilsSceneTest, LoadAssetBundleKeysTextAssetsByTheirNameAsItDoesSprites) {
  WriteFile(root_ / "cfg.bundle", qz::engine::AssetBundleWriter()
                                      .AddText("cfg/hall.txt", "first")
                                      .AddText("rooms/hall.txt", "second")
                                      .AddText("rooms/rules.json", "{}")
                                      .Add("ui/Icon.png", "Sprite", Png())
                                      .Build());
  Run(R"lua(
    local U = LuaUsage.Utils
    local ab = AssetBundle.LoadFromFile(dir .. "cfg.bundle")
    texts = {}
    U.LoadAssetBundle(ab, texts, "TextAsset")
    keys = {}
    for k, v in pairs(texts) do keys[#keys + 1] = k .. "=" .. v.name .. ":" .. v.text end
    table.sort(keys)
    keys = table.concat(keys, ",")
    loadedName = ab:LoadAsset("rules").name
  )lua");
  // the later of two same-named assets replaces the earlier one
  EXPECT_EQ(Global<std::string>("keys"), "hall=hall:second,rules=rules:{}");
  EXPECT_EQ(Global<std::string>("loadedName"), "rules");
}

TEST_F(UtilsSceneTest, ConvertAssetsToTableStoresByNameInArrayOrder) {
  Run(R"lua(
    local U = LuaUsage.Utils
    local a, b, c = GameObject("Card"), GameObject("Chip"), GameObject("Card")
    t = {}
    ok = U.ConvertAssetsToTable({a, b, c}, t)
    lastWins = t.Card == c and t.Chip == b
    nilArray = select(2, pcall(U.ConvertAssetsToTable, nil, {}))
    atPath = U.LoadAssetAtPath("Assets/Art/card.png", "Sprite") == nil
  )lua");
  EXPECT_TRUE(Global<bool>("ok"));
  EXPECT_TRUE(Global<bool>("lastWins"));
  EXPECT_NE(Global<std::string>("nilArray").find("ConvertAssetsToTable: objs is nil"), std::string::npos);
  EXPECT_TRUE(Global<bool>("atPath"));
}

TEST_F(UtilsSceneTest, ANilElementIsAnError) {
  Run(R"lua(
    local arr = {GameObject("A")}
    arr[2] = false
    ok, err = pcall(LuaUsage.Utils.ConvertAssetsToTable, arr, {})
  )lua");
  EXPECT_FALSE(Global<bool>("ok"));
  EXPECT_NE(Global<std::string>("err").find("element 2 has no name"), std::string::npos) << Global<std::string>("err");
}

TEST_F(UtilsSceneTest, PointerDataBecomesAWorldPointOnTheRectangle) {
  Run(R"lua(
    local rect = GameObject("Panel"):AddComponent("RectTransform")
    rect.position = Vector3(100, 50, 7)
    local data = PointerEventData(nil)
    data.position = Vector2(130, 70)
    local p = LuaUsage.Utils.RectTransfomr2PointerData(rect, data)
    hit = string.format("%g,%g,%g", p.x, p.y, p.z)
    rect.rotation = Quaternion.Euler(0, 90, 0)   -- edge-on to the screen: no hit
    local q = LuaUsage.Utils.RectTransfomr2PointerData(rect, data)
    miss = string.format("%g,%g,%g", q.x, q.y, q.z)
  )lua");
  EXPECT_EQ(Global<std::string>("hit"), "130,70,7");
  EXPECT_EQ(Global<std::string>("miss"), "0,0,0");
}

TEST_F(UtilsSceneTest, PointerPointIsSeenThroughThePressCamera) {
  auto camObject = qz::engine::Engine::Get().CreateObject("Cam");
  camObject->transform().SetPosition(Vector3(0, 0, -10));
  auto cam = camObject->AddComponent<qz::engine::Camera>();
  auto panel = qz::engine::Engine::Get().CreateObject("Panel");
  auto& rect = qz::engine::RectTransform::Ensure(*panel);
  rect.SetPosition(Vector3(0, 0, 5));
  qz::engine::PointerEventData data;
  data.position = Vector2(960, 540);  // the screen's centre: straight ahead of the camera
  data.pointerPressRaycast.eventCamera = cam;
  const Vector3 p = Utils::RectTransfomr2PointerData(rect, data);
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace LuaUsage
