// The web request and its handlers as scripts use them, through the VM, against a loopback server.
#include "engine/web/web_lua.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/assets/asset_classes.h"
#include "engine/assets/texture2d.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/log.h"
#include "engine/web/web_script_test_support.h"

namespace qz::engine {
void RegisterAssetsLua(qz::lua::Registry& r);
namespace {

// Fixture with the routes that the tests share. They are added before a test runs its first
// script, so no request is being served while the route table changes.
class WebLuaTest : public testing::WebScriptTest {
 protected:
  void SetUp() override {
    WebScriptTest::SetUp();
    auto& s = server_.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      // Sent in mixed case on purpose: the tests look it up as x-extra, which works only because
      // names are stored in lower case.
      res.set_header("X-Extra", "yes");
      res.set_content("hello world", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // The limit must stay well above the one-second timeout used by the stalled request, or the
      // route would answer before that timeout strikes.
      server_.WaitReleased(std::chrono::seconds(8));
      res.set_content("late", "text/plain");
    });
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      // The library calls this again with the number of bytes sent so far. Offsets 0, 1000 and
      // 2000 give a block of 'a', 'b' and 'c'; at 3000 it ends the answer. No length is declared
      // up front.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 3000) {
          sink.done();
          return true;
        }
        const std::string part(1000, static_cast<char>('a' + offset / 1000));
        sink.write(part.data(), part.size());
        return true;
      });
    });
    // Answers with method, content type, token and body joined by bars, so one string comparison
    // covers the whole request. A header that was not sent leaves its field empty, as in
    // "POST|type||body".
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Token") +
                          "|" + req.body,
                      "text/plain");
    };
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Get("/image", [](const httplib::Request&, httplib::Response& res) {
      // Width and height differ, so a swap of the two would show in the test.
      Texture2D t(5, 3);
      const auto png = t.EncodeToPNG();
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // Registered before the VM starts, so that scripts can receive the Texture2D that the image
    // test reads.
    qz::lua::Bindings::Add(&RegisterAssetsLua);
    StartVm();
  }
};

// The check that op.isDone is still false right after sending can't race with a fast server:
// completion is published by a pump on the main thread, not by the worker.
TEST_F(WebLuaTest, GetCompletesWithStatusBodyAndHeaders) {
  Run(R"(
    req = UnityWebRequest.Get(BASE .. "/hello")
    assert(CS.UnityWebRequest == UnityWebRequest)
    assert(req.method == "GET" and req.url == BASE .. "/hello" and not req.isDone)
    op = req:SendWebRequest()
    assert(op.webRequest == req and op.isDone == false)
  )");
  ASSERT_TRUE(StepUntil("op.isDone"));
  Run(R"(
    assert(req.isDone and req.responseCode == 200 and req.error == nil, tostring(req.error))
    assert(not req.isNetworkError and not req.isHttpError)
    assert(req.downloadHandler.text == "hello world" and req.downloadHandler.data == "hello world")
    assert(req:GetResponseHeader("x-extra") == "yes" and req:GetResponseHeaders()["x-extra"] == "yes")
    assert(req.downloadProgress == 1 and op.progress == 1)
  )");
}

// The refusals hold from the moment of sending, whether or not the answer has come, so the test
// needs no slow route.
TEST_F(WebLuaTest, ARequestSentTwiceOrChangedAfterSendingRaises) {
  Run(R"(
    req = UnityWebRequest.Get(BASE .. "/hello")
    req:SendWebRequest()
    local ok, err = pcall(req.SendWebRequest, req)
    assert(not ok and tostring(err):find("already been sent"), tostring(err))
    ok, err = pcall(function() req.method = "POST" end)
    assert(not ok and tostring(err):find("already been sent"), tostring(err))
    ok, err = pcall(req.SetRequestHeader, req, "X-A", "1")
    assert(not ok and tostring(err):find("already been sent"), tostring(err))
  )");
  // The refused calls must leave the running transfer alone: it still has to finish.
  ASSERT_TRUE(StepUntil("req.isDone"));
}

