// The scene data holders, set up in a scene file and read by scripts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "script_host/bridge_test_support.h"
#include "script_host/color_collection.h"
#include "script_host/scene_object_holder.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;

// A 16-bit mono WAV of `samples` silent samples.
std::vector<std::uint8_t> Wav(std::uint32_t samples) {
  std::vector<std::uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  // Writes the low byte first, as WAV needs, whatever the byte order of the machine.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // The RIFF size leaves out the first 8 bytes: 36 header bytes plus 2 per sample, so Wav(800)
  // declares 1636 and is 1644 bytes long. The format fields say PCM, one channel, 8000 samples and
  // 16000 bytes a second, 2 bytes a frame, 16 bits.
  tag("RIFF"), u32(36 + samples * 2), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2),
      u16(16), tag("data"), u32(samples * 2);
  // The added bytes are zero, which is silence in 16-bit samples.
  b.resize(b.size() + samples * 2);
  return b;
}

// Each test starts from the same scene: "Holders" has filled components, "Empty" has components
// with unset lists or null entries.
class HoldersTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The asset files are written before the scene that names them is loaded. The two sounds
    // differ in length so that a test can tell which one it got.
    WriteFile(Asset("sound/chip.wav"), Wav(800));
    WriteFile(Asset("sound/win.wav"), Wav(1600));
    WriteFile(Asset("spine/dealer.skel.json"), std::string(R"({"animations": {"idle": {"duration": 1.5}}})"));
    // The name "seat" is listed twice, first for Chip and then for Seat, to show which entry wins.
    // On "Empty", the SceneObjectHolder and the ColorCollection have no fields at all, so their
    // lists stay unset, while the GoContainer and the SoundConfig have a list with a null in it.
    Engine::Get().LoadScene(std::string(R"({"objects": [
      {"name": "Table"}, {"name": "Seat"}, {"name": "Seat"}, {"name": "Chip"},
      {"name": "Holders", "components": [
        {"type": "LuaUsage.SceneObjectHolder", "fields": {"_Injections": [
          {"name": "table", "value": "Table"}, {"name": "seat", "value": "Chip"}, {"name": "seat", "value": "Seat"}]}},
        {"type": "LuaUsage.GoContainer", "fields": {"_SceneObjects": ["Table", "Chip"]}},
        {"type": "LuaUsage.SoundConfig", "fields": {"items": ["sound/chip", "sound/win"]}},
        {"type": "LuaUsage.ColorCollection", "fields": {"Collection": [[1, 0, 0, 1], {"r": 0, "g": 0.5, "b": 1, "a": 0.25}]}},
        {"type": "LuaUsage.LuaResAdapterEx", "fields": {
          "refAudio": [{"Key": 7, "Key_string": "chip", "Asset": "sound/chip"}],
          "refSkeletonAsset": [{"Key": 1, "Key_string": "dealer", "DataAsset": "spine/dealer"}],
          "refSceneObject": ["Seat"]}},
        {"type": "LuaUsage.LuaResAdapter", "fields": {"refSceneObject": [{"Key": 3, "Asset": "Table"}]}}]},
      {"name": "Empty", "components": [{"type": "LuaUsage.SceneObjectHolder"}, {"type": "LuaUsage.ColorCollection"},
                                       {"type": "LuaUsage.GoContainer", "fields": {"_SceneObjects": ["Table", null]}},
                                       {"type": "LuaUsage.SoundConfig", "fields": {"items": [null]}}]}]})"),
                            "scene.json");
    // These are Lua globals, not locals, so the scripts that the tests run later can use them.
    Run(R"(
      holders = GameObject.Find("Holders")
      empty = GameObject.Find("Empty")
    )");
  }
};

TEST_F(HoldersTest, InjectionsFillATableByNameAndTheLaterEntryWins) {
  // The table `mine` starts with a key of its own, which must survive because filling only sets
  // the injected names.
  Run(R"(
    local h = holders:GetComponent("SceneObjectHolder")
    local t = h:GetObjects()
    table_name, seat_is_seat = t.table.name, t.seat == GameObject.Find("Seat")
    local mine = {keep = 1}
    h:GetObjectsWithTab(mine)
    kept, count = mine.keep, #h._Injections
  )");
  EXPECT_EQ(Get<std::string>("table_name"), "Table");
  EXPECT_TRUE(Get<bool>("seat_is_seat"));
  EXPECT_EQ(Get<int>("kept"), 1);
  // The list keeps all three records, although the two "seat" entries end up as one key in the
  // table.
  EXPECT_EQ(Get<int>("count"), 3);
}

