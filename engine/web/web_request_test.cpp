/*
 * Runs web requests against a loopback HTTP server and checks what the caller can read once they
 * end. The fixture registers the routes and resets the engine around each test. A test makes a
 * request, and Finish sends it and steps frames, since a transfer is taken over only inside a
 * frame; result, error, headers and body are compared afterwards. The tests of abort, time-out and
 * stopping handlers end a transfer before its answer is complete.
 */
#include "engine/web/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/temp_folder_test_support.h"
#include "engine/web/loopback_server_test_support.h"

namespace qz::engine {
namespace {

using testing::LoopbackServer;
using Result = WebRequest::Result;

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    auto& s = server_.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Extra", "yes");
      res.set_content("hello world", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(Big(), "application/octet-stream"); });
    // Held back until Release, with a limit of 8 seconds, below the 10 that StepUntil allows, so a
    // request can be aborted or time out while it waits.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server_.WaitReleased(std::chrono::seconds(8));
      res.set_content("late", "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Get("/image", [](const httplib::Request&, httplib::Response& res) {
      Texture2D t(5, 3);
      t.SetPixel(4, 2, Color32{9, 8, 7, 255});
      const auto png = t.EncodeToPNG();
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
  }
  void TearDown() override { Engine::Reset(); }

  static std::string Big() {
    std::string b(300 * 1024 + 17, '\0');
    // The value depends on the position, so lost or shifted bytes change the content: index 9
    // gives 279 + 1 = 280, stored as the byte 24.
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 31 + i / 7);
    return b;
  }

  // Steps frames until `done`; false after 10 s of real time.
  static bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Get().Step(0.01f);
      std::this_thread::yield();
    }
    return true;
  }
  static void Finish(const std::shared_ptr<WebRequest>& r) {
    r->SendWebRequest();
    // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
    ASSERT_TRUE(StepUntil([&] { return r->isDone(); })) << r->url();
  }

  LoopbackServer server_;
};

TEST_F(WebRequestTest, ResultsByServerAnswer) {
  struct Case {
    std::string path;
    Result result;
    long code;
    std::string error;
    std::string body;
  };
  // Bodies are kept for error answers as well: 404 still yields "no such page", while /fail sets
  // only a status and so has an empty one. A followed redirect reports the final answer, 200, not
  // the redirect's own status.
  const std::vector<Case> cases = {
      {"/hello", Result::Success, 200, "", "hello world"},
      {"/redirect", Result::Success, 200, "", "hello world"},
      {"/missing", Result::ProtocolError, 404, "HTTP/1.1 404 Not Found", "no such page"},
      {"/fail", Result::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error", ""},
  };
  for (const Case& c : cases) {
    auto r = WebRequest::Get(server_.Url(c.path));
    Finish(r);
    EXPECT_EQ(r->result(), c.result) << c.path;
    EXPECT_EQ(r->responseCode(), c.code) << c.path;
    EXPECT_EQ(r->error(), c.error) << c.path;
    EXPECT_EQ(r->downloadHandler()->text(), c.body) << c.path;
    EXPECT_FLOAT_EQ(r->downloadProgress(), 1.0f);
  }
}

TEST_F(WebRequestTest, HeadersAreReadWithoutRegardToCase) {
  auto r = WebRequest::Get(server_.Url("/hello"));
  Finish(r);
  // The server sent X-Extra and Content-Type; neither spelling asked for here matches exactly, so
  // a case-sensitive lookup would find nothing.
  EXPECT_EQ(r->GetResponseHeader("x-extra"), "yes");
  EXPECT_EQ(r->GetResponseHeader("CONTENT-TYPE"), "text/plain");
  EXPECT_EQ(r->GetResponseHeader("nope"), std::nullopt);
}

TEST_F(WebRequestTest, CompletionIsTakenOverDuringAFrame) {
  auto r = WebRequest::Get(server_.Url("/hello"));
  auto op = r->SendWebRequest();
  EXPECT_FALSE(r->isDone());
  EXPECT_FALSE(op->isDone());
  // Without frames nothing completes, however long the transfer has been finished.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (r->downloadedBytes() < 11 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // The wait above ends at 11 bytes, the length of "hello world", so the body is normally in by
  // now, yet no Step has run to take it over.
  EXPECT_FALSE(r->isDone());
  EXPECT_EQ(r->result(), Result::InProgress);
  ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(op->webRequest(), r);
  EXPECT_THROW(r->SendWebRequest(), std::logic_error);
}

TEST_F(WebRequestTest, CoroutineResumesWhenTheRequestIsDone) {
  auto go = Engine::Get().CreateObject("runner");
  struct Runner : Component {};
  auto c = go->AddComponent<Runner>();
  auto r = WebRequest::Get(server_.Url("/hello"));
  int step = 0;
  std::string seen;
  // The function is called afresh at each resume, so step tells the calls apart: the first sends
  // and waits on the operation, the second reads the body and ends. r is captured by value, step
  // and seen by reference to locals of this test.
  c->StartCoroutine([&, r]() -> Yield {
    if (step++ == 0) return Yield::Until(r->SendWebRequest());
    seen = r->downloadHandler()->text();
    return Yield::Done();
  });
  ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, "hello world");
}

