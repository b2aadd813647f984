#include "platform/sdk_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/application.h"
#include "engine/assets/texture2d.h"
#include "engine/temp_folder_test_support.h"
#include "platform/platform_test_support.h"

namespace {

namespace fs = std::filesystem;
using qz::android::JavaValue;
using qz::engine::Application;
using qz::engine::LogType;

class SdkManagerTest : public LuaUsage::testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Application::SetPersistentDataPath(data_.path().string());
    SdkManager::SetGalleryFolder((data_.path() / "gallery").string());
    Run(R"(
      F = QZFake.Android; G = F.GameClass
      reports = {}
      function record(id, ok, arr)
        reports[#reports + 1] = string.format('%d:%s:%d', id, tostring(ok), #arr)
        last_arr = arr
      end
    )");
  }
  void TearDown() override {
    SdkManager::SetGalleryFolder(SdkManager::kDefaultGalleryFolder);
    PlatformTest::TearDown();
  }
  // The component on a new object, started, with the result function set by the script.
  void MakeSdk(bool withCallback = true) {
    auto obj = qz::engine::Engine::Get().CreateObject("Sdk");
    auto sdk = obj->AddComponent<SdkManager>();
    Step();  // Start
    vm_->SetGlobal("sdk", sdk);
    if (withCallback) Run("sdk:SetSdkCallBack(record)");
  }
  std::string Reports() {
    Run("_r = table.concat(reports, ' ')");
    return Str("_r");
  }
  // The last call of `method` in the journal.
  std::vector<JavaValue> LastArgs(const std::string& method) {
    std::vector<JavaValue> out;
    for (const auto& e : fake().Journal()) {
      if (e.kind == "call" && e.member == method) out = e.args;
    }
    return out;
  }
  bool StepUntilReports(std::size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
      Run("_n = #reports");
      if (static_cast<std::size_t>(Get<int>("_n")) >= n) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
    }
  }
  std::string PngFile() {
    qz::engine::Texture2D t(3, 2);
    t.SetPixel(2, 1, {10, 20, 30, 255});
    const auto png = t.EncodeToPNG();
    const fs::path p = data_.path() / "source.png";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return "file://" + p.string();
  }
  static std::vector<std::uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  qz::engine::TestFolder data_{"qz-sdk-"};
};

TEST_F(SdkManagerTest, ActivityCallsReportTheActivitysAnswer) {
  struct Case {
    const char* call;
    const char* method;
    int id;
    std::vector<JavaValue> args;
  };
  const Case cases[] = {
      {"sdk:ShowTips('hello')", "ShowTips", 8, {JavaValue("hello")}},
      {"sdk:ClickCopy('text')", "onClickCopy", 9, {JavaValue("text")}},
      {"sdk:JumpApp('com.other', 'Main')", "OnJumpApp", 11, {JavaValue("com.other"), JavaValue("Main")}},
      {"sdk:IsMobile('com.other')", "isMobile_spExist", 12, {JavaValue("com.other")}},
      {"sdk:InstallApk('http://h/a.apk')", "installAPK", 13, {JavaValue("http://h/a.apk")}},
  };
  MakeSdk();
  for (const Case& c : cases) {
    Run(std::string("reports = {}; F.Answer(G, '") + c.method + "', true); " + c.call);
    EXPECT_EQ(Reports(), std::to_string(c.id) + ":true:0") << c.call;
    EXPECT_EQ(LastArgs(c.method), c.args) << c.call;
    Run(std::string("reports = {}; F.Answer(G, '") + c.method + "', false); " + c.call);
    EXPECT_EQ(Reports(), std::to_string(c.id) + ":false:0") << c.call;
  }
}

TEST_F(SdkManagerTest, WithoutTheActivityEveryOperationFailsAtOnce) {
  Run("F.StaticObject(G, 'MyActivity', nil)");
  MakeSdk();
  Run(R"(
    sdk:ShowTips('a'); sdk:ClickCopy('a'); sdk:JumpApp('a', 'b'); sdk:IsMobile('a'); sdk:InstallApk('a')
    sdk:CaptureScreen(); sdk:ShareData('t', 'm', 'file:///x.png'); sdk:SaveImgToSystemAlbum('file:///x.png')
  )");
  EXPECT_EQ(Reports(), "8:false:0 9:false:0 11:false:0 12:false:0 13:false:0 10:false:0 6:false:0 7:false:0");
}