TEST_F(HoldersTest, ContainersKeyByNameAndColoursByIndexFromZero) {
  // The GetObjects(nil) call is not wrapped in pcall, so an error there would end the script
  // before `ok` and the results after it are set. `none` is true only when nothing is stored at
  // index 2 and the key `extra` is still there.
  Run(R"(
    local objects, sounds, colours = {}, {}, {extra = true}
    holders:GetComponent("GoContainer"):GetObjects(objects)
    holders:GetComponent("GoContainer"):GetObjects(nil)
    holders:GetComponent("SoundConfig"):GetAllSoundItems(sounds)
    ok = holders:GetComponent("ColorCollection"):GetColors(colours)
    object_names = objects.Table.name .. "," .. objects.Chip.name
    sound_lengths = sounds.chip.samples .. "," .. sounds.win.samples
    first, second, none = tostring(colours[0]), tostring(colours[1]), colours[2] == nil and colours.extra
  )");
  EXPECT_EQ(Get<std::string>("object_names"), "Table,Chip");
  // The keys are "chip" and "win", without the folder, and the lengths are those given to Wav in
  // SetUp.
  EXPECT_EQ(Get<std::string>("sound_lengths"), "800,1600");
  EXPECT_TRUE(Get<bool>("ok"));
  EXPECT_EQ(Get<std::string>("first"), "RGBA(1.000, 0.000, 0.000, 1.000)");
  // This colour is written with r, g, b and a keys in the scene and the first one as an array;
  // both forms have to load.
  EXPECT_EQ(Get<std::string>("second"), "RGBA(0.000, 0.500, 1.000, 0.250)");
  EXPECT_TRUE(Get<bool>("none"));
}

TEST_F(HoldersTest, UnsetListsAndNullEntriesAreErrorsOrFalseAsEachSays) {
  struct Case {
    const char* script;
    const char* error;  // nullptr: no error
  };
  // Both null messages count from zero: in ["Table", null] the null is entry 1, in [null] it is
  // item 0.
  const Case cases[] = {
      {"empty:GetComponent('SceneObjectHolder'):GetObjectsWithTab({})", "_Injections is not set"},
      {"holders:GetComponent('SceneObjectHolder'):GetObjectsWithTab(nil)", "the table is nil"},
      {"empty:GetComponent('GoContainer'):GetObjects(t)", "entry 1 is null"},
      {"empty:GetComponent('SoundConfig'):GetAllSoundItems(t)", "item 0 is null"},
      {"result = empty:GetComponent('ColorCollection'):GetColors(t)", nullptr},
      {"result = holders:GetComponent('ColorCollection'):GetColors(nil)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // pcall turns a thrown error into the values `ok` and `err`. `t` and `result` are reset each
    // time so that no case sees what the one before it left.
    Run(std::string("t = {}; result = nil; ok, err = pcall(function() ") + c.script + " end)");
    if (c.error == nullptr) {
      EXPECT_TRUE(Get<bool>("ok"));
      EXPECT_FALSE(Get<bool>("result"));
      continue;
    }
    // Without a failure `err` holds no message, so the test stops here instead of searching it.
    ASSERT_FALSE(Get<bool>("ok"));
    EXPECT_NE(Get<std::string>("err").find(c.error), std::string::npos) << Get<std::string>("err");
  }
  // While unset, this collection gave false in the loop above; the assignment alone changes the
  // answer.
  Run("t = {}; empty:GetComponent('ColorCollection').Collection = {}; r = empty:GetComponent('ColorCollection'):GetColors(t)");
  EXPECT_TRUE(Get<bool>("r")) << "an empty collection that is set gives true";
}

TEST_F(HoldersTest, ResourceRecordsReadAsFieldsWithTheirKeys) {
  // The two adapters differ in refSceneObject: LuaResAdapterEx lists the objects themselves,
  // LuaResAdapter lists records with a Key and an Asset. Matl is left out of the scene, so it
  // reads as nil and the skeleton string ends in ":nil".
  Run(R"(
    local ex = holders:GetComponent("LuaResAdapterEx")
    local a = ex.refAudio[1]
    audio = a.Key .. ":" .. a.Key_string .. ":" .. a.Asset.name
    local s = ex.refSkeletonAsset[1]
    skeleton = s.Key_string .. ":" .. s.DataAsset:GetDuration("idle") .. ":" .. tostring(s.Matl)
    seat = ex.refSceneObject[1].name
    local plain = holders:GetComponent("LuaResAdapter")
    table_key = plain.refSceneObject[1].Key .. ":" .. plain.refSceneObject[1].Asset.name
    kinds = LuaUsage.AssetType.Sprite + LuaUsage.AssetType.SceneObject + LuaUsage.AssetTypeEx.Audio
  )");
  EXPECT_EQ(Get<std::string>("audio"), "7:chip:chip");
  EXPECT_EQ(Get<std::string>("skeleton"), "dealer:1.5:nil");
  EXPECT_EQ(Get<std::string>("seat"), "Seat");
  EXPECT_EQ(Get<std::string>("table_key"), "3:Table");
  // One sum covers three constants: if one were missing, adding nil would raise an error and
  // `kinds` would not be set.
  EXPECT_EQ(Get<int>("kinds"), 21);
}

}  // namespace
}  // namespace LuaUsage