TEST_F(WebLuaTest, PostsReachTheServerAsBuilt) {
  // build is a Lua expression that yields an unsent request; body is the echo expected for it. In
  // the binary case the Lua escape \1 and the C++ escape \1 both stand for a single byte of value
  // 1.
  struct Case {
    const char* build;
    const char* body;
  } cases[] = {
      {"UnityWebRequest.Post(BASE .. '/echo', 'a=1&b=2')", "POST|application/x-www-form-urlencoded||a%3d1%26b%3d2"},
      {"UnityWebRequest.Post(BASE .. '/echo', '')", "POST|application/x-www-form-urlencoded||"},
      {"UnityWebRequest.Post(BASE .. '/echo', 'x y\\1', 'application/octet-stream')", "POST|application/octet-stream||x y\1"},
      {"(function() local u = UploadHandlerRaw('{\"k\":1}'); u.contentType = 'application/json'\n"
       "  local r = UnityWebRequest(BASE .. '/echo', 'PUT', DownloadHandlerBuffer(), u)\n"
       "  r:SetRequestHeader('X-Token', 't1'); assert(r:GetRequestHeader('X-Token') == 't1'); return r end)()",
       "PUT|application/json|t1|{\"k\":1}"},
      {"(function() local r = UnityWebRequest(); r.url = BASE .. '/echo'; r.method = 'POST'\n"
       "  r.uploadHandler = UploadHandlerRaw('z'); r.downloadHandler = DownloadHandlerBuffer(); return r end)()",
       "POST|application/x-www-form-urlencoded||z"},  // libcurl's default type for a POST
  };
  for (const auto& c : cases) {
    // The cases share one VM, and each round overwrites the globals req, got and want.
    Run(std::string("req = ") + c.build + "; req:SendWebRequest()");
    ASSERT_TRUE(StepUntil("req.isDone")) << c.build;
    // The long brackets take the JSON quotes as they are. An expected body must not contain two
    // closing square brackets in a row, which would end the Lua string early.
    Run(std::string("got = req.downloadHandler.text; want = [[") + c.body + "]]");
    EXPECT_EQ(vm_->Globals().Get<std::string>("got"), vm_->Globals().Get<std::string>("want")) << c.build;
  }
}

// A failed request doesn't raise in the script; it finishes like any other and is judged by its
// properties. The three run side by side, so the wait lasts about as long as the one-second
// timeout.
TEST_F(WebLuaTest, FailuresAreReadFromTheRequest) {
  Run(R"(
    missing = UnityWebRequest.Get(BASE .. "/missing"); missing:SendWebRequest()
    stalled = UnityWebRequest.Get(BASE .. "/slow"); stalled.timeout = 1; stalled:SendWebRequest()
    aborted = UnityWebRequest.Get(BASE .. "/slow"); aborted:SendWebRequest(); aborted:Abort()
  )");
  ASSERT_TRUE(StepUntil("missing.isDone and stalled.isDone and aborted.isDone"));
  Run(R"(
    assert(missing.responseCode == 404 and missing.isHttpError and missing.error == "HTTP/1.1 404 Not Found",
           tostring(missing.error))
    assert(missing.downloadHandler.text == "no such page")
    assert(stalled.isNetworkError and stalled.error == "Request timeout", tostring(stalled.error))
    assert(aborted.isNetworkError and aborted.error == "Request aborted", tostring(aborted.error))
  )");
}

TEST_F(WebLuaTest, AChunkedAnswerWithoutLengthArrivesWhole) {
  Run(R"(
    req = UnityWebRequest.Get(BASE .. "/chunked")
    req:SendWebRequest()
    progressBeforeDone = {}
  )");
  // The sample is taken only while the request is unfinished, because downloadProgress becomes 1
  // on completion and would break the check for 0. Before that the total is unknown, which gives 0
  // however many bytes have come.
  ASSERT_TRUE(StepUntil("(function() if not req.isDone then progressBeforeDone[#progressBeforeDone + 1] = req.downloadProgress end return req.isDone end)()"));
  Run(R"(
    assert(req:GetResponseHeader("Content-Length") == nil)
    local t = req.downloadHandler.text
    assert(#t == 3000 and t:sub(1, 1) == "a" and t:sub(3000) == "c", #t)
    for _, p in ipairs(progressBeforeDone) do assert(p == 0, p) end
    assert(req.downloadedBytes == 3000)
  )");
}

TEST_F(WebLuaTest, ATextureRequestGivesATexture) {
  Run(R"(
    req = UnityWebRequestTexture.GetTexture(BASE .. "/image")
    req:SendWebRequest()
  )");
  ASSERT_TRUE(StepUntil("req.isDone"));
  Run(R"(
    local t = DownloadHandlerTexture.GetContent(req)
    assert(t.width == 5 and t.height == 3 and req.downloadHandler.texture == t)
    local ok, err = pcall(DownloadHandlerTexture.GetContent, UnityWebRequest.Get(BASE))
    assert(not ok and tostring(err):find("no texture handler"), tostring(err))
  )");
}

}  // namespace
}  // namespace qz::engine
