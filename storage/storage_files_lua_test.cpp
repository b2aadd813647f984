// The file, bundle and archive classes as scripts see them, through the VM.
#include "storage/storage_files_lua.h"
#include "storage/storage_components.h"

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/application.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/assets/texture2d.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/web/loopback_server_test_support.h"
#include "foundation/loom.h"
#include "storage/asset_bundle_stream.h"
#include "storage/find_shader.h"
#include "storage/script_test_support.h"
#include "storage/tools_test_helper.h"

namespace {

namespace fs = std::filesystem;
using qz::engine::Engine;

// Fixture for scripts that touch process-wide state: the engine, the Loom, the default material
// and `Tools_test::useAB`. These are reset around each test so that a test which turns `useAB` on
// or leaves objects behind doesn't change the next one.
class StorageFilesLuaTest : public Tools::testing::ScriptTest {
 protected:
  void SetUp() override {
    Engine::Reset();
    QZPlat::Loom::ResetForTests();
    RegisterStorageComponents();  // the host does it at start
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterStorageFilesLua);
    ScriptTest::SetUp();
    Tools_test::useAB = false;
  }
  void TearDown() override {
    // The VM closes while the engine objects its values refer to still exist. Only then are the
    // Loom and the engine reset.
    vm_->Close();
    QZPlat::Loom::ResetForTests();
    Engine::Reset();
    qz::engine::Graphic::ResetDefaultMaterial();
    Tools_test::useAB = false;
    ScriptTest::TearDown();
  }
  // Steps frames until the global `name` is true; false after 10 s of real time.
  bool StepUntil(const char* name) {
    // The limit is real time, while each step below advances the engine by 0.01 s. The flag is
    // tested before the deadline, so a value set by the last step still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      auto v = vm_->Global(name);
      // A global that isn't set yet reads as false, so a script needn't initialise its flag before
      // the wait.
      if (v && v->As<std::optional<bool>>().value_or(false)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Get().Step(0.01f);
    }
  }
  qz::engine::LogCapture log_;
};

