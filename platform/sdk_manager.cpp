#include "platform/sdk_manager.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <ios>
#include <mutex>
#include <system_error>

#include "engine/application.h"
#include "engine/assets/screen_picture.h"
#include "engine/log.h"
#include "engine/web/web_request.h"
#include "foundation/loom.h"

namespace {

namespace fs = std::filesystem;
using qz::android::JavaValue;
using qz::engine::Application;
using qz::engine::Log;
using qz::engine::Texture2D;

std::mutex g_gallery_mutex;  // guards g_gallery
std::string g_gallery = SdkManager::kDefaultGalleryFolder;

bool OnAndroid() { return Application::platform() == "Android"; }

// Writes the whole file; a failure is an input/output error.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) throw std::ios_base::failure("cannot write " + path, std::make_error_code(std::errc::io_error));
}

// folder/<seconds><ext>, or folder/<seconds>_<n><ext> when that name is taken.
std::string FreshPicturePath(const std::string& folder, const std::string& ext) {
  const std::string base = folder + "/" + SdkManager::SecondsValue();
  std::string path = base + ext;
  for (int n = 1; fs::exists(path); ++n) path = base + "_" + std::to_string(n) + ext;
  return path;
}

// The address without its query, for log lines.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

std::string SdkManager::GalleryFolder() {
  std::lock_guard lock(g_gallery_mutex);
  return g_gallery;
}

void SdkManager::SetGalleryFolder(std::string folder) {
  std::lock_guard lock(g_gallery_mutex);
  g_gallery = std::move(folder);
}

std::string SdkManager::SecondsValue() {
  const std::time_t now = std::time(nullptr);
  const std::time_t epoch = 0;
  std::tm nowLocal{}, epochLocal{};
  localtime_r(&now, &nowLocal);
  localtime_r(&epoch, &epochLocal);
  const long long seconds = static_cast<long long>(now) + nowLocal.tm_gmtoff - epochLocal.tm_gmtoff;
  return std::to_string(seconds < 0 ? -seconds : seconds);
}

void SdkManager::Start() {
  QZPlat::Loom::Init();
  jc.emplace(kGameActivityClass);
  m_activity = jc->GetStaticObject("MyActivity");
}

void SdkManager::SendToLua(SDK_ID ID, bool isplay, std::vector<std::string> arg) {
  if (!_LuaCallBack) return;
  _LuaCallBack(ID, isplay, std::move(arg));
}

void SdkManager::ActivityCall(SDK_ID id, const std::string& method, std::vector<JavaValue> args) {
  bool isplay = false;
  if (m_activity) {
    if (!OnAndroid()) return;
    isplay = m_activity->Call<bool>(method, args);
  }
  SendToLua(id, isplay, {});
}

void SdkManager::ShowTips(const std::string& Tips) { ActivityCall(SDK_ID::TIPS, "ShowTips", {JavaValue(Tips)}); }
void SdkManager::ClickCopy(const std::string& str) { ActivityCall(SDK_ID::COPYTXT, "onClickCopy", {JavaValue(str)}); }
void SdkManager::JumpApp(const std::string& packname, const std::string& activity) {
  ActivityCall(SDK_ID::JUMPAPP, "OnJumpApp", {JavaValue(packname), JavaValue(activity)});
}
void SdkManager::IsMobile(const std::string& packname) {
  ActivityCall(SDK_ID::ISMOBILE, "isMobile_spExist", {JavaValue(packname)});
}
void SdkManager::InstallApk(const std::string& apkUrl) {
  ActivityCall(SDK_ID::INSTALLAPK, "installAPK", {JavaValue(apkUrl)});
}

void SdkManager::CaptureScreen() {
  if (!m_activity) {
    SendToLua(SDK_ID::CAPTURE, false, {});
    return;
  }
  if (!OnAndroid()) return;
  const qz::engine::ScreenSize size = qz::engine::CurrentScreenSize();
  Texture2D tex(size.width, size.height, qz::engine::TextureFormat::RGB24, false);
  tex.ReadPixels({0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}, 0, 0);
  tex.Apply();
  const std::string path = Application::persistentDataPath() + "/" + SecondsValue() + ".png";
  WriteFile(path, tex.EncodeToPNG());
  const bool isplay = m_activity->Call<bool>("shareMsg", {JavaValue(), JavaValue(), JavaValue(path)});
  SendToLua(SDK_ID::CAPTURE, isplay, {});
}

void SdkManager::StartPictureTask(SDK_ID id, std::string url, std::function<bool(const Texture2D&)> finish) {
  struct State {
    std::shared_ptr<qz::engine::WebRequest> request;
    bool started = false;
  };
  auto state = std::make_shared<State>();
  StartCoroutine([this, id, url = std::move(url), finish = std::move(finish), state]() -> qz::engine::Yield {
    if (!state->started) {
      state->started = true;
      state->request = qz::engine::WebRequest::GetTexture(url);
      return qz::engine::Yield::Until(state->request->SendWebRequest());
    }
    auto handler = std::static_pointer_cast<qz::engine::DownloadHandlerTexture>(state->request->downloadHandler());
    std::shared_ptr<Texture2D> texture = handler ? handler->texture() : nullptr;
    if (!texture) {
      SendToLua(id, false, {});
      const std::string why = state->request->error().empty() ? "no picture in the answer" : state->request->error();
      Log::Info("picture download failed: " + why + " (" + WithoutQuery(url) + ")");
      return qz::engine::Yield::Done();
    }
    bool isplay = false;
    try {
      isplay = finish(*texture);
    } catch (const std::ios_base::failure& e) {
      SendToLua(id, false, {});
      Log::Info(e.what());
      return qz::engine::Yield::Done();
    } catch (const fs::filesystem_error& e) {
      SendToLua(id, false, {});
      Log::Info(e.what());
      return qz::engine::Yield::Done();
    }
    SendToLua(id, isplay, {});
    return qz::engine::Yield::Done();
  });
}

void SdkManager::ShareData(const std::string& msgTitle, const std::string& msg, const std::string& ImgUrl) {
  if (!m_activity) {
    SendToLua(SDK_ID::SHARE, false, {});
    return;
  }
  if (!OnAndroid()) return;
  StartPictureTask(SDK_ID::SHARE, ImgUrl, [this, msgTitle, msg](const Texture2D& texture) {
    // PNG bytes under a ".jpg" name, as the sharing side has always received them.
    const std::string path = FreshPicturePath(Application::persistentDataPath(), ".jpg");
    WriteFile(path, texture.EncodeToPNG());
    return m_activity->Call<bool>("shareMsg", {JavaValue(msgTitle), JavaValue(msg), JavaValue(path)});
  });
}

void SdkManager::SaveImgToSystemAlbum(const std::string& url) {
  if (!m_activity) {
    SendToLua(SDK_ID::SAVEPRO, false, {});
    return;
  }
  if (!OnAndroid()) return;
  StartPictureTask(SDK_ID::SAVEPRO, url, [this](const Texture2D& texture) {
    const std::string folder = GalleryFolder();
    if (!fs::exists(folder)) fs::create_directories(folder);
    const std::string path = FreshPicturePath(folder, ".jpg");
    WriteFile(path, texture.EncodeToJPG());
    return m_activity->Call<bool>("scanFile", {JavaValue(path)});
  });
}
