#include "storage/downloader.h"

namespace LuaUsage {

using qz::engine::WebRequest;
using qz::engine::WWW;
using qz::engine::Yield;

void Downloader::WWWStartDownLoad(const std::string& url, WWWFinished lf) {
  auto www = std::make_shared<WWW>(url);
  StartCoroutine([www, lf = std::move(lf)]() -> Yield {
    if (!www->isDone()) return Yield::NextFrame();
    struct Release {
      WWW& w;
      ~Release() { w.Dispose(); }
    } release{*www};
    if (lf) lf(www);
    return Yield::Done();
  });
}

void Downloader::HttpStartGetUrl(const std::string& url, RequestFinished lf) {
  auto req = WebRequest::Get(url);
  req->SendWebRequest();
  Watch(std::move(req), std::move(lf));
}

void Downloader::HttpStartPostUrl(const std::string& url, const std::string& postdata, RequestFinished lf) {
  auto req = WebRequest::Post(url, postdata);
  req->SendWebRequest();
  Watch(std::move(req), std::move(lf));
}

void Downloader::HttpStartRequest(const std::shared_ptr<WebRequest>& req, RequestFinished lf) {
  if (!req) return;
  req->SendWebRequest();  // throws for a request sent before, so no task starts for it
  Watch(req, std::move(lf));
}

void Downloader::Watch(std::shared_ptr<WebRequest> req, RequestFinished lf) {
  StartCoroutine([req = std::move(req), lf = std::move(lf)]() -> Yield {
    if (!req->isDone()) return Yield::NextFrame();
    if (lf) lf(req);
    return Yield::Done();
  });
}

}  // namespace LuaUsage
