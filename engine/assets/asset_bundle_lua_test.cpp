// Asset bundles as scripts load them, through the VM.
#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"

#include "binding/registry.h"
#include "engine/assets/assets_script_test_support.h"
#include "engine/temp_folder_test_support.h"

#include <fstream>
#include <iterator>

namespace qz::engine::testing {
namespace {

// The stream classes bind themselves elsewhere; a memory stream stands in for them here.
void RegisterTestStreamLua(qz::lua::Registry& r) {
  // The base class is registered before MemoryStream, which names it as its parent and so can be
  // passed where a bundle load takes a Stream.
  r.Namespace("Test").Class<Stream>("Stream");
  r.Namespace("Test").Class<MemoryStream, Stream>("MemoryStream").Constructor<std::vector<std::uint8_t>>();
}

// Writes one bundle of four assets to a folder for each test and gives scripts its path as BUNDLE,
// along with MISSING, a path where no file is written.
class AssetBundleLuaTest : public AssetsScriptTest {
 protected:
  void SetUp() override {
    // The stream binding is added ahead of the base set-up; the globals come after it because they
    // are set through `vm`.
    qz::lua::Bindings::Add(&RegisterTestStreamLua);
    AssetsScriptTest::SetUp();
    // Width and height differ so that a check of one cannot pass on the other: the scripts expect
    // width 3 of bg and height 2 of Icon.
    Texture2D t(3, 2);
    // The order of the Add calls matters, as the script expects hall.txt to be the first name
    // listed.
    AssetBundleWriter()
        .AddText("assets/config/hall.txt", "hello")
        .Add("assets/ui/bg.png", "Texture2D", t.EncodeToPNG())
        .Add("assets/ui/Icon.png", "Sprite", t.EncodeToPNG())
        .Add("assets/prefabs/Panel.prefab", "GameObject", {'{', '}'})
        .WriteTo((folder_.path() / "hall.ab").string());
    vm->SetGlobal("BUNDLE", (folder_.path() / "hall.ab").string());
    vm->SetGlobal("MISSING", (folder_.path() / "nope.ab").string());
  }
  TestFolder folder_{"qz-bundle-lua-"};
};

// Runs the full set of checks on a bundle loaded from a file, then shorter ones on the other ways
// to load the same bytes.
TEST_F(AssetBundleLuaTest, EachLoadGivesTheSameAssets) {
  // `check` ends by unloading its bundle, after which a load gives nil and LoadAllAssets an empty
  // table, not an error.
  Run(R"(
    local function check(b)
      local names = b:GetAllAssetNames()
      assert(#names == 4 and names[1] == "assets/config/hall.txt", #names)
      assert(b:Contains("assets/ui/bg.png") and not b:Contains("nothing"))
      local text = b:LoadAsset("hall")  -- by file name without folder and extension
      assert(text.text == "hello" and text.name == "hall")
      assert(b:LoadAsset("assets/ui/bg.png", "Texture2D").width == 3)
      assert(b:LoadAsset("assets/ui/bg.png", "Sprite") == nil)
      assert(b:LoadAsset("Icon").texture.height == 2)
      assert(b:LoadAsset("Panel").json == "{}")
      assert(b:LoadAsset("nothing") == nil)
      assert(#b:LoadAllAssets() == 4 and #b:LoadAllAssets("Texture2D") == 1)
      b:Unload(false)
      assert(b:LoadAsset("hall") == nil and #b:LoadAllAssets() == 0)
    end
    check(AssetBundle.LoadFromFile(BUNDLE))
  )");
  // Read in binary mode so that the global BYTES holds the file unchanged, image data included.
  std::ifstream in(folder_.path() / "hall.ab", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  vm->SetGlobal("BYTES", bytes);
  // The requests are inspected straight after the call, without yielding, because the load has
  // finished by the time they are returned.
  Run(R"(
    local b = AssetBundle.LoadFromMemory(BYTES)
    assert(b:LoadAsset("hall").text == "hello")
    local req = AssetBundle.LoadFromFileAsync(BUNDLE)
    assert(req.isDone and req.progress == 1 and req.error == nil and req.assetBundle:LoadAsset("hall").bytes == "hello")
    req = AssetBundle.LoadFromMemoryAsync(BYTES)
    assert(req.isDone and req.assetBundle:Contains("Panel"))
    assert(AssetBundle.LoadFromStream(Test.MemoryStream(BYTES)):LoadAsset("bg").width == 3)
    req = AssetBundle.LoadFromStreamAsync(Test.MemoryStream(BYTES))
    assert(req.isDone and req.assetBundle:LoadAsset("hall").text == "hello")
    local ok, err = pcall(AssetBundle.LoadFromStream, nil)
    assert(not ok and tostring(err):find("stream is nil"), tostring(err))
  )");
}

// The plain calls raise, while the asynchronous ones return a finished request with no bundle and
// an error.
TEST_F(AssetBundleLuaTest, BadSourcesFailAsTheScriptCanTell) {
  // The extra arguments to `find` turn patterns off, so the dot in "nope.ab" matches only a dot.
  // "QZAB-not-really" has the right signature but fails on the version that follows, and "junk" is
  // shorter than the 12-byte header.
  Run(R"(
    local ok, err = pcall(AssetBundle.LoadFromFile, MISSING)
    assert(not ok and tostring(err):find("nope.ab", 1, true), tostring(err))
    ok, err = pcall(AssetBundle.LoadFromMemory, "QZAB-not-really")
    assert(not ok, "bad bytes load")
    local req = AssetBundle.LoadFromFileAsync(MISSING)
    assert(req.isDone and req.assetBundle == nil and req.error ~= nil)
    req = AssetBundle.LoadFromMemoryAsync("junk")
    assert(req.isDone and req.assetBundle == nil and req.error ~= nil)
  )");
}

}  // namespace
}  // namespace qz::engine::testing
