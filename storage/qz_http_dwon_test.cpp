/*
 * Tests the request class end to end against a loopback server, plus an HTTPS server with a
 * certificate made on the spot. A test creates a request with a callback that fills a Watch,
 * starts it, and steps frames until the callback has run, since completion is delivered on the
 * main thread. It then compares the results left in the request with what the routes recorded in
 * Hits. Route handlers run on server threads, so Hits is locked, while Watch is written on the
 * main thread and needs no lock. Routes that stall wait for the server's release, which a test or
 * TearDown gives.
 */
#include "storage/qz_http_dwon.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/loopback_server_test_support.h"
#include "foundation/loom_test_support.h"

namespace {

using Tools::QZHttpDwon;
using Ptr = std::shared_ptr<QZHttpDwon>;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Copies the bytes so that comparisons go by content and not by pointer. Null becomes nullopt,
// which keeps "no body" apart from "a body of zero bytes".
std::optional<Bytes> Opt(const std::shared_ptr<const Bytes>& b) { return b ? std::optional<Bytes>(*b) : std::nullopt; }

// Byte i is (i * 131 + i / 1024) mod 256. 131 * 1024 is a multiple of 256, so without the second
// term all 1,024-byte pieces would be alike and a lost or swapped piece would go unnoticed. With
// it byte 0 is 0 and byte 1024 is 1. Pieces repeat only 256 pieces apart.
std::string Pattern(std::size_t n) {
  std::string b(n, '\0');
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>(i * 131 + i / 1024);
  return b;
}

// What the server saw of one request.
struct Seen {
  // A header the request did not carry is recorded as empty text.
  std::string method, contentType, contentLength, cacheControl, pragma, body;
};

// Counts the requests of each path and keeps the last one seen.
class Hits {
 public:
  void Add(const httplib::Request& req) {
    {
      // The lock ends before the notification, so a woken waiter does not run straight into a
      // mutex that is still held.
      std::lock_guard<std::mutex> lock(mutex_);
      ++count_[req.path];
      last_[req.path] = Seen{req.method, req.get_header_value("Content-Type"), req.get_header_value("Content-Length"),
                             req.get_header_value("Cache-Control"), req.get_header_value("Pragma"), req.body};
    }
    cv_.notify_all();
  }
  // Waits (at most 10 s) until `path` was asked `n` times; the count then.
  int WaitFor(const std::string& path, int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Running out of time is not reported here. The caller gets whatever count was reached and has
    // to compare it, and the count may also be above n.
    cv_.wait_for(lock, 10s, [&] { return count_[path] >= n; });
    return count_[path];
  }
  int Count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Indexing inserts a zero for a path never asked, so even this read changes the map and needs
    // the lock.
    return count_[path];
  }
  Seen Last(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returned by value, because a later request may overwrite the entry once the lock is gone.
    return last_[path];
  }

 private:
  std::mutex mutex_;  // guards count_, last_
  std::condition_variable cv_;
  std::map<std::string, int> count_;
  std::map<std::string, Seen> last_;
};

class QZHttpDwonTest : public QZPlat::testing::LoomFixture {
 protected:
  // The routes are installed while server_ is being constructed. Their handlers capture this and
  // use hits_, which is declared earlier and therefore already exists.
  QZHttpDwonTest() : server_([this](httplib::Server& s) { Routes(s); }) {}

  // The in-flight list is static, so a request left registered by another test could make DoGet
  // return null here.
  void SetUp() override {
    LoomFixture::SetUp();
    QZHttpDwon::ResetForTests();
  }
  void TearDown() override {
    // Released first, so that handlers still blocked in /stall or /trickle return now and do not
    // sit out their 10 seconds.
    server_.Release();
    QZHttpDwon::ResetForTests();
    LoomFixture::TearDown();
  }

