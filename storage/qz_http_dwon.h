// Tools::QZHttpDwon: one HTTP GET or form POST, run on a background thread of its own, with up to
// three attempts, progress the caller may poll, and one completion callback on the main thread.
//
//   auto d = QZHttpDwon::DoGet(url, [](std::shared_ptr<QZHttpDwon> r) { ... r->data() ... });
//   if (d) { d->maxLength = expected; d->StartDown(); }
//
// In-flight list: DoGet and DoPost register the request in LoadingDown, refusing (null, with the
// engine information line "<url>正在下载中，请不 要重复下载！") a second request of the same url with
// the empty tag while the first is registered. A request stays registered from its creation until
// its completion, also when it is never started. The key is (url, tag); Equals compares it.
//
// Attempt: only http and https addresses are fetched (anything else fails at once, no retry).
// The body is read in 1,024-byte pieces into a ring buffer of the default capacity, which passes
// them on into data() whenever it is full and at the end; progress is the received byte count
// divided by maxLength. The body counts as complete when at least one
// byte arrived and the received byte count reaches maxLength (any count when maxLength is 0) and
// the server sent all it announced; otherwise it is short: HaveError, data() keeps the short body
// and the request is tried again. A time-out (requestTimeOut until the response headers,
// readTimeOut between two pieces of the body) is tried again too. A status of 300 or more after
// redirects, a transport failure or any other error ends the request with HaveError and data()
// untouched. At most 3 attempts, one right after the other.
//
// Completion (main thread, QZPlat::Loom::DispatchToMainThread, no waiting, safe mode): the
// callback gets the request, then the request leaves LoadingDown (also when the callback threw;
// the facade logs that), then DestroySelf.
//
// Threads: everything but progress(), HaveError(), data() and maxLength is main-thread only
// (LoadingDown needs no lock for that reason). The worker reads a copy of the request's settings
// taken by StartDown, so DestroySelf or setters called meanwhile do not race with it.
#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/call_back.h"

namespace Tools {

// The certificate checks that failed, as the HTTP client reports them (flags).
enum class SslPolicyErrors { None = 0, RemoteCertificateNotAvailable = 1, RemoteCertificateNameMismatch = 2,
                             RemoteCertificateChainErrors = 4 };

class QZHttpDwon : public std::enable_shared_from_this<QZHttpDwon> {
 public:
  using Callback = CallBackArg<std::shared_ptr<QZHttpDwon>>;
  using Bytes = std::vector<std::uint8_t>;

  static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
  static constexpr int kDefaultRequestTimeOut = 10000;  // ms
  static constexpr int kDefaultReadTimeOut = 1000;      // ms
  static constexpr int kMaxRetries = 2;                 // so at most 3 attempts
  static constexpr std::size_t kChunkSize = 1024;
  static constexpr const char* kDuplicateText = "正在下载中，请不 要重复下载！";

  // A request with the defaults; registers nothing.
  QZHttpDwon(std::optional<std::string> url, Callback callback);
  ~QZHttpDwon();
  QZHttpDwon(const QZHttpDwon&) = delete;
  QZHttpDwon& operator=(const QZHttpDwon&) = delete;

  // GET of `url`, registered; null (and the duplicate line) when (url, "") is in flight.
  static std::shared_ptr<QZHttpDwon> DoGet(const std::optional<std::string>& url, Callback callback);
  static std::shared_ptr<QZHttpDwon> DoGet(const std::optional<std::string>& url, Callback callback,
                                           const std::optional<std::string>& contentType);
  // POST of `url`, registered; the first form has no form fields until AddPostParam, the second an
  // empty set. A POST is always sent as a form, whatever contentType says.
  static std::shared_ptr<QZHttpDwon> DoPost(const std::optional<std::string>& url, Callback callback);
  static std::shared_ptr<QZHttpDwon> DoPost(const std::optional<std::string>& url, Callback callback,
                                            const std::optional<std::string>& contentType);

  static bool IsDown(const std::optional<std::string>& urlKey, const std::optional<std::string>& tag);
  // The first registered request with that url and tag, or null.
  static std::shared_ptr<QZHttpDwon> GetDown(const std::optional<std::string>& urlKey,
                                             const std::optional<std::string>& tag);
  // Appends `down` unless its (url, tag) is in flight (then the duplicate line). Null is ignored.
  static void AddDown(const std::shared_ptr<QZHttpDwon>& down);
  // The registered requests in registration order.
  static const std::vector<std::shared_ptr<QZHttpDwon>>& LoadingDown();

