// WebRequest: one HTTP(S) transfer on libcurl, run on a worker thread of its own and completed on
// the main thread.
//
//   auto req = WebRequest::Get(url);
//   auto op = req->SendWebRequest();          // main thread
//   ... coroutine: Yield::Until(op), or poll req->isDone() once per frame ...
//   req->responseCode(); req->result(); req->error(); req->downloadHandler()->data();
//
// Completion: the worker runs the whole transfer; a hidden pump object ("WebRequestPump", made by
// the first SendWebRequest, surviving scene loads) takes finished transfers over during the
// update phase of a frame: from then on isDone() is true and status, headers, error and result
// are readable. Script download handlers get their chunks from the same pump, on the main thread.
//
// Addresses: http and https, and "file://" followed by an absolute path for a local file (GET; no
// status code, 0; a missing or unreadable file fails as ConnectionError "Cannot read the file").
// Redirects go to http and https only.
//
// Results: Success (the server answered with a status below 400), ProtocolError (400 and above;
// error() is "HTTP/1.1 404 Not Found" style), ConnectionError (no connection, time-out: "Request
// timeout", abort: "Request aborted", a scheme other than http/https/file: "Unsupported protocol"),
// DataProcessingError (a handler stopped the transfer). Redirects are followed (up to 32).
//
// Threads: everything main-thread except downloadProgress(), uploadProgress(), downloadedBytes()
// and Abort(), which any thread may call. Destroying a request aborts its transfer and joins the
// worker (at most one poll period, 50 ms).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/coroutine.h"
#include "engine/web/download_handler.h"

namespace qz::engine {

class WebRequest;

// The request's send operation: done when the request is done.
class WebRequestAsyncOperation : public AsyncOperation {
 public:
  explicit WebRequestAsyncOperation(std::weak_ptr<WebRequest> r) : request_(std::move(r)) {}
  std::shared_ptr<WebRequest> webRequest() const { return request_.lock(); }

 private:
  std::weak_ptr<WebRequest> request_;
};

// The body sent with a request.
struct UploadHandlerRaw {
  std::vector<std::uint8_t> data;
  std::string contentType;  // empty: none is set
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  static std::shared_ptr<WebRequest> Create(std::string url, std::string method = "GET",
                                            std::shared_ptr<DownloadHandler> download = nullptr,
                                            std::shared_ptr<UploadHandlerRaw> upload = nullptr);
  // GET with a buffer handler.
  static std::shared_ptr<WebRequest> Get(std::string url);
  // POST of form text, escaped as form data (EscapeFormData), content type
  // "application/x-www-form-urlencoded"; an empty text sends no body.
  static std::shared_ptr<WebRequest> Post(std::string url, const std::string& postData);
  // POST of raw bytes with the given content type.
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body, std::string contentType);
  static std::shared_ptr<WebRequest> Put(std::string url, std::vector<std::uint8_t> body);
  static std::shared_ptr<WebRequest> Head(std::string url);
  // GET with a texture handler.
  static std::shared_ptr<WebRequest> GetTexture(std::string url, bool nonReadable = false);

  // Form escaping: a blank becomes "%20"; bytes below 0x20 or above 0x7E and each of
  // & ; : < > = ? ' / \ ! # % + $ , { } | ^ [ ] @ " ` become "%" and two lower-case hex digits.
  static std::string EscapeFormData(const std::string& text);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  void SetUrl(std::string u);
  const std::string& method() const { return method_; }
  void SetMethod(std::string m);
  // Seconds; 0 (default) waits without limit.
  int timeout() const { return timeout_; }
  void SetTimeout(int seconds);
  void SetRequestHeader(const std::string& name, const std::string& value);
  std::optional<std::string> GetRequestHeader(const std::string& name) const;

  const std::shared_ptr<DownloadHandler>& downloadHandler() const { return download_; }
  void SetDownloadHandler(std::shared_ptr<DownloadHandler> h);
  const std::shared_ptr<UploadHandlerRaw>& uploadHandler() const { return upload_; }
  void SetUploadHandler(std::shared_ptr<UploadHandlerRaw> h);

  // Starts the transfer (once; a second call throws std::logic_error). Main thread.
  std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
  // Stops a running transfer; it completes as ConnectionError "Request aborted".
  void Abort();
  // Aborts and waits for the worker to end.
  void Dispose();

  bool isDone() const { return done_; }
  Result result() const { return result_; }
  bool isNetworkError() const { return result_ == Result::ConnectionError; }
  bool isHttpError() const { return result_ == Result::ProtocolError; }
  // Empty for a success.
  const std::string& error() const { return error_; }
  // 0 until a response arrived.
  long responseCode() const { return response_code_; }
  // Case-insensitive; nothing when absent.
  std::optional<std::string> GetResponseHeader(const std::string& name) const;
  const std::map<std::string, std::string>& GetResponseHeaders() const { return response_headers_; }

  float downloadProgress() const;
  float uploadProgress() const;
  std::uint64_t downloadedBytes() const;

  // Pump internals: takes a finished transfer over and delivers script-handler chunks; true once
  // the request is done.
  bool PumpOnMainThread();

  struct Transfer;

 private:
  WebRequest() = default;
  void CheckNotStarted() const;
  void Publish();

  std::string url_;
  std::string method_ = "GET";
  int timeout_ = 0;
  std::vector<std::pair<std::string, std::string>> request_headers_;
  std::shared_ptr<DownloadHandler> download_;
  std::shared_ptr<UploadHandlerRaw> upload_;

  std::shared_ptr<Transfer> transfer_;
  std::shared_ptr<WebRequestAsyncOperation> op_;
  bool done_ = false;
  Result result_ = Result::InProgress;
  std::string error_;
  long response_code_ = 0;
  std::map<std::string, std::string> response_headers_;  // names in lower case
};

}  // namespace qz::engine
