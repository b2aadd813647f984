// HTTP download of a 50 MB body from a loopback server: QZHttpDwon (worker thread of lowest
// priority, 1,024-byte pieces through the ring buffer into data, completion taken over by an engine
// frame)
// against a bare libcurl easy transfer of the same body into a vector. Both open a new
// connection per download; the server is a minimal one of our own so its cost stays small.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "engine/engine.h"
#include "foundation/loom.h"
#include "storage/qz_http_dwon.h"

namespace {

constexpr std::size_t kBodySize = 50u * 1000u * 1000u;

// Answers every GET on 127.0.0.1 with the same body and closes the connection.
class BodyServer {
 public:
  explicit BodyServer(std::size_t size) : body_(size) {
    for (std::size_t i = 0; i < size; ++i) body_[i] = static_cast<char>(i * 7 + (i >> 12));
    head_ = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(size) +
            "\r\nConnection: close\r\n\r\n";
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) {
      throw std::runtime_error("bench server: bind/listen failed");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~BodyServer() {
    stop_.store(true);
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/body"; }
  std::size_t size() const { return body_.size(); }

 private:
  void Serve() {
    while (!stop_.load()) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[4096];
      while (req.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      if (SendAll(c, head_.data(), head_.size())) SendAll(c, body_.data(), body_.size());
      ::shutdown(c, SHUT_WR);
      while (::recv(c, buf, sizeof buf, 0) > 0) {
      }
      ::close(c);
    }
  }
  static bool SendAll(int c, const char* p, std::size_t n) {
    while (n > 0) {
      const ssize_t w = ::send(c, p, n, MSG_NOSIGNAL);
      if (w <= 0) return false;
      p += w;
      n -= static_cast<std::size_t>(w);
    }
    return true;
  }

  std::vector<char> body_;
  std::string head_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

BodyServer& Server() {
  static BodyServer s(kBodySize);
  return s;
}

size_t Append(char* p, size_t size, size_t n, void* ud) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(ud);
  out->insert(out->end(), p, p + size * n);
  return size * n;
}

void BM_CurlGet50MB(benchmark::State& state) {
  BodyServer& server = Server();
  const std::string url = server.Url();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  for (auto _ : state) {
    std::vector<std::uint8_t> body;
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (code != CURLE_OK || body.size() != server.size()) state.SkipWithError("bare transfer failed");
    benchmark::DoNotOptimize(body.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * server.size()));
}
BENCHMARK(BM_CurlGet50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QZHttpDwonGet50MB(benchmark::State& state) {
  BodyServer& server = Server();
  const std::string url = server.Url();
  qz::engine::Engine::Reset();
  QZPlat::Loom::ResetForTests();
  auto& engine = qz::engine::Engine::Get();
  for (auto _ : state) {
    bool done = false;
    std::size_t got = 0;
    bool error = true;
    auto d = Tools::QZHttpDwon::DoGet(url, [&](std::shared_ptr<Tools::QZHttpDwon> r) {
      done = true;
      error = r->HaveError();
      const auto body = r->data();
      got = body ? body->size() : 0;
    });
    d->SetMaxLength(static_cast<std::int64_t>(server.size()));
    d->StartDown();
    while (!done) {
      engine.Step(0.005f);
      std::this_thread::yield();
    }
    if (error || got != server.size()) state.SkipWithError("QZHttpDwon transfer failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * server.size()));
  Tools::QZHttpDwon::ResetForTests();
  QZPlat::Loom::ResetForTests();
  qz::engine::Engine::Reset();
}
BENCHMARK(BM_QZHttpDwonGet50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QZ_BENCH_SPEED_GOAL(http_50mb_vs_curl, "BM_QZHttpDwonGet50MB/real_time", "BM_CurlGet50MB/real_time", ">=", 0.8);
QZ_BENCH_MAIN();
