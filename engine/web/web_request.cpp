/*
 * Runs each web request as a libcurl transfer on its own worker thread and hands the outcome to
 * the main thread. SendWebRequest copies the settings into a Transfer, configures it and starts
 * the worker, whose callbacks feed the download handler directly or queue chunks for a main-thread
 * handler. PumpOnMainThread delivers that queue and, once the worker has finished, calls Publish
 * to fill in the result. The Transfer is kept afterwards, which is why a request can be sent only
 * once.
 */
#include "engine/web/web_request.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <variant>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/web/web_request_pump.h"

namespace qz::engine {
namespace {

// A soft limit: it is tested before a chunk is added, so a queue one byte below 8388608 still
// takes a whole chunk.
constexpr std::size_t kMaxQueuedBytes = 8u << 20;  // script-handler chunks waiting for the main thread
// Longest sleep of the worker between two looks at its flags; socket activity or a wake-up ends it
// sooner.
constexpr int kPollMs = 50;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks gives an empty string. For " yes\r\n", b is 1 and e is 3, so three
  // characters from index 1 remain.
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool IsFileUrl(const std::string& url) { return Lower(url.substr(0, 7)) == "file://"; }

// Progress of a running transfer; 0 while the total is unknown.
float Fraction(std::uint64_t now, std::uint64_t total) {
  if (total == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(now) / static_cast<double>(total)));
}

}  // namespace

// Shared by the request (main thread) and its worker. Fields marked [w] are written by the worker
// before `finished` is set and read by the main thread after it; [m] are guarded by `mutex`.
struct WebRequest::Transfer {
  // Travels in the same queue as the chunks, so a main-thread handler hears the length before the
  // first bytes.
  struct ContentLength {
    std::uint64_t n;
  };
  using Event = std::variant<ContentLength, std::vector<std::uint8_t>>;

