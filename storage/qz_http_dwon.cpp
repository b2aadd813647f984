#include "storage/qz_http_dwon.h"

#include <curl/curl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "engine/log.h"
#include "foundation/loom.h"
#include "foundation/qz_array_buffer.h"
#include "foundation/qz_logger.h"
#include "storage/text_encoding.h"

namespace Tools {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kLogType1 = "HttpDwon";
constexpr std::string_view kLogType2 = "Run";
constexpr long kMaxRedirects = 50;
// Room reserved for an announced body is capped, so a header alone cannot make us allocate
// gigabytes; a longer body grows as it arrives.
constexpr std::int64_t kReserveLimit = 64 << 20;
// libcurl's receive buffer; the body is still cut into 1,024-byte pieces for the ring.
constexpr long kReceiveBuffer = 256 << 10;

// Main thread only (see the header).
std::vector<std::shared_ptr<QZHttpDwon>>& Registered() {
  static std::vector<std::shared_ptr<QZHttpDwon>> list;
  return list;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool Same(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }

std::uint32_t Hash(const std::optional<std::string>& s) {
  if (!s) return 0;
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const unsigned char c : *s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

void LogDuplicate(const std::optional<std::string>& url) {
  qz::engine::Log::Info(url.value_or(std::string()) + QZHttpDwon::kDuplicateText);
}

// Best effort, as the thread facade does: lowest priority is the largest nice step.
void LowerPriority() {
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, 0);
  if (current == -1 && errno != 0) return;
  setpriority(PRIO_PROCESS, 0, std::min(current + 10, 19));
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
  }
  return true;
}

const char* StatusName(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "Timeout";
    case CURLE_COULDNT_RESOLVE_HOST: return "NameResolutionFailure";
    case CURLE_COULDNT_RESOLVE_PROXY: return "ProxyNameResolutionFailure";
    case CURLE_COULDNT_CONNECT: return "ConnectFailure";
    case CURLE_SEND_ERROR: return "SendFailure";
    case CURLE_RECV_ERROR: return "ReceiveFailure";
    case CURLE_SSL_CONNECT_ERROR: return "SecureChannelFailure";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return "TrustFailure";
    case CURLE_TOO_MANY_REDIRECTS: return "ProtocolError";
    default: return "UnknownError";
  }
}

}  // namespace

// What the worker needs, copied on the main thread by StartDown.
struct QZHttpDwon::Settings {
  std::optional<std::string> url;
  std::optional<std::string> contentType;
  bool isGet = true;
  std::string postText;
  int requestTimeOut = kDefaultRequestTimeOut;
  int readTimeOut = kDefaultReadTimeOut;
};

namespace {

// One attempt's transfer state, owned by the worker.
struct Transfer {
  QZHttpDwon* request = nullptr;
  CURL* easy = nullptr;
  std::int64_t maxLength = 0;
  // The ring never grows by itself: a body longer than its capacity passes through it, each time
  // it is full, into `body`, so nothing waits for space and nothing is dropped.
  QZArrayBuffer<std::uint8_t> ring;
  QZHttpDwon::Bytes body;
  std::int64_t total = 0;
  bool reserved = false;
  // The response whose headers are being read.
  long status = 0;
  std::string description;
  bool location = false;
  bool headersDone = false;
  bool protocolError = false;
  Clock::time_point lastData;
  std::string failure;  // an error of our own inside a callback

  static size_t OnHeader(char* p, size_t size, size_t n, void* ud) {
    auto* t = static_cast<Transfer*>(ud);
    const std::string_view line(p, size * n);
    if (line.rfind("HTTP/", 0) == 0) {
      // "HTTP/1.1 404 Not Found\r\n"
      t->location = false;
      t->status = 0;
      t->description.clear();
      const std::size_t sp = line.find(' ');
      if (sp != std::string_view::npos) {
        std::size_t i = sp + 1;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') t->status = t->status * 10 + (line[i++] - '0');
        std::string_view rest = line.substr(std::min(i, line.size()));
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
        t->description = std::string(rest);
      }
    } else if (StartsWithNoCase(line, "location:")) {
      t->location = true;
    } else if (line == "\r\n" || line == "\n") {
      if (t->status >= 100 && t->status < 200) return size * n;            // an interim answer
      if (t->status >= 300 && t->status < 400 && t->location) return size * n;  // libcurl follows it
      t->headersDone = true;
      t->lastData = Clock::now();
      if (t->status >= 300) {
        t->protocolError = true;
        return 0;  // the body of an error answer is not read
      }
    }
    return size * n;
  }

