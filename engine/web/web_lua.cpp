// The web request, its handlers and the simple download object for scripts.
#include "engine/web/web_lua.h"

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/web/web_request.h"
#include "engine/web/www.h"

namespace qz::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Request = std::shared_ptr<WebRequest>;

// An empty error string becomes nullopt, which scripts see as nil, so a script can test for
// success with error == nil.
std::optional<std::string> ErrorOf(const WebRequest& r) {
  if (r.error().empty()) return std::nullopt;
  return r.error();
}

// Every argument may be left out: a bare UnityWebRequest() is a GET with an empty address and no
// handlers. Unlike Get, it attaches no buffer, so a body that arrives is dropped unless the script
// sets a download handler before sending.
Request Construct(std::optional<std::string> url, std::optional<std::string> method,
                  std::optional<std::shared_ptr<DownloadHandler>> download,
                  std::optional<std::shared_ptr<UploadHandlerRaw>> upload) {
  return WebRequest::Create(url.value_or(""), method.value_or("GET"), download.value_or(nullptr),
                            upload.value_or(nullptr));
}

}  // namespace

// DownloadHandler is registered ahead of the three classes that name it as their base. Properties
// given only a getter are read-only for scripts.
void RegisterWebLua(qz::lua::Registry& r) {
  r.Class<DownloadHandler>("DownloadHandler")
      .Property("data", &DownloadHandler::data)
      .Property("text", &DownloadHandler::text)
      .Property("isDone", &DownloadHandler::isDone);
  r.Class<DownloadHandlerBuffer, DownloadHandler>("DownloadHandlerBuffer").Constructor<>();
  r.Class<DownloadHandlerTexture, DownloadHandler>("DownloadHandlerTexture")
      .Constructor([](std::optional<bool> readable) { return std::make_shared<DownloadHandlerTexture>(readable.value_or(true)); })
      .Property("texture", &DownloadHandlerTexture::texture)
      .StaticMethod("GetContent", [](const Request& req) -> std::shared_ptr<Texture2D> {
        // A null request, a request without a download handler and one with a handler of another
        // type all end as a null pointer here, so they raise the same error. It looks only at the
        // handler's type, not at whether the request was sent or has finished.
        auto* h = req ? dynamic_cast<DownloadHandlerTexture*>(req->downloadHandler().get()) : nullptr;
        if (h == nullptr) throw std::invalid_argument("DownloadHandlerTexture.GetContent: the request has no texture handler");
        return h->texture();
      });
  r.Class<DownloadHandlerScript, DownloadHandler>("DownloadHandlerScript");
  r.Class<UploadHandlerRaw>("UploadHandlerRaw")
      .Constructor([](std::optional<Bytes> data) {
        auto h = std::make_shared<UploadHandlerRaw>();
        // Left-out bytes give an empty body. Scripts can't replace the bytes later, since data has
        // no setter and its getter returns a copy; contentType stays writable, but is read when
        // the request is sent, so a later change doesn't reach a running transfer.
        h->data = data.value_or(Bytes{});
        return h;
      })
      .Property("data", [](const UploadHandlerRaw& h) { return h.data; })
      .Property("contentType", [](const UploadHandlerRaw& h) { return h.contentType; },
                [](UploadHandlerRaw& h, std::string type) { h.contentType = std::move(type); });

  r.Class<WebRequestAsyncOperation, AsyncOperation>("UnityWebRequestAsyncOperation")
      .Property("webRequest", &WebRequestAsyncOperation::webRequest);
  // The setters go through the Set functions of WebRequest, which throw once the request was sent.
  // The binding adds no check of its own, so a new writable property needs a setter that makes the
  // same check.
  r.Class<WebRequest>("UnityWebRequest")
      .Constructor(&Construct)
      .StaticMethod("Get", [](std::string url) { return WebRequest::Get(std::move(url)); })
      .StaticMethod("Post", qz::lua::overloads(
                                [](std::string url, std::optional<std::string> form) {
                                  // The form text is escaped before it is sent. Without it the
                                  // request is still a POST with the form content type and an
                                  // empty body.
                                  return WebRequest::Post(std::move(url), form.value_or(""));
                                },
                                [](std::string url, Bytes body, std::string contentType) {
                                  // A Lua string can serve as text or as bytes, so the third
                                  // argument is what tells the two forms apart. These bytes are
                                  // sent as they are, without escaping.
                                  return WebRequest::Post(std::move(url), std::move(body), std::move(contentType));
                                }))
      .StaticMethod("Put", [](std::string url, Bytes body) { return WebRequest::Put(std::move(url), std::move(body)); })
      .StaticMethod("Head", [](std::string url) { return WebRequest::Head(std::move(url)); })
      .StaticMethod("EscapeFormData", &WebRequest::EscapeFormData)
      .Property("url", &WebRequest::url, [](WebRequest& w, std::string u) { w.SetUrl(std::move(u)); })
      .Property("method", &WebRequest::method, [](WebRequest& w, std::string m) { w.SetMethod(std::move(m)); })
      .Property("timeout", &WebRequest::timeout, &WebRequest::SetTimeout)
      .Property("downloadHandler", &WebRequest::downloadHandler,
                [](WebRequest& w, std::shared_ptr<DownloadHandler> h) { w.SetDownloadHandler(std::move(h)); })
      .Property("uploadHandler", &WebRequest::uploadHandler,
                [](WebRequest& w, std::shared_ptr<UploadHandlerRaw> h) { w.SetUploadHandler(std::move(h)); })
      .Method("SetRequestHeader", &WebRequest::SetRequestHeader)
      .Method("GetRequestHeader", &WebRequest::GetRequestHeader)
      .Method("SendWebRequest", &WebRequest::SendWebRequest)
      .Method("Abort", &WebRequest::Abort)
      .Method("Dispose", &WebRequest::Dispose)
      .Property("isDone", &WebRequest::isDone)
      .Property("responseCode", [](const WebRequest& w) { return static_cast<std::int64_t>(w.responseCode()); })
      .Property("error", &ErrorOf)
      .Property("isNetworkError", &WebRequest::isNetworkError)
      .Property("isHttpError", &WebRequest::isHttpError)
      .Property("downloadProgress", &WebRequest::downloadProgress)
      .Property("uploadProgress", &WebRequest::uploadProgress)
      .Property("downloadedBytes", &WebRequest::downloadedBytes)
      .Method("GetResponseHeader", &WebRequest::GetResponseHeader)
      .Method("GetResponseHeaders", &WebRequest::GetResponseHeaders);
  // A table of statics, not a class: the texture request is a UnityWebRequest.
  r.Namespace("UnityWebRequestTexture").Function("GetTexture", [](std::string url, std::optional<bool> nonReadable) {
    // The flag has the opposite sense to the argument of DownloadHandlerTexture: nonReadable false
    // here becomes readable true there. Both defaults therefore give a readable texture.
    return WebRequest::GetTexture(std::move(url), nonReadable.value_or(false));
  });

  // Scripts can only read this object's state and dispose of it: the address is fixed by the
  // constructor, and there is no binding for a method, headers or handlers.
  r.Class<WWW>("WWW")
      .Constructor<std::string>()
      .Property("url", &WWW::url)
      .Property("released", &WWW::released)
      .Property("isDone", &WWW::isDone)
      .Property("error", &WWW::error)
      .Property("text", &WWW::text)
      .Property("bytes", &WWW::bytes)
      .Property("responseCode", [](const WWW& w) { return static_cast<std::int64_t>(w.responseCode()); })
      .Property("progress", &WWW::progress)
      .Method("Dispose", &WWW::Dispose);
}

}  // namespace qz::engine