  // Set before the worker starts, then read only.
  std::string url, method;
  int timeout = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  // Shared, not copied, and libcurl reads the bytes in place: they must stay unchanged until the
  // transfer ends.
  std::shared_ptr<UploadHandlerRaw> upload;
  std::shared_ptr<DownloadHandler> handler;
  bool mainThreadHandler = false;

  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};

  std::atomic<bool> abort{false};
  // Set by the worker for a direct handler and by the main thread for a queued one. Publish tests
  // it first, so the abort that follows is reported as the handler's decision.
  std::atomic<bool> stoppedByHandler{false};
  // The release store and the acquire load of this flag are what make the [w] fields visible to
  // the main thread.
  std::atomic<bool> finished{false};
  std::atomic<std::uint64_t> dlNow{0}, dlTotal{0}, ulNow{0}, ulTotal{0};

  // [w]
  CURLcode code = CURLE_OK;
  long responseCode = 0;
  std::string statusLine;
  std::map<std::string, std::string> responseHeaders;
  bool announced = false;

  std::mutex mutex;  // guards events, queuedBytes, paused
  std::deque<Event> events;
  std::size_t queuedBytes = 0;
  bool paused = false;

  std::jthread worker;

  // Joins first, because the worker uses these handles until it returns. Handles may still be null
  // when Configure threw, hence the tests. The header list goes last, since libcurl refers to it
  // without copying it.
  ~Transfer() {
    if (worker.joinable()) worker.join();
    if (multi != nullptr && easy != nullptr) curl_multi_remove_handle(multi, easy);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
    if (headerList != nullptr) curl_slist_free_all(headerList);
  }

  // Any thread: the worker ends the transfer at its next wake-up.
  void RequestAbort() {
    // The flag is set before the wake-up, so the worker finds it when its poll returns.
    // curl_multi_wakeup is a multi call that libcurl allows from another thread.
    abort.store(true, std::memory_order_release);
    if (multi != nullptr) curl_multi_wakeup(multi);
  }

  // Blocks until the worker has ended. On the worker itself the join is skipped, as a thread can't
  // join itself.
  void Stop() {
    RequestAbort();
    if (worker.joinable() && worker.get_id() != std::this_thread::get_id()) worker.join();
  }

  // Runs at the first body chunk and does its work once, even if the length is unknown (-1) or the
  // chunk is delivered again after a pause. A HEAD answer has no body and so announces nothing.
  void Announce() {
    if (announced) return;
    announced = true;
    curl_off_t len = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) != CURLE_OK || len < 0) return;
    if (!handler) return;
    // This call is made on the worker even for a main-thread handler; only
    // ReceiveContentLengthHeader is put off to the queue.
    handler->NoteContentLength(static_cast<std::uint64_t>(len));
    if (mainThreadHandler) {
      std::lock_guard<std::mutex> lock(mutex);
      events.emplace_back(ContentLength{static_cast<std::uint64_t>(len)});
    } else {
      handler->ReceiveContentLengthHeader(static_cast<std::uint64_t>(len));
    }
  }

  // libcurl takes any count other than len, apart from the pause value, as a write error and ends
  // the transfer; returning 0 is how the worker stops it here.
  static size_t OnWrite(char* p, size_t size, size_t n, void* ud) {
    auto* t = static_cast<Transfer*>(ud);
    const size_t len = size * n;
    if (t->abort.load(std::memory_order_acquire)) return 0;
    t->Announce();
    if (!t->handler) return len;
    const std::span<const std::uint8_t> chunk(reinterpret_cast<const std::uint8_t*>(p), len);
    if (t->mainThreadHandler) {
      std::lock_guard<std::mutex> lock(t->mutex);
      if (t->queuedBytes >= kMaxQueuedBytes) {
        t->paused = true;  // libcurl hands the same chunk again once unpaused
        return CURL_WRITEFUNC_PAUSE;
      }
      // Copied, because libcurl's buffer is valid only during this callback.
      t->events.emplace_back(std::vector<std::uint8_t>(chunk.begin(), chunk.end()));
      t->queuedBytes += len;
      return len;
    }
    // An exception must not pass through libcurl's C frames, so it is logged and treated like a
    // false return.
    try {
      if (!t->handler->ReceiveData(chunk)) {
        t->stoppedByHandler.store(true);
        return 0;
      }
    } catch (const std::exception& e) {
      Log::Exception(e);
      t->stoppedByHandler.store(true);
      return 0;
    }
    return len;
  }

  static size_t OnHeader(char* p, size_t size, size_t n, void* ud) {
    auto* t = static_cast<Transfer*>(ud);
    const std::string line(p, size * n);
    if (line.rfind("HTTP/", 0) == 0) {  // a new response (after a redirect or 100-continue)
      t->statusLine = Trim(line);
      t->responseHeaders.clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
      // Only the first colon splits the line, so a value such as 10:30 stays whole. The name is
      // stored in lower case to match the lookup in GetResponseHeader.
      const std::string name = Lower(Trim(line.substr(0, colon)));
      const std::string value = Trim(line.substr(colon + 1));
      auto [it, fresh] = t->responseHeaders.emplace(name, value);
      // A repeated header is joined in order of arrival: "a" and then "b" give "a, b".
      if (!fresh) it->second += ", " + value;
    }
    return size * n;
  }

  static int OnProgress(void* ud, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(ud);
    t->dlTotal.store(static_cast<std::uint64_t>(dltotal));
    t->dlNow.store(static_cast<std::uint64_t>(dlnow));
    t->ulTotal.store(static_cast<std::uint64_t>(ultotal));
    t->ulNow.store(static_cast<std::uint64_t>(ulnow));
    // A nonzero return makes libcurl end the transfer, which lets an abort take effect even when
    // no data arrives.
    return t->abort.load(std::memory_order_acquire) ? 1 : 0;
  }

  // Runs on the sending thread before the worker exists. libcurl keeps the pointers to this object
  // and to errbuf, so the Transfer must not move.
  void Configure() {
    easy = curl_easy_init();
    multi = curl_multi_init();
    if (easy == nullptr || multi == nullptr) throw std::runtime_error("libcurl could not start a transfer");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for timeouts, which would be unsuitable in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
    // A local file is read only when asked for by its own address: a redirect never leads there.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, IsFileUrl(url) ? "file" : "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Progress is off by default in libcurl; without this line OnProgress would never be called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeout));

    const std::string m = method;
    const bool hasBody = upload && (m != "GET" && m != "HEAD");
    if (m == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (m == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
      if (m == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
      } else {
        // Replaces only the verb. The body options below still set up a POST-style transfer, so a
        // PUT sends its bytes the same way.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, m.c_str());
      }
      static const char kEmpty[1] = {0};
      // The explicit size lets a body contain zero bytes. With no body the pointer is still not
      // null, since a null one would make libcurl ask a read callback for the data.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(hasBody ? upload->data.size() : 0));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                       hasBody && !upload->data.empty() ? reinterpret_cast<const char*>(upload->data.data()) : kEmpty);
    }
    bool contentTypeSet = false;
    for (const auto& [name, value] : headers) {
      if (Lower(name) == "content-type") contentTypeSet = true;
      headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    }
    // A Content-Type set as a request header wins over the upload handler's. With neither,
    // libcurl's own default applies.
    if (hasBody && !contentTypeSet && !upload->contentType.empty()) {
      headerList = curl_slist_append(headerList, ("Content-Type: " + upload->contentType).c_str());
    }
    // An empty value removes the header libcurl may add by itself, so a large body is sent without
    // waiting for a 100-continue.
    headerList = curl_slist_append(headerList, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
    curl_multi_add_handle(multi, easy);
  }

  void Run() {
    pthread_setname_np(pthread_self(), "WebRequest");
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (abort.load(std::memory_order_acquire)) break;
      {
        std::unique_lock<std::mutex> lock(mutex);
        // Resuming below half the limit, 4 MiB, keeps the transfer from pausing again after every
        // chunk.
        if (paused && queuedBytes < kMaxQueuedBytes / 2) {
          paused = false;
          // Must come before curl_easy_pause, which may call OnWrite at once; OnWrite takes the
          // same mutex and would deadlock.
          lock.unlock();
          curl_easy_pause(easy, CURLPAUSE_CONT);
          continue;
        }
      }
      if (running > 0) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    // Stands when the loop was left by an abort or when no completion message is found; otherwise
    // the message's result replaces it.
    code = CURLE_ABORTED_BY_CALLBACK;
    if (!abort.load(std::memory_order_acquire)) {
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE) code = msg->data.result;
      }
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
    // An HTTP error such as 404 is still CURLE_OK here, so its body is completed too. Main-thread
    // handlers are completed in Publish instead.
    if (code == CURLE_OK && handler && !mainThreadHandler) {
      try {
        handler->CompleteContent();
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
    // Has to stay the worker's last write: the main thread may read the results as soon as it sees
    // it.
    finished.store(true, std::memory_order_release);
  }
};

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method,
                                               std::shared_ptr<DownloadHandler> download,
                                               std::shared_ptr<UploadHandlerRaw> upload) {
  std::shared_ptr<WebRequest> r(new WebRequest());
  r->url_ = std::move(url);
  r->method_ = std::move(method);
  r->download_ = std::move(download);
  r->upload_ = std::move(upload);
  return r;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return Create(std::move(url), "GET", std::make_shared<DownloadHandlerBuffer>());
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const std::string& postData) {
  const std::string body = EscapeFormData(postData);
  auto up = std::make_shared<UploadHandlerRaw>();
  up->data.assign(body.begin(), body.end());
  up->contentType = "application/x-www-form-urlencoded";
  return Create(std::move(url), "POST", std::make_shared<DownloadHandlerBuffer>(), std::move(up));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::uint8_t> body, std::string contentType) {
  auto up = std::make_shared<UploadHandlerRaw>();
  up->data = std::move(body);
  up->contentType = std::move(contentType);
  return Create(std::move(url), "POST", std::make_shared<DownloadHandlerBuffer>(), std::move(up));
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<std::uint8_t> body) {
  auto up = std::make_shared<UploadHandlerRaw>();
  up->data = std::move(body);
  return Create(std::move(url), "PUT", std::make_shared<DownloadHandlerBuffer>(), std::move(up));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) { return Create(std::move(url), "HEAD"); }

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url, bool nonReadable) {
  return Create(std::move(url), "GET", std::make_shared<DownloadHandlerTexture>(!nonReadable));
}