TEST_F(WebRequestTest, PostBodiesAreSentByteForByte) {
  struct Case {
    std::shared_ptr<WebRequest> request;
    std::string echoed;
  };
  // The length 10 is given because the text starts with a zero byte, at which a plain literal
  // would end.
  std::string raw = std::string("\0\x01\xff binary", 10);
  // Form text is escaped whole, separators included: in "a=1&b=2" each = becomes %3d and the &
  // becomes %26. The é is two bytes in UTF-8, hence %c3%a9. The raw body must come back unescaped.
  const std::vector<Case> cases = {
      {WebRequest::Post(server_.Url("/echo"), "a=1&b=2"), "application/x-www-form-urlencoded|a%3d1%26b%3d2"},
      {WebRequest::Post(server_.Url("/echo"), "x y/é"), "application/x-www-form-urlencoded|x%20y%2f%c3%a9"},
      {WebRequest::Post(server_.Url("/echo"), ""), "application/x-www-form-urlencoded|"},
      {WebRequest::Post(server_.Url("/echo"), std::vector<uint8_t>(raw.begin(), raw.end()), "application/octet-stream"),
       "application/octet-stream|" + raw},
  };
  for (const Case& c : cases) {
    Finish(c.request);
    EXPECT_EQ(c.request->result(), Result::Success);
    EXPECT_EQ(c.request->downloadHandler()->text(), c.echoed);
  }
}

TEST_F(WebRequestTest, EscapeFormDataKeepsOnlyPlainCharacters) {
  EXPECT_EQ(WebRequest::EscapeFormData("&;:<>=?'/\\!#%+$,{}|^[]@\"`"),
            "%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%40%22%60");
  EXPECT_EQ(WebRequest::EscapeFormData("Az09-_.~*()\t\x7f"), "Az09-_.~*()%09%7f");
}

TEST_F(WebRequestTest, LargeBodyArrivesWhole) {
  auto r = WebRequest::Get(server_.Url("/big"));
  Finish(r);
  EXPECT_EQ(r->downloadHandler()->text(), Big());
  EXPECT_EQ(r->downloadedBytes(), Big().size());
}

TEST_F(WebRequestTest, TransportFailures) {
  struct Case {
    std::string url;
    int timeout;
    std::string error;
  };
  // Only the last case sets a limit: its 1 second runs out well before the 8 that /slow may wait.
  // The first names a scheme that is refused, and the third a port expected to have no listener.
  const std::vector<Case> cases = {
      {"ftp://127.0.0.1/x", 0, "Unsupported protocol"},
      {"file:///no/such/file.png", 0, "Cannot read the file"},
      {"http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", 0, "Cannot connect to destination host"},
      {server_.Url("/slow"), 1, "Request timeout"},
  };
  for (const Case& c : cases) {
    auto r = WebRequest::Get(c.url);
    r->SetTimeout(c.timeout);
    Finish(r);
    EXPECT_EQ(r->result(), Result::ConnectionError) << c.url;
    EXPECT_EQ(r->error(), c.error) << c.url;
    EXPECT_TRUE(r->isNetworkError());
  }
}