  void Routes(httplib::Server& s) {
    // Builds a handler that owns copies of its body and status, since it is called long after
    // Routes has returned.
    auto text = [this](std::string body, int status = 200) {
      return [this, body, status](const httplib::Request& req, httplib::Response& res) {
        hits_.Add(req);
        res.status = status;
        res.set_content(body, "text/plain");
      };
    };
    s.Get("/ok", text("hello world"));
    s.Get("/empty", text(""));
    s.Get("/missing", text("no such page", 404));
    s.Get("/fail", text("", 500));
    s.Get("/big", text(Pattern(300 * 1024 + 17)));
    // Both this path and its target record a hit, which lets a test see that the redirect was
    // followed.
    s.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
      hits_.Add(req);
      res.set_redirect("/ok");
    });
    // The status is in the 3xx range but names no target to follow, so the request has to end with
    // an error.
    s.Get("/not-modified", text("", 304));
    // Longer than the ring's first capacity and sent without a length, so the ring has to grow.
    s.Get("/chunked", [this](const httplib::Request& req, httplib::Response& res) {
      hits_.Add(req);
      // The provider is called again with a growing offset until it calls done. The 1,572,869
      // bytes go out as 15 writes of 100,000 and one of 72,869, and a further call ends the body.
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        static const std::string body = Pattern(1536 * 1024 + 5);
        if (offset < body.size()) {
          const size_t n = std::min<size_t>(100000, body.size() - offset);
          sink.write(body.data() + offset, n);
        } else {
          sink.done();
        }
        return true;
      });
    });
    // Announces 100 bytes, sends 40 and closes.
    s.Get("/cut", [this](const httplib::Request& req, httplib::Response& res) {
      hits_.Add(req);
      // The second call comes with offset 40 and returns false, which aborts the response 60 bytes
      // short of the announced length.
      res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        sink.write(std::string(40, 'c').data(), 40);
        return true;
      });
    });
    // Answers only when released.
    s.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
      hits_.Add(req);
      // The limit lets the handler thread end even if nobody releases the server.
      server_.WaitReleased(10s);
      res.set_content("late", "text/plain");
    });
    // The first request stalls, later ones are answered at once.
    s.Get("/stall-once", [this](const httplib::Request& req, httplib::Response& res) {
      // The hit is added before it is counted, so the first request reads 1 and stalls while the
      // retry reads 2. In the other order the first would read 0 and be answered at once.
      hits_.Add(req);
      if (hits_.Count(req.path) == 1) server_.WaitReleased(10s);
      res.set_content("second", "text/plain");
    });
    // 3,000 of 6,000 bytes, then the rest when released.
    s.Get("/trickle", [this](const httplib::Request& req, httplib::Response& res) {
      hits_.Add(req);
      res.set_content_provider(6000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset >= 3000) server_.WaitReleased(10s);
        // The temporary string lives until the end of the whole expression, so the pointer stays
        // valid during the write.
        sink.write(std::string(3000, offset == 0 ? 'a' : 'b').data(), 3000);
        return true;
      });
    });
    s.Get("/headers", [this](const httplib::Request& req, httplib::Response& res) {
      hits_.Add(req);
      res.set_content("seen", "text/plain");
    });
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      hits_.Add(req);
      res.set_content("[" + req.body + "]", "text/plain");  // never empty: an empty answer is retried
    });
  }

  std::string Url(const std::string& path) const { return server_.Url(path); }

  // A GET (or POST) whose callback counts its calls and records where it ran.
  struct Watch {
    int calls = 0;
    bool onMain = false;
    // Taken inside the callback, to show that the request leaves the in-flight list only after its
    // callback.
    bool registeredInCallback = false;
    Ptr seen;
  };
  // Starts `d` and steps frames until its callback ran; the request the callback got.
  Ptr Finish(const Ptr& d, int& calls) {
    // A function that returns a value cannot use ASSERT_TRUE, so a null request is reported here
    // and then left by the plain return below.
    EXPECT_TRUE(d);
    if (!d) return nullptr;
    d->StartDown();
    EXPECT_TRUE(StepUntil([&] { return calls > 0; })) << "no completion";
    return d;
  }
  Ptr Finish(const Ptr& d, Watch& w) { return Finish(d, w.calls); }

  QZHttpDwon::Callback Watcher(Watch& w) {
    // Holds the Watch by reference, so the Watch must live until the request has completed.
    return [&w](Ptr d) {
      ++w.calls;
      w.onMain = QZPlat::Loom::CheckIfMainThread();
      // The url and tag have to be read here: DestroySelf drops them right after the callback, and
      // the lookup would then be for an absent key.
      w.registeredInCallback = QZHttpDwon::IsDown(d->url(), d->Tag());
      w.seen = d;
    };
  }

  // Declared before server_ and so destroyed after it, which keeps the counters alive for as long
  // as the server object whose handlers write to them.
  Hits hits_;
  qz::engine::testing::LoopbackServer server_;
};