// Works byte by byte: a space becomes %20, and a two-byte UTF-8 character such as C3 A9 becomes
// %c3%a9. Letters, digits and - _ . ~ * ( ) pass unchanged. Separators are escaped as well, so the
// text is treated as one value.
std::string WebRequest::EscapeFormData(const std::string& text) {
  static const std::string kSpecial = "&;:<>=?'/\\!#%+$,{}|^[]@\"`";
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += "%20";
    } else if (c < 0x20 || c > 0x7E || kSpecial.find(ch) != std::string::npos) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

WebRequest::~WebRequest() {
  if (transfer_) transfer_->Stop();
}

// transfer_ is not cleared on completion, so a finished request refuses changes as well.
void WebRequest::CheckNotStarted() const {
  if (transfer_) throw std::logic_error("the web request has already been sent");
}

void WebRequest::SetUrl(std::string u) {
  CheckNotStarted();
  url_ = std::move(u);
}
void WebRequest::SetMethod(std::string m) {
  CheckNotStarted();
  method_ = std::move(m);
}
void WebRequest::SetTimeout(int seconds) {
  CheckNotStarted();
  timeout_ = std::max(0, seconds);
}
void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  CheckNotStarted();
  // A line break would start another header line, and a colon in the name would move the split
  // between name and value.
  if (name.empty() || name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
    throw std::invalid_argument("invalid header " + name);
  }
  for (auto& [n, v] : request_headers_) {
    if (Lower(n) == Lower(name)) {
      // The first spelling and position are kept: setting x-a after X-A changes only the value of
      // X-A.
      v = value;
      return;
    }
  }
  request_headers_.emplace_back(name, value);
}
std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
  for (const auto& [n, v] : request_headers_) {
    if (Lower(n) == Lower(name)) return v;
  }
  return std::nullopt;
}
void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> h) {
  CheckNotStarted();
  download_ = std::move(h);
}
void WebRequest::SetUploadHandler(std::shared_ptr<UploadHandlerRaw> h) {
  CheckNotStarted();
  upload_ = std::move(h);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  if (!Engine::IsMainThread()) throw std::logic_error("SendWebRequest must be called on the main thread");
  CheckNotStarted();
  GlobalInit();
  auto t = std::make_shared<Transfer>();
  t->url = url_;
  t->method = method_;
  t->timeout = timeout_;
  t->headers = request_headers_;
  t->upload = upload_;
  t->handler = download_;
  t->mainThreadHandler = download_ && download_->receivesOnMainThread();
  // Done before the worker starts, so nothing the handler held earlier mixes with the new answer.
  if (download_) download_->Reset();
  // Precedes the assignment of transfer_: if it throws, the request still counts as unsent and the
  // local Transfer frees its handles.
  t->Configure();
  transfer_ = t;
  op_ = std::make_shared<WebRequestAsyncOperation>(weak_from_this());
  detail::WebRequestPump::Track(shared_from_this());
  // The worker gets a plain pointer, since a shared one could leave the worker to destroy its own
  // Transfer. The destructor's join keeps the pointer valid.
  Transfer* raw = t.get();
  t->worker = std::jthread([raw] { raw->Run(); });
  return op_;
}

