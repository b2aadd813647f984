// LuaUsage::Downloader: a scene component through which scripts run HTTP transfers as per-frame
// tasks (coroutines of the component). Each operation starts its transfer at once and one task
// that looks once per frame whether the engine reports it finished; then it calls `lf` exactly
// once with the finished transfer object, whether the transfer succeeded or failed (status, error
// and body are read from the object). Without `lf` the transfer still runs. The tasks belong to
// the component: they end silently when its object is destroyed or deactivated (a simple download
// object is then released with its task).
//
//   WWWStartDownLoad(url, lf)            GET with the simple download object (www.h); the object
//                                        is released as soon as `lf` returns, also when it threw
//   HttpStartGetUrl(url, lf)             GET with a web request, body held in memory
//   HttpStartPostUrl(url, postdata, lf)  POST of the form-escaped UTF-8 text as one whole
//                                        (WebRequest::EscapeFormData: "a=1&b=2" -> "a%3d1%26b%3d2"),
//                                        content type "application/x-www-form-urlencoded"; an
//                                        empty text sends no body
//   HttpStartRequest(req, lf)            sends the caller's request; a null one does nothing; one
//                                        that was sent already throws std::logic_error before any
//                                        task starts
// The web requests are not released here: they belong to the caller.
//
// Main thread only. An error thrown by `lf` ends its task and is logged by the engine.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/web/web_request.h"
#include "engine/web/www.h"

namespace LuaUsage {

class Downloader : public qz::engine::Component {
 public:
  using WWWFinished = std::function<void(const std::shared_ptr<qz::engine::WWW>&)>;
  using RequestFinished = std::function<void(const std::shared_ptr<qz::engine::WebRequest>&)>;

  void WWWStartDownLoad(const std::string& url, WWWFinished lf);
  void HttpStartGetUrl(const std::string& url, RequestFinished lf);
  void HttpStartPostUrl(const std::string& url, const std::string& postdata, RequestFinished lf);
  void HttpStartRequest(const std::shared_ptr<qz::engine::WebRequest>& req, RequestFinished lf);

 private:
  void Watch(std::shared_ptr<qz::engine::WebRequest> req, RequestFinished lf);
};

}  // namespace LuaUsage