// One table row per kind of answer. "hello world" has 11 bytes: a maxLength of 5 is reached and
// gives progress 2.2, while 20 is not, so the body is short, is kept, and is asked for 3 times
// with progress 0.55. An empty answer leaves progress at its initial 0, since 0 / 0 would be NaN
// and compare equal to nothing.
TEST_F(QZHttpDwonTest, OutcomeByServerAnswerAndLength) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string path;
    std::int64_t maxLength;
    bool error;
    std::optional<std::string> data;
    // Requests the server should see for this case, retries included.
    int attempts;
    float progress;
  };
  const std::string big = Pattern(300 * 1024 + 17);
  const std::vector<Case> cases = {
      {"/ok", 0, false, "hello world", 1, inf},
      {"/ok", 11, false, "hello world", 1, 1.0f},
      {"/ok", 5, false, "hello world", 1, 11.0f / 5.0f},
      {"/ok", 20, true, "hello world", 3, 11.0f / 20.0f},
      {"/redirect", 0, false, "hello world", 1, inf},
      {"/empty", 0, true, "", 3, 0.0f},
      {"/big", static_cast<std::int64_t>(big.size()), false, big, 1, 1.0f},
      {"/missing", 0, true, std::nullopt, 1, 0.0f},
      {"/fail", 0, true, std::nullopt, 1, 0.0f},
      {"/not-modified", 0, true, std::nullopt, 1, 0.0f},
      // Closed before the announced length: short whatever maxLength says.
      {"/cut", 0, true, std::string(40, 'c'), 3, inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " maxLength " + std::to_string(c.maxLength));
    // /ok serves several rows and is also the redirect's target, so attempts are measured as a
    // difference and not as a total.
    const int before = hits_.Count(c.path);
    Watch w;
    Ptr d = QZHttpDwon::DoGet(Url(c.path), Watcher(w));
    ASSERT_TRUE(d);
    d->SetMaxLength(c.maxLength);
    Finish(d, w);
    EXPECT_EQ(w.calls, 1);
    EXPECT_TRUE(w.onMain);
    EXPECT_TRUE(w.registeredInCallback);
    EXPECT_EQ(w.seen, d);
    EXPECT_EQ(d->HaveError(), c.error);
    // Tells an absent body (/missing) from an empty one (/empty), which a comparison of sizes
    // would not.
    EXPECT_EQ(Opt(d->data()), c.data ? std::optional<Bytes>(B(*c.data)) : std::nullopt);
    // Exact comparison works here: dividing such small counts in double and rounding to float
    // gives the same value as dividing the floats.
    EXPECT_EQ(d->progress(), c.progress);
    EXPECT_EQ(hits_.Count(c.path) - before, c.attempts);
    // Completed: unregistered and cleaned, results kept.
    EXPECT_TRUE(QZHttpDwon::LoadingDown().empty());
    EXPECT_EQ(d->url(), std::nullopt);
    EXPECT_EQ(d->Tag(), std::nullopt);
    EXPECT_FALSE(d->callback());
    EXPECT_EQ(d->maxLength(), c.maxLength);
  }
  // The redirect's target was asked once per redirect.
  EXPECT_EQ(hits_.Count("/redirect"), 1);
}