// Returns without waiting; the result shows once a later pump publishes it.
void WebRequest::Abort() {
  if (transfer_) transfer_->RequestAbort();
}

// Waits for the worker to end but publishes nothing itself.
void WebRequest::Dispose() {
  if (transfer_) transfer_->Stop();
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
  auto it = response_headers_.find(Lower(name));
  if (it == response_headers_.end()) return std::nullopt;
  return it->second;
}

float WebRequest::downloadProgress() const {
  // Done means 1 for failures too, so progress alone doesn't tell success.
  if (done_) return 1.0f;
  return transfer_ ? Fraction(transfer_->dlNow.load(), transfer_->dlTotal.load()) : 0.0f;
}

float WebRequest::uploadProgress() const {
  if (done_) return 1.0f;
  return transfer_ ? Fraction(transfer_->ulNow.load(), transfer_->ulTotal.load()) : 0.0f;
}

std::uint64_t WebRequest::downloadedBytes() const { return transfer_ ? transfer_->dlNow.load() : 0; }

bool WebRequest::PumpOnMainThread() {
  if (done_ || !transfer_) return done_;
  Transfer& t = *transfer_;
  if (t.mainThreadHandler) {
    std::deque<Transfer::Event> batch;
    {
      std::lock_guard<std::mutex> lock(t.mutex);
      // Taken out under the lock and delivered without it, so a slow handler doesn't block the
      // worker in OnWrite.
      batch.swap(t.events);
      t.queuedBytes = 0;
    }
    if (!batch.empty()) curl_multi_wakeup(t.multi);  // a paused transfer may go on
    for (auto& ev : batch) {
      // After a stop the rest of the batch is dropped.
      if (t.stoppedByHandler.load()) break;
      try {
        if (auto* cl = std::get_if<Transfer::ContentLength>(&ev)) {
          download_->ReceiveContentLengthHeader(cl->n);
        } else if (!download_->ReceiveData(std::get<std::vector<std::uint8_t>>(ev))) {
          t.stoppedByHandler.store(true);
        }
      } catch (const std::exception& e) {
        Log::Exception(e);
        t.stoppedByHandler.store(true);
      }
      if (t.stoppedByHandler.load()) t.RequestAbort();
    }
  }
  if (!t.finished.load(std::memory_order_acquire)) return false;
  if (t.mainThreadHandler && !t.stoppedByHandler.load()) {
    std::lock_guard<std::mutex> lock(t.mutex);
    // The worker may have queued more between the swap and setting finished; those chunks wait for
    // the next pump, and Publish waits with them.
    if (!t.events.empty()) return false;  // the last chunks go first
  }
  Publish();
  return true;
}

