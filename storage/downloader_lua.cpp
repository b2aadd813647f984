// Downloader and LoadSceneAsync for scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "storage/downloader.h"
#include "storage/load_scene_async.h"
#include "storage/storage_download_lua.h"

namespace {

using qz::engine::WebRequest;
using qz::engine::WWW;
using WWWFn = std::optional<std::function<void(std::shared_ptr<WWW>)>>;
using RequestFn = std::optional<std::function<void(std::shared_ptr<WebRequest>)>>;

LuaUsage::Downloader::WWWFinished ForWWW(WWWFn lf) {
  if (!lf || !*lf) return nullptr;
  return [f = std::move(*lf)](const std::shared_ptr<WWW>& w) { f(w); };
}

LuaUsage::Downloader::RequestFinished ForRequest(RequestFn lf) {
  if (!lf || !*lf) return nullptr;
  return [f = std::move(*lf)](const std::shared_ptr<WebRequest>& r) { f(r); };
}

}  // namespace

void RegisterStorageDownloadLua(qz::lua::Registry& r) {
  using LuaUsage::Downloader;
  r.Namespace("LuaUsage")
      .Class<Downloader, qz::engine::Component>("Downloader")
      .Method("WWWStartDownLoad",
              [](Downloader& d, const std::string& url, WWWFn lf) { d.WWWStartDownLoad(url, ForWWW(std::move(lf))); })
      .Method("HttpStartGetUrl",
              [](Downloader& d, const std::string& url, RequestFn lf) { d.HttpStartGetUrl(url, ForRequest(std::move(lf))); })
      .Method("HttpStartPostUrl",
              [](Downloader& d, const std::string& url, std::optional<std::string> postdata, RequestFn lf) {
                d.HttpStartPostUrl(url, postdata.value_or(""), ForRequest(std::move(lf)));
              })
      .Method("HttpStartRequest", [](Downloader& d, std::optional<std::shared_ptr<WebRequest>> req, RequestFn lf) {
        d.HttpStartRequest(req.value_or(nullptr), ForRequest(std::move(lf)));
      });
  r.Class<LoadSceneAsync, qz::engine::Component>("LoadSceneAsync")
      .Method("LoadGameScene", [](LoadSceneAsync& c, const std::string& sceneName, std::optional<std::function<void()>> fn) {
        c.LoadGameScene(sceneName, fn.value_or(nullptr));
      });
}