TEST_F(QZHttpDwonTest, BodyLongerThanTheRingArrivesWhole) {
  const std::string body = Pattern(1536 * 1024 + 5);
  Watch w;
  Ptr d = QZHttpDwon::DoGet(Url("/chunked"), Watcher(w));
  // The exact length makes a single missing byte count as a short body.
  d->SetMaxLength(static_cast<std::int64_t>(body.size()));
  Finish(d, w);
  EXPECT_FALSE(d->HaveError());
  ASSERT_TRUE(Opt(d->data()));
  // Compared inside EXPECT_TRUE so that a failure prints the length and not over a million bytes.
  EXPECT_TRUE(*Opt(d->data()) == B(body)) << "length " << Opt(d->data())->size();
  EXPECT_EQ(d->progress(), 1.0f);
}

TEST_F(QZHttpDwonTest, ProgressCanBePolledWhileTheBodyArrives) {
  Watch w;
  Ptr d = QZHttpDwon::DoGet(Url("/trickle"), Watcher(w));
  d->SetMaxLength(6000);
  // Longer than the 10 seconds the route may hold back its second half, so the pause cannot become
  // a read time-out and start a second attempt.
  d->SetReadTimeOut(20000);
  d->StartDown();
  // Bounds the polling loop. If progress never reaches one half, the check after the loop fails
  // and the test does not hang.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (d->progress() < 0.5f && std::chrono::steady_clock::now() < deadline) qz::engine::Engine::Get().Step(0.01f);
  // 3,000 of 6,000 bytes is exactly 0.5 in a float, and the value cannot move on until the release
  // below.
  EXPECT_EQ(d->progress(), 0.5f);
  // The loop has been stepping frames, so a completion that was already queued could have run by
  // now. None has.
  EXPECT_EQ(w.calls, 0);
  server_.Release();
  ASSERT_TRUE(StepUntil([&] { return w.calls > 0; }));
  EXPECT_FALSE(d->HaveError());
  EXPECT_EQ(Opt(d->data()), B(std::string(3000, 'a') + std::string(3000, 'b')));
  EXPECT_EQ(hits_.Count("/trickle"), 1);
}

// Covers both limits and a retry that succeeds. A time-out in the middle of the body leaves data
// absent, unlike /cut, where the connection closes early and the 40 bytes are kept.
TEST_F(QZHttpDwonTest, TimeOutsAreTriedThreeTimes) {
  struct Case {
    std::string path;
    int requestTimeOut, readTimeOut;
    bool error;
    std::optional<std::string> data;
    int attempts;
  };
  const std::vector<Case> cases = {
      {"/stall", 300, 1000, true, std::nullopt, 3},     // no answer
      {"/trickle", 10000, 300, true, std::nullopt, 3},  // the body stops half way
      {"/stall-once", 300, 1000, false, "second", 2},   // the retry gets through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Watch w;
    Ptr d = QZHttpDwon::DoGet(Url(c.path), Watcher(w));
    d->SetRequestTimeOut(c.requestTimeOut);
    d->SetReadTimeOut(c.readTimeOut);
    Finish(d, w);
    EXPECT_EQ(d->HaveError(), c.error);
    EXPECT_EQ(Opt(d->data()), c.data ? std::optional<Bytes>(B(*c.data)) : std::nullopt);
    // The client can give up and complete before the server has entered the handler of the last
    // attempt, so the count is waited for and not read at once.
    const int hits = hits_.WaitFor(c.path, c.attempts);
    if (c.error) {
      EXPECT_EQ(hits, c.attempts);
    } else {
      // A very slow machine may need the last attempt too; what matters is that a retry answered.
      EXPECT_GE(hits, c.attempts);
      EXPECT_LE(hits, QZHttpDwon::kMaxRetries + 1);
    }
    EXPECT_EQ(w.calls, 1);
  }
}

