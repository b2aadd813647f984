#include "platform/web_log.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <stdexcept>

#include "engine/application.h"
#include "engine/web/web_request.h"
#include "storage/base64.h"
#include "storage/text_encoding.h"

using qz::engine::Log;
using qz::engine::LogType;

namespace {
// Set while this thread writes the reporter's own address line.
thread_local bool t_writing_own_line = false;
}  // namespace

WebLog::WebLog() : shared_(std::make_shared<Shared>()) {}

WebLog::~WebLog() {
  if (listener_) Log::RemoveThreadedListener(*listener_);
}

std::uint32_t WebLog::MessageHash(const std::string& text) {
  // Sixteen bytes a step in two independent lanes (multiply-xorshift), so the multiplies overlap:
  // every log call of every thread may pay it.
  constexpr std::uint64_t kMul = 0xff51afd7ed558ccdull;
  std::uint64_t a = 0x9e3779b97f4a7c15ull ^ text.size();
  std::uint64_t b = 0xc2b2ae3d27d4eb4full;
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 16; p += 16, n -= 16) {
    std::uint64_t k1, k2;
    std::memcpy(&k1, p, 8);
    std::memcpy(&k2, p + 8, 8);
    a = (a ^ k1) * kMul;
    b = (b ^ k2) * kMul;
    a ^= a >> 29;
    b ^= b >> 31;
  }
  std::uint64_t tail[2] = {0, 0};
  std::memcpy(tail, p, n);
  a = (a ^ tail[0]) * kMul;
  b = (b ^ tail[1]) * kMul;
  std::uint64_t h = (a ^ (b >> 17) ^ (b << 47)) * 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

std::string WebLog::MaskQueryValues(const std::string& address) {
  const auto q = address.find('?');
  if (q == std::string::npos) return address;
  const auto end = address.find('#', q);
  std::string out = address.substr(0, q + 1);
  const std::string query = address.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
  std::size_t from = 0;
  while (from <= query.size()) {
    auto amp = query.find('&', from);
    if (amp == std::string::npos) amp = query.size();
    const std::string part = query.substr(from, amp - from);
    const auto eq = part.find('=');
    out += eq == std::string::npos ? part : part.substr(0, eq + 1) + "***";
    if (amp < query.size()) out += '&';
    from = amp + 1;
  }
  if (end != std::string::npos) out += address.substr(end);
  return out;
}

std::string WebLog::EncodeBase64(const std::string& code_type, const std::optional<std::string>& code) {
  auto encoding = Tools::TextEncoding::GetEncoding(code_type);
  if (!code) throw std::invalid_argument("EncodeBase64: code is null");
  return Tools::Base64::Encode(encoding->GetBytes(*code));
}

void WebLog::Awake() { shared_->_deviceInfo = qz::engine::Application::deviceModel(); }

void WebLog::OnEnable() {
  if (listener_) return;
  // The listener holds the shared state, not the component: an entry logged on another thread
  // while the component goes away never reaches freed memory.
  listener_ = Log::AddThreadedListener(
      [s = shared_](const std::string& c, const std::string& t, LogType type) { Enqueue(*s, c, t, type); });
}

void WebLog::OnDisable() {
  if (!listener_) return;
  Log::RemoveThreadedListener(*listener_);
  listener_.reset();
}

void WebLog::HandleLog(const std::string& condition, const std::string& stackTrace, LogType type) {
  Enqueue(*shared_, condition, stackTrace, type);
}

void WebLog::Enqueue(Shared& s, const std::string& condition, const std::string& stackTrace, LogType type) {
  if (!s._bInit.load(std::memory_order_acquire) || t_writing_own_line) return;
  std::lock_guard lock(s._lockOjb);
  if (std::find(s.ignoreLogTypes.begin(), s.ignoreLogTypes.end(), type) != s.ignoreLogTypes.end()) return;
  // Until a report was accepted there is nothing to compare against, so nothing to hash.
  if (!s._HashTable.empty() && s._HashTable.contains(MessageHash(condition))) return;
  if (s._ReportQueue.Push(ReportLevelName(type), stackTrace, condition)) ++s.dropped;
  s._QueueCount.store(static_cast<int>(s._ReportQueue.size()), std::memory_order_release);
}

void WebLog::SetWeblogParams(const std::string& host) {
  _host = host;
  shared_->_bInit.store(true, std::memory_order_release);
}

void WebLog::SetFilter(LogType ignoreType, bool bIncrease) {
  if (!IsInit()) return;
  std::lock_guard lock(shared_->_lockOjb);
  auto& types = shared_->ignoreLogTypes;
  const auto it = std::find(types.begin(), types.end(), ignoreType);
  if (bIncrease && it == types.end()) types.push_back(ignoreType);
  if (!bIncrease && it != types.end()) types.erase(it);
}

void WebLog::ClearFilter() {
  if (!IsInit()) return;
  std::lock_guard lock(shared_->_lockOjb);
  shared_->ignoreLogTypes.clear();
}

bool WebLog::IsInit() const { return shared_->_bInit.load(std::memory_order_acquire); }

void WebLog::SetMaxQueued(std::size_t n) {
  std::lock_guard lock(shared_->_lockOjb);
  shared_->dropped += shared_->_ReportQueue.SetCapacity(n);
  shared_->_QueueCount.store(static_cast<int>(shared_->_ReportQueue.size()), std::memory_order_release);
}

std::size_t WebLog::maxQueued() const {
  std::lock_guard lock(shared_->_lockOjb);
  return shared_->_ReportQueue.capacity();
}

int WebLog::queueCount() const { return shared_->_QueueCount.load(std::memory_order_acquire); }

std::uint64_t WebLog::droppedReports() const {
  std::lock_guard lock(shared_->_lockOjb);
  return shared_->dropped;
}

void WebLog::Update() {
  if (shared_->_QueueCount.load(std::memory_order_acquire) <= 0) return;
  if (in_flight_ >= maxInFlight) return;  // the queue waits for a request to finish
  std::optional<ReportLog> log;
  {
    std::lock_guard lock(shared_->_lockOjb);
    if (shared_->_ReportQueue.empty()) return;
    log = shared_->_ReportQueue.Pop();
    shared_->_QueueCount.store(static_cast<int>(shared_->_ReportQueue.size()), std::memory_order_release);
  }
  log->model = shared_->_deviceInfo;
  SendLogData(std::move(*log));
}

void WebLog::SendLogData(ReportLog log) {
  const std::string report = EncodeBase64("utf-8", log.ToJson());
  const std::string address = _host + "&report=" + report;
  t_writing_own_line = true;
  Log::Info(MaskQueryValues(_host) + "&report=" + report);
  t_writing_own_line = false;

  auto request = qz::engine::WebRequest::Get(address);
  request->SetTimeout(timeoutSeconds);
  auto op = request->SendWebRequest();
  ++in_flight_;
  const auto hash = MessageHash(log.msg);
  std::weak_ptr<Shared> shared = shared_;
  bool waiting = false;
  StartCoroutine([this, request, op, hash, shared, waiting]() mutable -> qz::engine::Yield {
    if (!waiting) {
      waiting = true;
      return qz::engine::Yield::Until(op);
    }
    --in_flight_;
    if (request->isDone() && request->responseCode() == 200) {
      if (auto s = shared.lock()) {
        std::lock_guard lock(s->_lockOjb);
        s->_HashTable.insert(hash);
      }
    }
    request->Dispose();
    return qz::engine::Yield::Done();
  });
}
