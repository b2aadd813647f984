// SdkManager: the scripts' facade over the game's own Android activity
// ("game.plorix.vek.MainActivity", static field "MyActivity") and the social kit. Every
// operation reports its outcome to the one result function as (SDK_ID, success, payload array).
//
// Activity calls report (id, the activity's boolean answer, {}); with no activity they report
// (id, false, {}) at once; on a platform other than Android (with an activity) they return
// without a report. An error of the Android side reaches the calling script.
//
// Picture tasks (ShareData, SaveImgToSystemAlbum) download the picture (a web or "file://"
// address) frame by frame, then write it under a name made of the seconds value; a second
// picture of the same second gets "_1", "_2", ... instead of replacing the first. A download that
// fails or yields no picture reports (id, false, {}) and an information line; a file that cannot
// be written does the same. The gallery folder is a setting (default "/sdcard/DCIM/SaveImage").
//
// Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "android/java_object.h"
#include "kits/social/social_kit.h"
#include "kits/social/uri.h"
#include "engine/assets/texture2d.h"
#include "engine/component.h"

class SdkManager : public qz::engine::Component {
 public:
  enum class SDK_ID : std::int32_t {
    FBLOGIN = 1,
    FBOUT = 2,
    FBSHARE = 3,
    FBINFO = 4,
    FBFRIEND = 5,
    SHARE = 6,
    SAVEPRO = 7,
    TIPS = 8,
    COPYTXT = 9,
    CAPTURE = 10,
    JUMPAPP = 11,
    ISMOBILE = 12,
    INSTALLAPK = 13,
  };
  using LuaCallBack = std::function<void(SDK_ID, bool, std::vector<std::string>)>;

  static constexpr const char* kGameActivityClass = "game.plorix.vek.MainActivity";
  static constexpr const char* kDefaultGalleryFolder = "/sdcard/DCIM/SaveImage";
  static std::string GalleryFolder();
  static void SetGalleryFolder(std::string folder);

  // The seconds value of a picture name (local time since the local time of the epoch).
  static std::string SecondsValue();

  void Start() override;

  void SetSdkCallBack(LuaCallBack callback) { _LuaCallBack = std::move(callback); }
  const LuaCallBack& SdkCallBack() const { return _LuaCallBack; }
  void SendToLua(SDK_ID ID, bool isplay, std::vector<std::string> arg);

  // ---- social kit (completions from any thread are handled on the main thread) ----
  static constexpr const char* kInitFailedText = "初始化FB失败";
  void FBLogin();
  void Login();
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void AuthCallback(const qz::kits::SocialLoginResult& result);
  void FBLogout();
  void FBShareLink(const qz::kits::Uri& uri, const std::string& contentTitle, const std::string& contentDesc,
                   const std::optional<qz::kits::Uri>& picUri, std::function<void()> ok, std::function<void()> fail);
  void GetFBInfo();
  void GetFBFriendInGame();

  void ShowTips(const std::string& Tips);
  void ClickCopy(const std::string& str);
  void JumpApp(const std::string& packname, const std::string& activity);
  void IsMobile(const std::string& packname);
  void InstallApk(const std::string& apkUrl);
  // Screenshot written as <seconds>.png in the persistent-data folder and shared. A failed write
  // reaches the caller.
  void CaptureScreen();
  void ShareData(const std::string& msgTitle, const std::string& msg, const std::string& ImgUrl);
  void SaveImgToSystemAlbum(const std::string& url);

  // The game activity (null before Start or when absent).
  const std::shared_ptr<qz::android::JavaObject>& activity() const { return m_activity; }

 private:
  // The simple activity call: (method, args) answered by a boolean, reported under `id`.
  void ActivityCall(SDK_ID id, const std::string& method, std::vector<qz::android::JavaValue> args);
  // Downloads `url`, then `finish` writes the picture and asks the activity; its answer is
  // reported under `id`.
  void StartPictureTask(SDK_ID id, std::string url, std::function<bool(const qz::engine::Texture2D&)> finish);

  void GraphReport(SDK_ID id, const std::string& query);

  std::optional<qz::android::JavaClass> jc;
  std::shared_ptr<qz::android::JavaObject> m_activity;
  LuaCallBack _LuaCallBack;
};