// Covers schemes that are not fetched, texts that are no address, and a port where nothing
// listens. In all of them the error arrives through the normal completion, with data absent and
// progress still 0.
TEST_F(QZHttpDwonTest, TransportFailuresEndAtOnce) {
  const std::vector<std::string> urls = {
      "ftp://127.0.0.1/x",
      "file:///etc/hostname",
      "gopher://127.0.0.1/",
      "not a url",
      "",
      "http://127.0.0.1:" + std::to_string(qz::engine::testing::ClosedPort()) + "/",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    Watch w;
    // DoGet accepts and registers even text that is no address. The address is judged only when
    // the request runs.
    Ptr d = QZHttpDwon::DoGet(url, Watcher(w));
    Finish(d, w);
    EXPECT_TRUE(d->HaveError());
    EXPECT_EQ(Opt(d->data()), std::nullopt);
    EXPECT_EQ(d->progress(), 0.0f);
    EXPECT_THROW(d->GetResponseText(), std::logic_error);
  }
}

// Values go out as they are, so "x&y" puts a bare & into the body. An absent value and an empty
// one both leave nothing after the equals sign. The UTF-8 row has 12 characters but 16 bytes, and
// the length header must say 16.
TEST_F(QZHttpDwonTest, FormBodiesGoOutUnescapedByteForByte) {
  struct Case {
    std::vector<std::pair<std::string, std::optional<std::string>>> fields;
    bool withContentType;
    std::string body;
  };
  const std::vector<Case> cases = {
      {{{"a", "1 2"}, {"b", "x&y"}}, false, "a=1 2&b=x&y"},
      {{{"名", "值%=+"}, {"k", std::nullopt}, {"z", ""}}, true, "名=值%=+&k=&z="},
      {{}, false, ""},
      {{}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Watch w;
    Ptr d = c.withContentType ? QZHttpDwon::DoPost(Url("/echo"), Watcher(w), "text/plain")
                              : QZHttpDwon::DoPost(Url("/echo"), Watcher(w));
    ASSERT_TRUE(d);
    // The form without a content type starts with no field set at all, the other with an empty
    // one. Both send an empty body if no field is added.
    EXPECT_EQ(d->postParameters().has_value(), c.withContentType);
    for (const auto& [k, v] : c.fields) d->AddPostParam(k, v);
    // Has to be read before the request completes, because completion drops the form fields.
    EXPECT_EQ(d->PostText(), c.body);
    Finish(d, w);
    EXPECT_FALSE(d->HaveError());
    const Seen seen = hits_.Last("/echo");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, c.body);
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    // An empty form must announce a length of 0 and not leave the header out, since a missing
    // header would be recorded as empty text.
    EXPECT_EQ(seen.contentLength, std::to_string(c.body.size()));
    EXPECT_EQ(d->GetResponseText(), "[" + c.body + "]");
  }
}

TEST_F(QZHttpDwonTest, GetCarriesItsContentTypeAndBypassesCaches) {
  struct Case {
    bool withContentType;
    std::string expected;
  };
  for (const Case& c : {Case{false, "application/x-www-form-urlencoded"}, Case{true, "text/xml"}}) {
    Watch w;
    Ptr d = c.withContentType ? QZHttpDwon::DoGet(Url("/headers"), Watcher(w), "text/xml")
                              : QZHttpDwon::DoGet(Url("/headers"), Watcher(w));
    Finish(d, w);
    const Seen seen = hits_.Last("/headers");
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.contentType, c.expected);
    // Searched and not compared whole, as the header may list further directives.
    EXPECT_NE(seen.cacheControl.find("no-cache"), std::string::npos);
    EXPECT_EQ(seen.pragma, "no-cache");
  }
}