  static size_t OnWrite(char* p, size_t size, size_t n, void* ud) {
    auto* t = static_cast<Transfer*>(ud);
    const size_t len = size * n;
    try {
      t->Reserve();
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
      for (size_t off = 0; off < len; off += QZHttpDwon::kChunkSize) {
        const auto piece = static_cast<std::int32_t>(std::min(QZHttpDwon::kChunkSize, len - off));
        if (piece > t->ring.Space()) t->Drain();
        t->ring.Write(std::span<const std::uint8_t>(bytes + off, static_cast<size_t>(piece)));
        t->total += piece;
        t->request->SetProgress(QZHttpDwon::Progress(t->total, t->maxLength));
      }
    } catch (const std::exception& e) {
      t->failure = e.what();
      return 0;
    }
    t->lastData = Clock::now();
    return len;
  }

  // Room for the announced body, once, within kReserveLimit.
  void Reserve() {
    if (reserved) return;
    reserved = true;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) return;
    if (announced > 0) body.reserve(static_cast<std::size_t>(std::min<std::int64_t>(announced, kReserveLimit)));
  }

  // Moves what the ring holds to the end of the body, emptying the ring.
  void Drain() {
    const std::int32_t n = ring.Available();
    if (n == 0) return;
    const std::size_t at = body.size();
    body.resize(at + static_cast<std::size_t>(n));
    ring.Read(std::span<std::uint8_t>(body.data() + at, static_cast<std::size_t>(n)));
  }
};

}  // namespace

QZHttpDwon::QZHttpDwon(std::optional<std::string> url, Callback callback)
    : url_(std::move(url)), callback_(std::move(callback)) {}

QZHttpDwon::~QZHttpDwon() {
  // The worker holds the request until it has handed over its completion, so a thread still
  // joinable here has finished its work, or this is that very thread dropping the last owner.
  if (RequestThread.joinable()) {
    if (RequestThread.get_id() == std::this_thread::get_id()) {
      RequestThread.detach();
    } else {
      RequestThread.join();
    }
  }
}

std::shared_ptr<QZHttpDwon> QZHttpDwon::Register(std::shared_ptr<QZHttpDwon> d) {
  Registered().push_back(d);
  return d;
}

std::shared_ptr<QZHttpDwon> QZHttpDwon::DoGet(const std::optional<std::string>& url, Callback callback) {
  if (IsDown(url, std::string())) {
    LogDuplicate(url);
    return nullptr;
  }
  return Register(std::make_shared<QZHttpDwon>(url, std::move(callback)));
}

std::shared_ptr<QZHttpDwon> QZHttpDwon::DoGet(const std::optional<std::string>& url, Callback callback,
                                              const std::optional<std::string>& contentType) {
  auto d = DoGet(url, std::move(callback));
  if (d) d->SetContentType(contentType);
  return d;
}

std::shared_ptr<QZHttpDwon> QZHttpDwon::DoPost(const std::optional<std::string>& url, Callback callback) {
  auto d = DoGet(url, std::move(callback));
  if (d) d->isGet_ = false;
  return d;
}

std::shared_ptr<QZHttpDwon> QZHttpDwon::DoPost(const std::optional<std::string>& url, Callback callback,
                                               const std::optional<std::string>& contentType) {
  auto d = DoGet(url, std::move(callback), contentType);
  if (d) {
    d->isGet_ = false;
    d->postParameters_.emplace();
  }
  return d;
}

bool QZHttpDwon::IsDown(const std::optional<std::string>& urlKey, const std::optional<std::string>& tag) {
  return GetDown(urlKey, tag) != nullptr;
}

std::shared_ptr<QZHttpDwon> QZHttpDwon::GetDown(const std::optional<std::string>& urlKey,
                                                const std::optional<std::string>& tag) {
  for (const auto& d : Registered()) {
    if (Same(d->url_, urlKey) && Same(d->tag_, tag)) return d;
  }
  return nullptr;
}

void QZHttpDwon::AddDown(const std::shared_ptr<QZHttpDwon>& down) {
  if (!down) return;
  if (IsDown(down->url_, down->tag_)) {
    LogDuplicate(down->url_);
    return;
  }
  Registered().push_back(down);
}

const std::vector<std::shared_ptr<QZHttpDwon>>& QZHttpDwon::LoadingDown() { return Registered(); }