TEST_F(SdkManagerTest, OnAnotherPlatformTheActivityIsNotAskedAndNothingIsReported) {
  Application::SetPlatform("IPhonePlayer");
  MakeSdk();
  fake().ClearJournal();
  Run(R"(
    sdk:ShowTips('a'); sdk:JumpApp('a', 'b'); sdk:CaptureScreen()
    sdk:ShareData('t', 'm', 'file:///x.png'); sdk:SaveImgToSystemAlbum('file:///x.png')
  )");
  Step(3);
  EXPECT_EQ(Reports(), "");
  EXPECT_TRUE(LastArgs("ShowTips").empty() && fake().Journal().empty());
}

TEST_F(SdkManagerTest, WithoutAResultFunctionTheCallsStillHappen) {
  MakeSdk(/*withCallback=*/false);
  Run("sdk:JumpApp('com.other', 'Main')");
  EXPECT_EQ(LastArgs("OnJumpApp").size(), 2u);
  EXPECT_EQ(Reports(), "");
}

TEST_F(SdkManagerTest, ScriptsReportThroughSendToLuaWithTheArrayAsOneValue) {
  MakeSdk();
  Run(R"(
    sdk:SendToLua(SdkManager.SDK_ID.TIPS, true, {'a', 'b'})
    second = last_arr[2]
    names = SdkManager.SDK_ID.__names[13] .. SdkManager.SDK_ID.FBLOGIN .. SdkManager.SDK_ID.__CastFrom('CAPTURE')
  )");
  EXPECT_EQ(Reports(), "8:true:2");
  EXPECT_EQ(Str("second"), "b");
  EXPECT_EQ(Str("names"), "INSTALLAPK110");
}

// The payload is an array of objects: a script's own report may carry any values, or none.
TEST_F(SdkManagerTest, AScriptsReportCarriesAnArrayOfAnyValuesOrNil) {
  MakeSdk();
  Run(R"(
    sdk:SetSdkCallBack(function(id, ok, arr) got_id, got_ok, got_arr = id, ok, arr end)
    local mine = {'text', 2, true, 1.5}
    sdk:SendToLua(SdkManager.SDK_ID.SHARE, false, mine)
    same = got_arr == mine
    second_type = math.type(got_arr[2])
    id_ok = tostring(got_id) .. ':' .. tostring(got_ok)
    sdk:SendToLua(SdkManager.SDK_ID.TIPS, true, nil)
    none = got_arr == nil and got_id == SdkManager.SDK_ID.TIPS
    ok, err = pcall(function() sdk:SendToLua(SdkManager.SDK_ID.TIPS, true, 5) end)
  )");
  EXPECT_TRUE(Get<bool>("same"));
  EXPECT_EQ(Str("second_type"), "integer");
  EXPECT_EQ(Str("id_ok"), "6:false");
  EXPECT_TRUE(Get<bool>("none"));
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Str("err").find("bad argument #3 to 'SendToLua'"), std::string::npos) << Str("err");
}

TEST_F(SdkManagerTest, AJavaErrorReachesTheScriptWithoutAReport) {
  MakeSdk();
  Run("F.Throw(G, 'ShowTips', 'java.lang.RuntimeException: no window'); ok, err = pcall(sdk.ShowTips, sdk, 'x')");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Str("err").find("no window"), std::string::npos);
  EXPECT_EQ(Reports(), "");
}

TEST_F(SdkManagerTest, CaptureScreenSharesAScreenSizedPng) {
  MakeSdk();
  Run("F.Answer(G, 'shareMsg', true); sdk:CaptureScreen()");
  EXPECT_EQ(Reports(), "10:true:0");
  const auto args = LastArgs("shareMsg");
  ASSERT_EQ(args.size(), 3u);
  EXPECT_TRUE(args[0].isNull() && args[1].isNull()) << "two nulls before the path";
  const std::string path = args[2].As<std::string>();
  EXPECT_EQ(fs::path(path).parent_path(), data_.path());
  EXPECT_EQ(fs::path(path).extension(), ".png");
  const std::string stem = fs::path(path).stem().string();
  EXPECT_TRUE(!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos) << stem;
  auto picture = qz::engine::Texture2D::Decode(Read(path));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 1920);
  EXPECT_EQ(picture->height(), 1080);
  EXPECT_EQ(picture->GetPixel(5, 5), (qz::engine::Color32{0, 0, 0, 255}));
}

