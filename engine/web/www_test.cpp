// The simple download object as scripts use it, through the VM, against a loopback server.
#include "engine/web/www.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/log.h"
#include "engine/web/web_script_test_support.h"
#include "engine/web/web_lua.h"

namespace qz::engine {
namespace {

class WWWTest : public testing::WebScriptTest {
 protected:
  // The base class resets the engine first, and the routes are in place before StartVm builds the
  // script VM and sets BASE, so a script can request them at once.
  void SetUp() override {
    WebScriptTest::SetUp();
    server_.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length 8 keeps the zero byte and the five letters after it; a plain literal
      // would stop at "hi".
      res.set_content(std::string("hi\0there", 8), "application/octet-stream");
    });
    server_.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server_.WaitReleased(std::chrono::seconds(8));
      res.set_content("late", "text/plain");
    });
    StartVm();
  }
};

TEST_F(WWWTest, ADownloadCompletesWithItsBody) {
  // No frame has run since the constructor sent the request, so isDone is still false here
  // whatever the server has done.
  Run("w = WWW(BASE .. '/hello'); assert(CS.WWW == WWW and not w.isDone and w.error == nil and w.url == BASE .. '/hello')");
  ASSERT_TRUE(StepUntil("w.isDone"));
  Run(R"(
    assert(w.error == nil and w.responseCode == 200 and w.progress == 1 and not w.released)
    assert(w.bytes == "hi\0there" and w.text == "hi\0there")
  )");
}

TEST_F(WWWTest, AFailureIsReadFromTheObject) {
  Run("w = WWW(BASE .. '/missing')");
  ASSERT_TRUE(StepUntil("w.isDone"));
  Run("assert(w.error == 'HTTP/1.1 404 Not Found' and w.responseCode == 404, tostring(w.error))");
}

TEST_F(WWWTest, AReleasedObjectRaisesForEveryReadButItsUrl) {
  for (const char* path : {"/hello", "/slow"}) {  // finished, and still running
    Run(std::string("w = WWW(BASE .. '") + path + "')");
    if (std::string(path) == "/hello") {
      ASSERT_TRUE(StepUntil("w.isDone"));
    }
    // The second Dispose must do nothing. Each getter runs in its own pcall, so one that returned
    // a value instead of raising is reported by name; the final true makes find match plain text,
    // not a pattern.
    Run(R"(
      w:Dispose()
      w:Dispose()
      assert(w.released and w.url:find("/", 1, true))
      for _, member in ipairs({"isDone", "error", "text", "bytes", "responseCode", "progress"}) do
        local ok, err = pcall(function() return w[member] end)
        assert(not ok and tostring(err):find("the WWW download object has been released", 1, true), member .. ": " .. tostring(err))
      end
    )");
  }
}

}  // namespace
}  // namespace qz::engine