// Covers the direct file calls, a sprite answered from disk, and a download that fails. The last
// one can only finish over later frames, so it sets a global for the C++ side to wait on.
TEST_F(StorageFilesLuaTest, FileTools) {
  // Encoding a real texture gives the script PNG bytes that the sprite loader can decode.
  qz::engine::Texture2D t(4, 2);
  const auto png = t.EncodeToPNG();
  vm_->SetGlobal("PNG", std::string(png.begin(), png.end()));
  // A loopback port with no listener makes the download fail without any outside network.
  vm_->SetGlobal("CLOSED", "http://127.0.0.1:" + std::to_string(qz::engine::testing::ClosedPort()) + "/p.png");
  // The "\0" in the data shows that reads and writes go by length, not up to a terminator. A
  // missing file counts as in use, and deleting twice gives true, then false. Saving to c/d/s.png
  // creates both folders, and because that file then exists, StartLoadSprite calls back before it
  // returns, even with an empty URL.
  Run(R"(
    local F = Tools.QZFileTools
    assert(F == CS.Tools.QZFileTools)
    assert(F.ReadFile(TMP .. "/none") == nil)
    F.WriteFile(TMP .. "/a.bin", "x\0y")
    assert(F.ReadFile(TMP .. "/a.bin") == "x\0y")
    assert(F.IsFileInUse(TMP .. "/a.bin") == false and F.IsFileInUse(TMP .. "/none") == true)
    assert(F.DelFile(TMP .. "/a.bin") == true and F.DelFile(TMP .. "/a.bin") == false)
    assert(not pcall(F.WriteFile, TMP .. "/no/where", "x"))
    local tools = F.instance
    assert(tools.gameObject.name == "QZFileTools" and F.instance == tools)
    tools:SaveLocalData(TMP .. "/c/d/s.png", PNG)
    local ok, err = pcall(tools.SaveLocalData, tools, "bare", "x")
    assert(not ok and tostring(err):find("no folder part"), tostring(err))

    local param = {}
    local got, gotParam
    tools:StartLoadSprite(TMP .. "/c/d/s.png", "", function(s, p) got, gotParam = s, p end, param)
    assert(got ~= nil and gotParam == param, "a cached sprite calls back at once")
    assert(tools:LoadSprite(TMP .. "/x", "", function() end, nil) ~= nil)

    failed = false
    tools:StartLoadSprite(TMP .. "/none.png", CLOSED, function(s, p)
      failed = (s == nil and p == 7)
    end, 7)
    assert(failed == false)
  )");
  // The callback sets `failed` only if it got no sprite and its own parameter 7 back, so this wait
  // checks both.
  ASSERT_TRUE(StepUntil("failed"));
  // A failed download must leave nothing behind, as a file at that path would be taken for a
  // cached sprite next time.
  EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

// What a script sees of a file that another process is writing: an error naming the file at
// once, and, when its own write fails, the old file kept.
TEST_F(StorageFilesLuaTest, FileToolsUnderLocksAndFailedWrites) {
  const std::string path = (dir_ / "shared.bin").string();
  std::ofstream(path) << "old";
  vm_->SetGlobal("PATH", path);
  {
    // A flock lock belongs to the open file description, so a lock held through this descriptor
    // also blocks a separate open in the same process. No second process is needed to play the
    // writer.
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    Run(R"(
      local ok, err = pcall(Tools.QZFileTools.ReadFile, PATH)
      assert(not ok, "read a file locked for writing")
      assert(tostring(err):find(PATH, 1, true) and tostring(err):find("locked"), tostring(err))
    )");
    ::close(fd);
  }
  // Closing the descriptor dropped the lock, so the same read now succeeds.
  Run("assert(Tools.QZFileTools.ReadFile(PATH) == 'old')");

  // The file size limit applies to a whole process, so the failing write runs in a child and the
  // test process keeps its own limit. The child inherits a copy of the VM with PATH already set.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // With SIGXFSZ ignored, passing the size limit makes the write return an error instead of
  // killing the child.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The script writes 100000 bytes against a limit of 4096, so the write fails after it has
    // begun, which is when an old file could be lost.
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Exit codes: 0 if the error named the file, 1 if it didn't, 3 if an exception ended the
    // attempt. The child leaves through `_exit` and lets no exception out, or it would go on
    // running the test program as a second copy.
    int code = 3;
    try {
      vm_->DoString(R"(
        ok, err = pcall(Tools.QZFileTools.WriteFile, PATH, string.rep("n", 100000))
        failedNamingTheFile = not ok and tostring(err):find(PATH, 1, true) ~= nil
      )");
      code = vm_->Global("failedNamingTheFile")->As<bool>() ? 0 : 1;
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False if a signal ended the child, in which case there is no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  Run("assert(Tools.QZFileTools.ReadFile(PATH) == 'old', 'the failed write kept the old file')");
}

// Covers two reads of one path, a missing file and a reader built by hand. While a path is being
// read, a second StartRead returns another reader, but its callback never runs. AddReading
// likewise accepts a path's reader once and refuses it the second time.
TEST_F(StorageFilesLuaTest, ReadFile) {
  std::ofstream(dir_ / "r.txt") << "content";
  Run(R"(
    local R = Tools.QZReadFile
    local path = TMP .. "/r.txt"
    done, calls, second = false, 0, 0
    local reader = R.StartRead(path, function(r)
      calls = calls + 1
      text, err, inside = r.data, r.haveError, R.IsReading(path)
      done = true
    end)
    local other = R.StartRead(path, function() second = second + 1 end)
    assert(other ~= reader and R.IsReading(path) and R.GetReadProcess(path) == 0)

    missing = false
    R.StartRead(TMP .. "/none", function(r) missing = r.haveError and r.data == nil end)

    local manual = R(TMP .. "/nope", function(r) manualDone = r.haveError end)
    manual.process = 0.5
    assert(manual.process == 0.5 and R.AddReading(manual) and not R.AddReading(manual))
    assert(R.GetReadProcess(TMP .. "/nope") == 0.5)
    manual:StartReading()
  )");
  // The flags stay true once set, so the three waits work whichever read finishes first.
  ASSERT_TRUE(StepUntil("done"));
  ASSERT_TRUE(StepUntil("missing"));
  ASSERT_TRUE(StepUntil("manualDone"));
  // `inside` was taken within the callback, where the path still counts as being read. By now it
  // no longer does.
  Run(R"(
    assert(text == "content" and err == false and inside == true)
    assert(calls == 1 and second == 0)
    assert(not Tools.QZReadFile.IsReading(TMP .. "/r.txt"))
  )");
}

TEST_F(StorageFilesLuaTest, AssetHelpersAndShader) {
  // One bundle named "hall" holds a single entry whose body is "{}", enough for a template load to
  // succeed.
  qz::engine::AssetBundleWriter().Add("ui/panel", "GameObject", {'{', '}'}).WriteTo((dir_ / "hall").string());
  auto go = Engine::Get().CreateObject("Panel");
  // The Image is what FindShader reports through IsImage once the script adds it to this object.
  go->AddComponent<qz::engine::Image>();
  vm_->SetGlobal("GO", go);
  // With `useAB` false the template load returns nil and calls back with nil, although the bundle
  // exists. With it true the same load succeeds, also for "HALL", so the case of the bundle name
  // doesn't matter. A missing asset gives nil, but a missing bundle or an unknown class is an
  // error that names it.
  Run(R"(
    local T = Tools_test
    assert(T == CS.Tools_test and T.useAB == false)
    assert(T.GetSceneObjectByName(GO, "Panel") == GO and T.GetSceneObjectByName(GO, "x") == nil)
    assert(T.GetSceneObjectByName(nil, "Panel") == nil and T.GetSceneObjectByName(GO, nil) == nil)
    assert(T.LoadSpriteFormTPsheet("a", "b") == nil)
    local called = false
    assert(T.LoadTemplateAsSceneObject("ui/panel", "hall", function(a) called = (a == nil) end) == nil and called)
    T.useAB = true
    local asset
    assert(T.LoadTemplateAsSceneObject("ui/panel", "HALL", function(a) asset = a end) ~= nil and asset ~= nil)
    assert(T.LoadTemplateAsSceneObject("ui/panel", "hall") ~= nil)
    assert(T.LoadSprite("ui/none", "hall") == nil)
    assert(T.LoadAssetBundle("hall") ~= nil)
    local ok, err = pcall(T.LoadAssetBundle, "none")
    assert(not ok and tostring(err):find("none"), tostring(err))
    ok, err = pcall(T.AddComponent, GO, "NoSuchClass")
    assert(not ok and tostring(err):find("NoSuchClass"), tostring(err))

    local f = T.AddComponent(GO, "FindShader")
    assert(f ~= nil and f.enabled == true and f.gameObject == GO)
    assert(getmetatable(f).__name == "FindShader", "a component by class name reads as its own class")
    assert(f.IsImage == true and f.IsParticle == false and f.IsSkinMeshRender == false)
    assert(f.ShaderName == nil)
    f.ShaderName = "Unlit/Color"
    f.IsImage = false
    assert(f.ShaderName == "Unlit/Color" and f.IsImage == false and FindShader == CS.FindShader)
    ADDED = f
  )");
  auto shader = go->GetComponent<FindShader>();
  ASSERT_TRUE(shader);
  EXPECT_EQ(shader->ShaderName, std::optional<std::string>("Unlit/Color"));
  // Handing the component over again from C++ must give the very value the script already holds.
  // `rawequal` skips any `__eq` metamethod, so equal but separate wrappers would fail.
  vm_->SetGlobal("F", shader);
  Run(R"(assert(rawequal(F, ADDED), "one value per component"))");

  auto child = Engine::Get().CreateObject("Child");
  child->SetParent(go);
  auto grandchild = Engine::Get().CreateObject("Deep");
  grandchild->SetParent(child);
  // The search has to go down two levels and find inactive objects too.
  grandchild->SetActive(false);
  // Names match by exact case: "Deep" is found and "deep" isn't.
  Run(R"(
    local deep = Tools_test.GetSceneObjectByName(GO, "Deep")
    assert(deep ~= nil and deep.name == "Deep" and deep.parent.parent == GO)
    assert(Tools_test.GetSceneObjectByName(GO, "deep") == nil)
  )");
}

TEST_F(StorageFilesLuaTest, GoConvertToGoPosition) {
  // An overlay canvas with a panel 300 left of the centre and a coin 200 right, 100 up.
  auto canvas = Engine::Get().CreateObject("Canvas");
  canvas->AddComponent<qz::engine::Canvas>();
  auto panel = Engine::Get().CreateObject("Panel");
  auto coin = Engine::Get().CreateObject("Coin");
  for (const auto& o : {panel, coin}) {
    // False keeps the local values as they are instead of preserving the world position. The
    // positions that count are set below.
    o->SetParent(canvas, false);
    o->AddComponent<qz::engine::Image>();
  }
  panel->transform().SetLocalPosition({-300, 0, 0});
  coin->transform().SetLocalPosition({200, 100, 0});
  vm_->SetGlobal("PANEL", panel);
  vm_->SetGlobal("COIN", coin);
  // The result is the way from the first object to the second: x = 200 - (-300) = 500 and y = 100
  // - 0 = 100. An absent object or one without a RectTransform is an error that says which.
  Run(R"(
    local p = Tools_test.GoConvertToGoPosition(PANEL, COIN, nil)
    assert(p.x == 500 and p.y == 100, tostring(p.x) .. "," .. tostring(p.y))
    local ok, err = pcall(Tools_test.GoConvertToGoPosition, nil, COIN, nil)
    assert(not ok and tostring(err):find("go1 is absent"), tostring(err))
    ok, err = pcall(Tools_test.GoConvertToGoPosition, GameObject("Plain"), COIN)
    assert(not ok and tostring(err):find("Plain has no RectTransform"), tostring(err))
  )");
}

TEST_F(StorageFilesLuaTest, BundleStream) {
  const std::string key = "ab";
  // The stream XORs each byte with the key repeated along the file, so the third byte uses 'a'
  // again. On disk "hi!" is 0x09, 0x0B, 0x40.
  std::ofstream(dir_ / "s.bin", std::ios::binary) << std::string{'h' ^ 'a', 'i' ^ 'b', '!' ^ 'a'};
  auto stream = std::make_shared<AssetBundleStream>((dir_ / "s.bin").string(), key);
  vm_->SetGlobal("S", stream);
  // Lua strings can't be changed in place, so Read returns the count and a new buffer: three bytes
  // at offset 1 of "...." give ".hi!". Reading from position 1 gives "i!" only if the key follows
  // the file position, not the start of the read. At the end the count is 0 and the buffer comes
  // back unchanged. Seek(-1, 2) counts from the end: 3 - 1 = 2.
  Run(R"(
    assert(S.Length == 3 and S.Position == 0)
    local n, buf = S:Read("....", 1, 3)
    assert(n == 3 and buf == ".hi!", buf)
    S.Position = 1
    n, buf = S:Read("xx", 0, 2)
    assert(n == 2 and buf == "i!")
    n, buf = S:Read("xx", 0, 2)
    assert(n == 0 and buf == "xx")
    assert(S:Seek(-1, 2) == 2)
    assert(not pcall(S.Read, S, "x", 0, 5))
    S:Close()
  )");
}

TEST_F(StorageFilesLuaTest, Zip) {
  fs::create_directories(dir_ / "d/e");
  std::ofstream(dir_ / "d/f.txt") << "f";
  std::ofstream(dir_ / "d/e/g.txt") << "g";
  // ZipDir adds ".zip" to the target and drops folders, so e/g.txt unpacks as out/g.txt. ZipFile
  // with a nil target writes f.zip beside f.txt, while a given target such as g.any is used as it
  // stands. GetAllDirFiles lists one folder level and adds to the table it is given, so `keep`
  // survives. GetAllDirsFiles goes into subfolders.
  Run(R"(
    local Z = ZipHelper
    assert(Z == CS.ZipHelper)
    assert(Z.ZipManyFilesOrDictorys({TMP .. "/d"}, TMP .. "/d.zip", "pw") == true)
    assert(Z.ZipManyFilesOrDictorys({}, TMP .. "/empty.zip") == true)
    Z.UnZip(TMP .. "/empty.zip")
    Z.ZipDir(TMP .. "/d", TMP .. "/flat", 9)
    Z.UnZip(TMP .. "/flat.zip", TMP .. "/out")
    assert(Tools.QZFileTools.ReadFile(TMP .. "/out/g.txt") == "g")
    Z.ZipFile(TMP .. "/d/f.txt", nil, 0)
    Z.UnZip(TMP .. "/d/f.zip", TMP .. "/one")
    assert(Tools.QZFileTools.ReadFile(TMP .. "/one/f.txt") == "f")
    Z.ZipFile(TMP .. "/d/e/g.txt", TMP .. "/g.any")
    Z.SetDefaultCodePage(936)
    Z.UnZip(TMP .. "/g.any", TMP .. "/two")
    assert(Tools.QZFileTools.ReadFile(TMP .. "/two/g.txt") == "g")

    local all = Z.GetAllFies(TMP .. "/d")
    assert(type(all[TMP .. "/d/e/g.txt"]) == "number" and all[TMP .. "/d/f.txt"] ~= nil)
    local some = {keep = 1}
    Z.GetAllDirFiles(TMP .. "/d", some)
    assert(some[TMP .. "/d/f.txt"] ~= nil and some[TMP .. "/d/e/g.txt"] == nil and some.keep == 1)
    local deep = {}
    Z.GetAllDirsFiles({TMP .. "/d"}, deep)
    assert(deep[TMP .. "/d/e/g.txt"] ~= nil)

    local ok, err = pcall(Z.UnZip, "")
    assert(not ok and tostring(err):find("压缩文件不能为空！"), tostring(err))
    ok, err = pcall(Z.UnZip, nil)
    assert(not ok and tostring(err):find("压缩文件不存在！"), tostring(err))
    ok, err = pcall(Z.ZipManyFilesOrDictorys, {TMP .. "/nothing"}, TMP .. "/x.zip")
    assert(not ok and tostring(err):find("指定要压缩的文件: " .. TMP .. "/nothing 不存在!", 1, true), tostring(err))
    ok, err = pcall(Z.GetAllFies, TMP .. "/nowhere")
    assert(not ok and tostring(err):find("没有找到!"), tostring(err))
  )");
  // The system's unzip reads the archive as an independent check that the password and the format
  // are understood outside this code.
  EXPECT_EQ(system(("unzip -P pw -qo -d " + (dir_ / "check").string() + " " + (dir_ / "d.zip").string()).c_str()), 0);
  EXPECT_TRUE(fs::exists(dir_ / "check/d/e/g.txt"));
}

TEST_F(StorageFilesLuaTest, ScriptStartsTheLoadSpriteRoutineOnTheToolsBehaviour) {
  // The width of 3 is checked at the end, which ties the loaded sprite to the image served here.
  qz::engine::Texture2D t(3, 2);
  const auto png = t.EncodeToPNG();
  // The handlers hold `png` by reference. It is declared before the server and so outlives it.
  qz::engine::testing::LoopbackServer server([&png](httplib::Server& s) {
    s.Get("/s.png", [&png](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
  });
  vm_->SetGlobal("URL", server.Url("/s.png"));
  // Helpers for this test's VM alone: one tells which thread the callback runs on, the other reads
  // the sprite's texture width.
  qz::lua::Registry(*vm_)
      .Namespace("Test")
      .Function("OnMainThread", [] { return Engine::IsMainThread(); })
      .Function("Width", [](const qz::engine::Sprite& sprite) { return sprite.texture()->width(); });
  // LoadSprite only builds the routine, and no work happens until StartCoroutine runs it. Even
  // then the callback waits for a later frame, so `loaded` is still false on the last line.
  Run(R"(
    local tools = Tools.QZFileTools.instance
    loaded = false
    local routine = tools:LoadSprite(TMP .. "/cache/s.png", URL, function(sprite, param)
      width, gotParam, onMain = sprite and Test.Width(sprite), param, Test.OnMainThread()
      loaded = true
    end, "p")
    assert(loaded == false, "nothing happens before the routine runs")
    co = tools:StartCoroutine(routine)
    assert(loaded == false, "the download answers on a later frame")
  )");
  ASSERT_TRUE(StepUntil("loaded"));
  Run(R"(assert(width == 3 and gotParam == "p" and onMain == true, tostring(width)))");
  // The download was also stored on disk, with its folder created on the way.
  EXPECT_TRUE(fs::exists(dir_ / "cache/s.png"));

  // Stopped before it is resumed again, a routine never calls back.
  Run(R"(
    local tools = Tools.QZFileTools.instance
    stopped = false
    local r = tools:LoadSprite(TMP .. "/cache/t.png", URL, function() stopped = true end, nil)
    tools:StartCoroutine(r)
    tools:StopCoroutine(r)
  )");
  // Something that must not happen can't be waited for, so a fixed 20 frames give the stopped
  // routine its chance to call back.
  for (int i = 0; i < 20; ++i) Engine::Get().Step(0.01f);
  EXPECT_FALSE(vm_->Globals().Get<bool>("stopped"));
}

// Files of one name in different folders, and folders linked into the tree, as a script zips them.
TEST_F(StorageFilesLuaTest, ZipKeepsFilesOfOneNameAndWalksLinksOnce) {
  fs::create_directories(dir_ / "t/x");
  fs::create_directories(dir_ / "t/y");
  std::ofstream(dir_ / "t/x/1.txt") << "x";
  std::ofstream(dir_ / "t/y/1.txt") << "y";
  // The link points back to the top of the tree, so a walk that followed it blindly would find the
  // same two files again and again.
  fs::create_directory_symlink(dir_ / "t", dir_ / "t/x/loop");
  Run(R"(
    local Z = ZipHelper
    Z.ZipDir(TMP .. "/t", TMP .. "/flat", 6)
    assert(Z.ZipManyFilesOrDictorys({TMP .. "/t", TMP .. "/t/x/1.txt", TMP .. "/t/y/1.txt"}, TMP .. "/tree.zip") == true)
    local n = 0
    for path in pairs(Z.GetAllFies(TMP .. "/t")) do n = n + 1 end
    assert(n == 2, "the loop is walked once: " .. n)
  )");
  // Counts archive entries whose whole name matches, so "t/x/1.txt" isn't counted as "1.txt". With
  // no match grep still prints 0, so -1 means that the command gave no number.
  const auto count = [](const std::string& archive, const std::string& name) {
    const std::string cmd = "unzip -Z1 " + archive + " | grep -cx '" + name + "'";
    FILE* p = popen(cmd.c_str(), "r");
    int n = -1;
    if (p != nullptr && std::fscanf(p, "%d", &n) != 1) n = -1;
    if (p != nullptr) pclose(p);
    return n;
  };
  // ZipDir stores bare file names, so both files become "1.txt" and neither may replace the other.
  EXPECT_EQ(count((dir_ / "flat.zip").string(), "1.txt"), 2);
  EXPECT_EQ(count((dir_ / "tree.zip").string(), "t/x/1.txt"), 1);
  EXPECT_EQ(count((dir_ / "tree.zip").string(), "t/y/1.txt"), 1);
  // These two come from the files listed one by one, which are stored without their folders. The
  // copies found through the folder keep their "t/..." paths.
  EXPECT_EQ(count((dir_ / "tree.zip").string(), "1.txt"), 2);
  EXPECT_EQ(count((dir_ / "tree.zip").string(), "t/x/loop/"), 0);
}

}  // namespace