TEST_F(SdkManagerTest, ShareDataSharesTheDownloadedPictureAsPngUnderAJpgName) {
  MakeSdk();
  const std::string url = PngFile();
  vm_->SetGlobal("url", url);
  Run("F.Answer(G, 'shareMsg', true); sdk:ShareData('title', 'msg', url); sdk:ShareData('title', 'msg', url)");
  EXPECT_EQ(Reports(), "") << "the task waits for its download";
  ASSERT_TRUE(StepUntilReports(2));
  EXPECT_EQ(Reports(), "6:true:0 6:true:0");
  std::vector<std::string> paths;
  for (const auto& e : fake().Journal()) {
    if (e.member == "shareMsg") {
      EXPECT_EQ(e.args[0], JavaValue("title"));
      EXPECT_EQ(e.args[1], JavaValue("msg"));
      paths.push_back(e.args[2].As<std::string>());
    }
  }
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_NE(paths[0], paths[1]) << "two pictures of the same second keep their own files";
  for (const auto& p : paths) {
    EXPECT_EQ(fs::path(p).extension(), ".jpg");
    const auto bytes = Read(p);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P') << "PNG content";
    EXPECT_EQ(qz::engine::Texture2D::Decode(bytes)->GetPixel(2, 1), (qz::engine::Color32{10, 20, 30, 255}));
  }
}

TEST_F(SdkManagerTest, AFailedDownloadReportsFailureAndSharesNothing) {
  MakeSdk();
  // One after the other: two downloads in flight may finish in either order.
  Run("sdk:ShareData('t', 'm', 'file:///no/such/picture.png?token=secret')");
  ASSERT_TRUE(StepUntilReports(1));
  Run("sdk:SaveImgToSystemAlbum('file:///no/such.png')");
  ASSERT_TRUE(StepUntilReports(2));
  EXPECT_EQ(Reports(), "6:false:0 7:false:0");
  EXPECT_TRUE(LastArgs("shareMsg").empty());
  EXPECT_TRUE(LastArgs("scanFile").empty());
  EXPECT_TRUE(log_.Contains(LogType::Log, "picture download failed"));
  EXPECT_FALSE(log_.Contains("secret")) << "the address's query stays out of the log";
}

TEST_F(SdkManagerTest, SaveImgWritesAJpegIntoTheGalleryAndScansIt) {
  MakeSdk();
  vm_->SetGlobal("url", PngFile());
  Run("F.Answer(G, 'scanFile', true); sdk:SaveImgToSystemAlbum(url)");
  ASSERT_TRUE(StepUntilReports(1));
  EXPECT_EQ(Reports(), "7:true:0");
  const auto args = LastArgs("scanFile");
  ASSERT_EQ(args.size(), 1u);
  const std::string path = args[0].As<std::string>();
  EXPECT_EQ(fs::path(path).parent_path(), data_.path() / "gallery");
  const auto bytes = Read(path);
  ASSERT_GT(bytes.size(), 3u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
}

TEST_F(SdkManagerTest, AnUnwritableGalleryReportsFailureWithAnInformationLine) {
  std::ofstream(data_.path() / "plain-file") << "x";
  SdkManager::SetGalleryFolder((data_.path() / "plain-file" / "gallery").string());
  MakeSdk();
  vm_->SetGlobal("url", PngFile());
  Run("sdk:SaveImgToSystemAlbum(url)");
  ASSERT_TRUE(StepUntilReports(1));
  EXPECT_EQ(Reports(), "7:false:0");
  EXPECT_TRUE(LastArgs("scanFile").empty());
  EXPECT_GE(log_.Count(LogType::Log), 1u);
}

}  // namespace