TEST_F(QZHttpDwonTest, DuplicateFormKeyIsRefusedAndKeepsTheFirstValue) {
  // Never started, so it stays registered until TearDown empties the list.
  Ptr d = QZHttpDwon::DoPost(Url("/echo"), nullptr);
  d->AddPostParam("a", "1");
  EXPECT_THROW(d->AddPostParam("a", "2"), std::invalid_argument);
  EXPECT_EQ(d->PostText(), "a=1");
}

TEST_F(QZHttpDwonTest, InFlightListRefusesASecondRequestForTheSameAddress) {
  const std::string url = Url("/ok");
  // The message is spelled out here and not built from kDuplicateText, so a change to the
  // constant, even to the space inside it, fails the test.
  const std::string line = url + "正在下载中，请不 要重复下载！";
  Watch w;
  Ptr first = QZHttpDwon::DoGet(url, Watcher(w));
  ASSERT_TRUE(first);
  EXPECT_TRUE(QZHttpDwon::IsDown(url, ""));
  EXPECT_EQ(QZHttpDwon::GetDown(url, ""), first);
  // Every form is refused while the first is registered, started or not.
  const std::vector<std::function<Ptr()>> again = {
      [&] { return QZHttpDwon::DoGet(url, nullptr); },
      [&] { return QZHttpDwon::DoGet(url, nullptr, "text/plain"); },
      [&] { return QZHttpDwon::DoPost(url, nullptr); },
      [&] { return QZHttpDwon::DoPost(url, nullptr, "text/plain"); },
  };
  for (const auto& make : again) {
    // Cleared before every call, so the line found afterwards was written by that call.
    log_.Clear();
    EXPECT_EQ(make(), nullptr);
    EXPECT_TRUE(log_.Contains(qz::engine::LogType::Log, line));
  }
  log_.Clear();
  // The constructor registers nothing, so here the refusal comes from AddDown alone.
  QZHttpDwon::AddDown(std::make_shared<QZHttpDwon>(url, nullptr));
  EXPECT_TRUE(log_.Contains(qz::engine::LogType::Log, line));
  EXPECT_EQ(QZHttpDwon::LoadingDown().size(), 1u);

  // A tag set after creation frees the address for DoGet.
  first->SetTag("icon");
  EXPECT_FALSE(QZHttpDwon::IsDown(url, ""));
  EXPECT_TRUE(QZHttpDwon::IsDown(url, "icon"));
  Watch w2;
  Ptr second = QZHttpDwon::DoGet(url, Watcher(w2));
  ASSERT_TRUE(second);
  EXPECT_EQ(QZHttpDwon::LoadingDown().size(), 2u);

  // Both entries share the url and differ in the tag. Completing the first must remove that one
  // and leave the second, which was never started, in the list.
  Finish(first, w);
  EXPECT_EQ(QZHttpDwon::LoadingDown().size(), 1u);
  EXPECT_EQ(QZHttpDwon::LoadingDown().front(), second);
  Finish(second, w2);
  EXPECT_TRUE(QZHttpDwon::LoadingDown().empty());
  // Free again once completed.
  EXPECT_TRUE(QZHttpDwon::DoGet(url, nullptr));
}

// Unregistering and clean-up must not depend on the callback returning normally, or an address
// whose callback threw would stay refused.
TEST_F(QZHttpDwonTest, ACallbackThatThrowsStillUnregisters) {
  int calls = 0;
  Ptr d = QZHttpDwon::DoGet(Url("/ok"), [&](Ptr) {
    ++calls;
    throw std::runtime_error("script failed");
  });
  Finish(d, calls);
  // The callback is counted before it throws, so Finish may return before the log line is there. A
  // few more frames may be needed.
  StepUntil([&] { return log_.Contains("script failed"); });
  EXPECT_TRUE(log_.Contains("script failed"));
  EXPECT_TRUE(QZHttpDwon::LoadingDown().empty());
  EXPECT_EQ(d->url(), std::nullopt);
  // No callback: completes and unregisters all the same.
  Ptr quiet = QZHttpDwon::DoGet(Url("/ok"), nullptr);
  quiet->StartDown();
  // With no callback there is nothing to count, so the emptied list is the sign of completion.
  ASSERT_TRUE(StepUntil([&] { return QZHttpDwon::LoadingDown().empty(); }));
  EXPECT_EQ(Opt(quiet->data()), B("hello world"));
}