void QZHttpDwon::ResetForTests() { Registered().clear(); }

void QZHttpDwon::AddPostParam(const std::string& key, std::optional<std::string> value) {
  if (!postParameters_) postParameters_.emplace();
  for (const auto& [k, v] : *postParameters_) {
    if (k == key) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
  }
  postParameters_->emplace_back(key, std::move(value).value_or(std::string()));
}

std::string QZHttpDwon::PostText() const {
  std::string text;
  if (!postParameters_) return text;
  for (const auto& [k, v] : *postParameters_) {
    text += k;
    text += '=';
    text += v;
    text += '&';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string QZHttpDwon::GetResponseText() const {
  const std::shared_ptr<const Bytes> body = data();
  if (!body) throw std::logic_error("QZHttpDwon: no response body has been read");
  return utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(body->data()), body->size()));
}

std::shared_ptr<const QZHttpDwon::Bytes> QZHttpDwon::data() const {
  std::lock_guard<std::mutex> lock(dataMutex_);
  return data_;
}

void QZHttpDwon::SetData(std::optional<Bytes> d) {
  std::shared_ptr<const Bytes> fresh;
  if (d) fresh = std::make_shared<const Bytes>(std::move(*d));
  std::lock_guard<std::mutex> lock(dataMutex_);
  data_.swap(fresh);
}

bool QZHttpDwon::Equals(const QZHttpDwon* other) const {
  return other != nullptr && Same(url_, other->url_) && Same(tag_, other->tag_);
}

std::int32_t QZHttpDwon::GetHashCode() const { return static_cast<std::int32_t>(Hash(url_) + Hash(tag_)); }

void QZHttpDwon::DestroySelf() {
  contentType_.reset();
  url_.reset();
  tag_.reset();
  callback_ = nullptr;
  if (postParameters_) postParameters_->clear();
  postParameters_.reset();
}

bool QZHttpDwon::IsCompleteBody(std::int64_t received, std::int64_t maxLength) {
  return maxLength >= 0 && received > 0 && received >= maxLength;
}

float QZHttpDwon::Progress(std::int64_t received, std::int64_t maxLength) {
  return static_cast<float>(static_cast<double>(received) / static_cast<double>(maxLength));
}

void QZHttpDwon::StartDown() {
  if (running_.load()) throw std::logic_error("QZHttpDwon: the request is already running");
  QZPlat::Loom::Init();
  GlobalInit();
  if (RequestThread.joinable()) RequestThread.join();  // an earlier run that has completed
  Settings s;
  s.url = url_;
  s.contentType = contentType_;
  s.isGet = isGet_;
  s.postText = PostText();
  s.requestTimeOut = requestTimeOut_;
  s.readTimeOut = readTimeOut_;
  running_.store(true);
  RequestThread = std::thread([self = shared_from_this(), s = std::move(s)]() mutable {
    LowerPriority();
    try {
      self->Run(s);
    } catch (const std::exception& e) {
      self->SetHaveError(true);
      QZLogger::ErrorInfo(e.what(), kLogType1, kLogType2);
    }
    // The completion now owns the request; this thread only ends.
    std::shared_ptr<QZHttpDwon> done = std::move(self);
    QZPlat::Loom::DispatchToMainThread([done]() { done->Complete(); }, false, true);
  });
}

void QZHttpDwon::Run(const Settings& s) {
  QZLogger::Log("url：" + s.url.value_or("") + ", contentType:" + s.contentType.value_or(""), kLogType1, kLogType2);
  if (!s.isGet) QZLogger::Log("post参数:" + s.postText, kLogType1, kLogType2);
  int retries = 0;
  while (Attempt(s) == Outcome::Retry && retries < kMaxRetries) {
    SetHaveError(false);
    SetProgress(0.0f);
    ++retries;
    QZLogger::Log("第" + std::to_string(retries) + "次重新下载", kLogType1, kLogType2);
  }
}