// Joins the worker, then turns its fields into the request's result. done_ is set before
// op_->Complete(), so whoever reacts to the completion already finds the final state.
void WebRequest::Publish() {
  Transfer& t = *transfer_;
  if (t.worker.joinable()) t.worker.join();
  response_code_ = t.responseCode;
  response_headers_ = t.responseHeaders;
  if (t.stoppedByHandler.load()) {
    result_ = Result::DataProcessingError;
    error_ = "Request aborted by the download handler";
  } else if (t.code == CURLE_OK) {
    if (response_code_ >= 400) {
      result_ = Result::ProtocolError;
      error_ = t.statusLine.empty() ? "HTTP/1.1 " + std::to_string(response_code_) : t.statusLine;
    } else {
      result_ = Result::Success;
    }
  } else {
    result_ = Result::ConnectionError;
    switch (t.code) {
      case CURLE_OPERATION_TIMEDOUT: error_ = "Request timeout"; break;
      case CURLE_ABORTED_BY_CALLBACK: error_ = "Request aborted"; break;
      case CURLE_UNSUPPORTED_PROTOCOL: error_ = "Unsupported protocol"; break;
      case CURLE_URL_MALFORMAT: error_ = "Malformed URL"; break;
      case CURLE_COULDNT_RESOLVE_HOST: error_ = "Cannot resolve destination host"; break;
      case CURLE_COULDNT_CONNECT: error_ = "Cannot connect to destination host"; break;
      case CURLE_FILE_COULDNT_READ_FILE: error_ = "Cannot read the file"; break;
      default: error_ = t.errbuf[0] != '\0' ? std::string(t.errbuf) : curl_easy_strerror(t.code); break;
    }
  }
  if (download_) {
    // Only a successful answer is completed here, whereas MarkDone below runs after failures too.
    if (t.mainThreadHandler && result_ == Result::Success) {
      try {
        download_->CompleteContent();
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
    download_->MarkDone();
  }
  done_ = true;
  op_->Complete();
}

}  // namespace qz::engine