TEST_F(QZHttpDwonTest, StartDownWhileRunningIsRefusedAndAfterCompletionRunsAgain) {
  Watch w;
  // This route does not answer before the release, which keeps the first run going while the
  // second StartDown is tried.
  Ptr d = QZHttpDwon::DoGet(Url("/stall"), Watcher(w));
  d->StartDown();
  EXPECT_THROW(d->StartDown(), std::logic_error);
  server_.Release();
  ASSERT_TRUE(StepUntil([&] { return w.calls > 0; }));
  EXPECT_EQ(Opt(d->data()), B("late"));
  // Started again after completion, it has lost its address and callback.
  d->StartDown();
  // The callback is gone and cannot signal the end, so the test waits on running(), which turns
  // false once the completion step has begun.
  ASSERT_TRUE(StepUntil([&] { return !d->running(); }));
  // The first run ended without an error, so a true value here comes from the second run, which
  // had no address to fetch.
  EXPECT_TRUE(d->HaveError());
  EXPECT_EQ(w.calls, 1);
}

// Equality and hash follow url and tag and leave out the callback. The second half sets every
// result and then checks that DestroySelf clears the settings but keeps the results.
TEST_F(QZHttpDwonTest, IdentityAndCleanUp) {
  auto a = std::make_shared<QZHttpDwon>("http://x/", nullptr);
  auto b = std::make_shared<QZHttpDwon>("http://x/", nullptr);
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  b->SetTag("t");
  EXPECT_FALSE(a->Equals(b.get()));
  EXPECT_FALSE(a->Equals(nullptr));
  a->DestroySelf();
  b->DestroySelf();
  EXPECT_TRUE(a->Equals(b.get()));  // absent equals absent
  // With url and tag both absent the hash is 0.
  EXPECT_EQ(a->GetHashCode(), 0);

  // Defaults, and what DestroySelf keeps.
  auto d = std::make_shared<QZHttpDwon>("http://x/", [](Ptr) {});
  EXPECT_EQ(d->contentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(d->requestTimeOut(), 10000);
  EXPECT_EQ(d->readTimeOut(), 1000);
  EXPECT_TRUE(d->isGet());
  EXPECT_EQ(d->Tag(), "");
  EXPECT_EQ(d->postParameters(), std::nullopt);
  EXPECT_FALSE(QZHttpDwon::IsDown("http://x/", ""));  // the constructor registers nothing
  EXPECT_THROW(d->GetResponseText(), std::logic_error);
  // Works on a GET as well: the field set is created on first use, which gives DestroySelf
  // something to clear.
  d->AddPostParam("k", "v");
  d->SetData(B("body"));
  d->SetMaxLength(9);
  d->SetHaveError(true);
  d->SetProgress(0.25f);
  d->extParam = 42;
  d->DestroySelf();
  EXPECT_EQ(d->contentType(), std::nullopt);
  EXPECT_EQ(d->postParameters(), std::nullopt);
  EXPECT_FALSE(d->callback());
  EXPECT_EQ(d->GetResponseText(), "body");
  // The byte FF cannot occur in valid UTF-8, so it alone becomes U+FFFD (EF BF BD) and the text
  // around it survives. The space after the escape also ends it, as a hex digit there would be
  // read as part of it.
  d->SetData(B("ok \xff 中"));
  EXPECT_EQ(d->GetResponseText(), "ok \xEF\xBF\xBD 中");
  d->SetData(B("body"));
  EXPECT_EQ(d->maxLength(), 9);
  EXPECT_TRUE(d->HaveError());
  EXPECT_EQ(d->progress(), 0.25f);
  EXPECT_EQ(std::any_cast<int>(d->extParam), 42);
  d->DestroySelf();  // twice is harmless
  using Tools::SslPolicyErrors;
  // The braces pass empty values for sender, certificate and chain. The result depends on the
  // flags alone.
  EXPECT_TRUE(QZHttpDwon::CheckValidationResult({}, {}, {}, SslPolicyErrors::None));
  EXPECT_FALSE(QZHttpDwon::CheckValidationResult({}, {}, {}, SslPolicyErrors::RemoteCertificateChainErrors));
}

// An HTTPS server on 127.0.0.1, port 0, with a self-signed certificate made for the test.
class SelfSignedServer {
 public:
  SelfSignedServer() : key_(EVP_EC_gen("P-256")), cert_(X509_new()) {
    // The field counts from zero, so 2 means an X.509 version 3 certificate.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Valid from now for 3,600 seconds, so the dates are no reason to refuse the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name and the certificate is signed with its own key, so no
    // trusted authority stands behind it.
    X509_set_issuer_name(cert_, name);
    // The signature covers the fields set above, so signing has to come last.
    X509_sign(cert_, key_, EVP_sha256());
    server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
    server_->Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++served_;
      res.set_content("secret", "text/plain");
    });
    // Binding happens here and not on the thread, so the port is known before the constructor
    // returns and Url can use it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to 10 seconds for the server to run, so that a refused connection is not mistaken
    // for a refused certificate.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  ~SelfSignedServer() {
    // Stopping makes the listening call return. Without it the join would wait for ever.
    server_->stop();
    thread_.join();
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/ok"; }
  int served() const { return served_.load(); }

 private:
  // Both raw OpenSSL objects are owned by this class and released by hand in the destructor.
  EVP_PKEY* key_;
  X509* cert_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  // Raised on a server thread and read by the test, hence atomic.
  std::atomic<int> served_{0};
  std::thread thread_;
};