QZHttpDwon::Outcome QZHttpDwon::Attempt(const Settings& s) {
  auto fail = [this](const std::string& text, Outcome outcome) {
    SetHaveError(true);
    QZLogger::ErrorInfo(text, kLogType1, kLogType2);
    return outcome;
  };
  if (!s.url) return fail("the request has no address", Outcome::Done);

  Transfer t;
  t.request = this;
  t.maxLength = maxLength();
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_slist* headers = nullptr;
  struct Cleanup {
    CURL*& easy;
    CURLM*& multi;
    curl_slist*& headers;
    ~Cleanup() {
      if (multi != nullptr && easy != nullptr) curl_multi_remove_handle(multi, easy);
      if (easy != nullptr) curl_easy_cleanup(easy);
      if (multi != nullptr) curl_multi_cleanup(multi);
      if (headers != nullptr) curl_slist_free_all(headers);
    }
  } cleanup{easy, multi, headers};
  if (easy == nullptr || multi == nullptr) return fail("libcurl could not start a transfer", Outcome::Done);
  t.easy = easy;

  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_URL, s.url->c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  if (s.requestTimeOut >= 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, long{s.requestTimeOut}));

  // No cache on the way may answer for the server, nor keep the answer.
  headers = curl_slist_append(headers, "Cache-Control: no-store, no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  headers = curl_slist_append(headers, "Expect:");
  const std::string form = s.postText;
  if (s.isGet) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    if (s.contentType && !s.contentType->empty()) {
      headers = curl_slist_append(headers, ("Content-Type: " + *s.contentType).c_str());
    }
  } else {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
    headers = curl_slist_append(headers, (std::string("Content-Type: ") + kFormContentType).c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return fail("libcurl could not start a transfer", Outcome::Done);

  const Clock::time_point start = Clock::now();
  bool timedOut = false;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) return fail("libcurl failed during the transfer", Outcome::Done);
    if (running == 0) break;
    const Clock::time_point now = Clock::now();
    const int limit = t.headersDone ? s.readTimeOut : s.requestTimeOut;
    const Clock::time_point from = t.headersDone ? t.lastData : start;
    int waitMs = 1000;
    if (limit >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(from + std::chrono::milliseconds(limit) - now);
      if (left.count() <= 0) {
        timedOut = true;
        break;
      }
      waitMs = static_cast<int>(std::clamp<std::int64_t>(left.count(), 1, 1000));
    }
    curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
  }

  CURLcode code = CURLE_OK;
  if (!timedOut) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) code = msg->data.result;
    }
  }
  const std::string errorText = errbuf[0] != '\0' ? std::string(errbuf) : std::string(curl_easy_strerror(code));
  if (timedOut || code == CURLE_OPERATION_TIMEDOUT) {
    return fail("The operation has timed out.webEx.Status = Timeout", Outcome::Retry);
  }
  long finalStatus = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &finalStatus);
  if (!t.protocolError && (code == CURLE_OK || code == CURLE_PARTIAL_FILE) && finalStatus >= 300) {
    // A redirect status that was not followed (no usable Location) is an error answer as well.
    t.protocolError = true;
    t.status = finalStatus;
  }
  if (t.protocolError) {
    return fail("The remote server returned an error: (" + std::to_string(t.status) + ") " + t.description +
                    ".webEx.Status = ProtocolError" + "response.StatusCode = " + std::to_string(t.status) +
                    "response.StatusDescription = " + t.description,
                Outcome::Done);
  }
  if (!t.failure.empty()) return fail(t.failure, Outcome::Done);
  // A connection closed before the announced length arrived ends the body as a short one.
  if (code != CURLE_OK && code != CURLE_PARTIAL_FILE) {
    return fail(errorText + "webEx.Status = " + StatusName(code), Outcome::Done);
  }

  t.Drain();
  t.ring.DestroySelf();
  Bytes body = std::move(t.body);
  QZLogger::Log("读取字节流长度:" + std::to_string(body.size()), kLogType1, kLogType2);
  SetData(std::move(body));
  if (code == CURLE_PARTIAL_FILE || !IsCompleteBody(t.total, t.maxLength)) {
    return fail("下载错误：文件下载流已经读完数据，但是下载的文件长度小于服务器，这可能是由于本地网络突然中断导致！！",
                Outcome::Retry);
  }
  SetHaveError(false);
  return Outcome::Done;
}

void QZHttpDwon::Complete() {
  auto self = shared_from_this();
  // The worker has handed this over and only ends: joining here lets the callback start it again.
  if (RequestThread.joinable()) RequestThread.join();
  running_.store(false);
  QZLogger::Log(url_.value_or("") + "：下载完毕", kLogType1, kLogType2);
  auto finish = [this] {
    auto& list = Registered();
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto& d) { return d.get() == this; });
    if (it != list.end()) list.erase(it);
    DestroySelf();
  };
  try {
    if (callback_) callback_(self);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace Tools