TEST_F(WebRequestTest, FileAddressesReadLocalFilesButRedirectsNeverLeadThere) {
  TestFolder folder{"qz-web-file-"};
  Texture2D t(2, 2);
  t.SetPixel(1, 1, Color32{1, 2, 3, 255});
  const auto png = t.EncodeToPNG();
  const std::string path = (folder.path() / "pic.png").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the request opens it. Binary mode keeps the PNG bytes unchanged.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  auto local = WebRequest::GetTexture("file://" + path);
  Finish(local);
  EXPECT_EQ(local->result(), Result::Success) << local->error();
  auto tex = std::static_pointer_cast<DownloadHandlerTexture>(local->downloadHandler())->texture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->GetPixel(1, 1), (Color32{1, 2, 3, 255}));

  auto redirected = WebRequest::Get(server_.Url("/to-file"));
  Finish(redirected);
  EXPECT_EQ(redirected->result(), Result::ConnectionError);
  EXPECT_TRUE(redirected->downloadHandler()->data().empty());
}

TEST_F(WebRequestTest, AbortEndsARunningTransfer) {
  auto r = WebRequest::Get(server_.Url("/slow"));
  r->SendWebRequest();
  Engine::Get().Step(0.01f);
  // Abort only asks the transfer to stop; isDone turns true in a later frame.
  r->Abort();
  ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
  EXPECT_EQ(r->error(), "Request aborted");
  // Dropping a request in flight stops it too (the destructor returns without waiting for the server).
  auto other = WebRequest::Get(server_.Url("/slow"));
  other->SendWebRequest();
  other.reset();
  // Called last: an earlier release would let the slow answers arrive and finish the transfers on
  // their own.
  server_.Release();
}

TEST_F(WebRequestTest, TextureHandlerDecodesImagesOnly) {
  auto img = WebRequest::GetTexture(server_.Url("/image"));
  Finish(img);
  auto tex = std::static_pointer_cast<DownloadHandlerTexture>(img->downloadHandler())->texture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 5);
  EXPECT_EQ(tex->GetPixel(4, 2), (Color32{9, 8, 7, 255}));
  // A body that is no image is not a transfer error: the result is Success and the texture stays
  // null.
  auto text = WebRequest::GetTexture(server_.Url("/hello"));
  Finish(text);
  EXPECT_EQ(text->result(), Result::Success);
  EXPECT_FALSE(std::static_pointer_cast<DownloadHandlerTexture>(text->downloadHandler())->texture());
}

// Records what it is given and where.
class RecordingHandler : public DownloadHandlerScript {
 public:
  // stopAfter is a total in bytes: the chunk that reaches it is stored, and the transfer is then
  // stopped.
  explicit RecordingHandler(size_t stopAfter) : stop_after_(stopAfter) {}
  bool ReceiveData(std::span<const uint8_t> chunk) override {
    on_main = on_main && Engine::IsMainThread();
    got.insert(got.end(), chunk.begin(), chunk.end());
    ++chunks;
    return got.size() < stop_after_;
  }
  void ReceiveContentLengthHeader(uint64_t n) override { announced = n; }
  void CompleteContent() override { completed = true; }
  std::string got;
  int chunks = 0;
  uint64_t announced = 0;
  bool completed = false;
  bool on_main = true;

 private:
  size_t stop_after_;
};

TEST_F(WebRequestTest, ScriptHandlerGetsChunksOnTheMainThread) {
  auto h = std::make_shared<RecordingHandler>(SIZE_MAX);
  auto r = WebRequest::Create(server_.Url("/big"), "GET", h);
  Finish(r);
  EXPECT_EQ(r->result(), Result::Success);
  EXPECT_EQ(h->got, Big());
  EXPECT_EQ(h->announced, Big().size());
  EXPECT_TRUE(h->completed);
  EXPECT_TRUE(h->on_main);
}

TEST_F(WebRequestTest, ScriptHandlerReturningFalseStopsTheTransfer) {
  // With a limit of 1 byte the first non-empty chunk already returns false, so chunks must stay at
  // 1 and CompleteContent must not be called.
  auto h = std::make_shared<RecordingHandler>(1);
  auto r = WebRequest::Create(server_.Url("/big"), "GET", h);
  Finish(r);
  EXPECT_EQ(r->result(), Result::DataProcessingError);
  EXPECT_EQ(h->chunks, 1);
  EXPECT_FALSE(h->completed);
}

TEST_F(WebRequestTest, SendIsMainThreadOnly) {
  auto r = WebRequest::Get(server_.Url("/hello"));
  // r has never been sent, so the throw comes from the calling thread and not from the rule
  // against sending twice.
  std::thread t([&] { EXPECT_THROW(r->SendWebRequest(), std::logic_error); });
  t.join();
}

}  // namespace
}  // namespace qz::engine