TEST_F(QZHttpDwonTest, AnUntrustedCertificateFailsWithoutRetry) {
  SelfSignedServer tls;
  Watch w;
  Ptr d = QZHttpDwon::DoGet(tls.Url(), Watcher(w));
  Finish(d, w);
  EXPECT_TRUE(d->HaveError());
  EXPECT_EQ(Opt(d->data()), std::nullopt);
  // The client breaks off during the TLS handshake, before it sends a request, so the handler
  // never runs.
  EXPECT_EQ(tls.served(), 0);
}

// Checks the rule on plain numbers, without a server. No received byte means incomplete even for
// maxLength 0, and a negative maxLength is never complete, although 5 is greater than -1.
TEST(QZHttpDwonBodyRule, ComparesByteCountsNotTheRoundedProgress) {
  struct Case {
    std::int64_t received, maxLength;
    bool complete;
  };
  const std::vector<Case> cases = {
      {0, 0, false},  {1, 0, true},   {10, 10, true},  {11, 10, true},
      {9, 10, false}, {0, 10, false}, {5, -1, false},  {0, -1, false},
      // One byte short of a large body: the float quotient rounds to 1, the counts do not.
      {(std::int64_t{1} << 26) - 1, std::int64_t{1} << 26, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QZHttpDwon::IsCompleteBody(c.received, c.maxLength), c.complete) << c.received << "/" << c.maxLength;
  }
  // The true quotient is 1 - 2^-26. Floats just below 1 are 2^-24 apart, so it rounds to 1, and a
  // rule based on progress would accept a body that lacks a byte.
  EXPECT_EQ(QZHttpDwon::Progress((std::int64_t{1} << 26) - 1, std::int64_t{1} << 26), 1.0f);
  // Floating-point division by zero gives infinity here and does not trap, so an unknown length
  // needs no special case.
  EXPECT_TRUE(std::isinf(QZHttpDwon::Progress(1, 0)));
  EXPECT_EQ(QZHttpDwon::Progress(1, 4), 0.25f);
}

}  // namespace