  // Makes sure the thread facade's pump exists and starts the worker. Main thread. Throws
  // std::logic_error while an earlier StartDown of this request is still running.
  void StartDown();

  void SetContentType(std::optional<std::string> contentType) { contentType_ = std::move(contentType); }
  void SetRequestTimeOut(int timeOut) { requestTimeOut_ = timeOut; }
  void SetReadTimeOut(int timeOut) { readTimeOut_ = timeOut; }
  // Adds a form field (an absent value is sent as empty text); throws std::invalid_argument for a
  // key already present, keeping its value.
  void AddPostParam(const std::string& key, std::optional<std::string> value);
  // data() decoded as UTF-8 (a broken sequence becomes U+FFFD); throws std::logic_error when no
  // body was read.
  std::string GetResponseText() const;
  // True exactly when no certificate check failed.
  static bool CheckValidationResult(const std::any& sender, const std::any& certificate, const std::any& chain,
                                    SslPolicyErrors sslPolicyErrors) {
    return sslPolicyErrors == SslPolicyErrors::None;
  }

  // Same (url, tag), ordinal; absent equals absent.
  bool Equals(const QZHttpDwon* other) const;
  std::int32_t GetHashCode() const;

  // Drops contentType, url, tag, callback and the form fields; the results stay. Does not
  // unregister the request.
  void DestroySelf();

  // The form text: key=value pairs in insertion order joined by "&", nothing escaped.
  std::string PostText() const;

  const std::optional<std::string>& url() const { return url_; }
  void SetUrl(std::optional<std::string> u) { url_ = std::move(u); }
  const std::optional<std::string>& Tag() const { return tag_; }
  void SetTag(std::optional<std::string> t) { tag_ = std::move(t); }
  const std::optional<std::string>& contentType() const { return contentType_; }
  int requestTimeOut() const { return requestTimeOut_; }
  int readTimeOut() const { return readTimeOut_; }
  bool isGet() const { return isGet_; }
  const std::optional<std::vector<std::pair<std::string, std::string>>>& postParameters() const {
    return postParameters_;
  }
  const Callback& callback() const { return callback_; }
  // From StartDown until the completion step has begun.
  bool running() const { return running_.load(); }

  // Results; any thread.
  bool HaveError() const { return haveError_.load(std::memory_order_acquire); }
  void SetHaveError(bool v) { haveError_.store(v, std::memory_order_release); }
  float progress() const { return progress_.load(std::memory_order_acquire); }
  void SetProgress(float v) { progress_.store(v, std::memory_order_release); }
  std::int64_t maxLength() const { return maxLength_.load(std::memory_order_acquire); }
  void SetMaxLength(std::int64_t v) { maxLength_.store(v, std::memory_order_release); }
  // The body, shared (null when absent): reading it copies nothing.
  std::shared_ptr<const Bytes> data() const;
  void SetData(std::optional<Bytes> d);

  // The caller's slot; never read by the request.
  std::any extParam;

  // The completeness rule of an attempt's body (see above), by byte counts.
  static bool IsCompleteBody(std::int64_t received, std::int64_t maxLength);
  // received / maxLength in double precision, stored as float (infinite for maxLength 0).
  static float Progress(std::int64_t received, std::int64_t maxLength);

  // Tests: drops every registered request.
  static void ResetForTests();

 private:
  struct Settings;
  enum class Outcome { Done, Retry };

  static std::shared_ptr<QZHttpDwon> Register(std::shared_ptr<QZHttpDwon> d);
  void Run(const Settings& s);
  Outcome Attempt(const Settings& s);
  void Complete();

  std::optional<std::string> url_;
  std::atomic<bool> haveError_{false};
  std::atomic<std::int64_t> maxLength_{0};
  mutable std::mutex dataMutex_;  // guards data_
  std::shared_ptr<const Bytes> data_;
  std::atomic<float> progress_{0.0f};
  std::optional<std::string> contentType_ = std::string(kFormContentType);
  int requestTimeOut_ = kDefaultRequestTimeOut;
  int readTimeOut_ = kDefaultReadTimeOut;
  Callback callback_;
  std::thread RequestThread;
  std::atomic<bool> running_{false};
  bool isGet_ = true;
  std::optional<std::string> tag_ = std::string();
  std::optional<std::vector<std::pair<std::string, std::string>>> postParameters_;
};

}  // namespace Tools
