// The downloader as scripts call it, through the VM, against a loopback server.
#include "storage/downloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "binding/bindings.h"
#include "binding/vm.h"
#include "engine/engine_lua.h"
#include "engine/web/loopback_server_test_support.h"
#include "engine/web/web_lua.h"
#include "foundation/foundation_lua.h"
#include "foundation/loom_test_support.h"
#include "storage/storage_components.h"
#include "storage/storage_download_lua.h"

namespace {

using qz::engine::LogType;

class DownloaderTest : public QZPlat::testing::LoomFixture {
 protected:
  DownloaderTest()
      : server_([this](httplib::Server& s) {
          s.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("hello", "text/plain");
          });
          s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
          });
          s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server_.WaitReleased(std::chrono::seconds(8));
            res.set_content("late", "text/plain");
          });
          s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
              if (offset >= 2500) {
                sink.done();
                return true;
              }
              const std::string part(500, static_cast<char>('a' + offset / 500));
              sink.write(part.data(), part.size());
              return true;
            });
          });
          s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" +
                                req.get_header_value("Content-Length") + "|" + req.body,
                            "text/plain");
          });
        }) {}

  void SetUp() override {
    LoomFixture::SetUp();
    RegisterStorageComponents();
    qz::lua::Bindings::Add(&qz::engine::RegisterEngineLua);
    qz::lua::Bindings::Add(&qz::engine::RegisterWebLua);
    qz::lua::Bindings::Add(&RegisterStorageDownloadLua);
    qz::lua::Bindings::Add(&RegisterFoundationLua);  // script functions as coroutines
    vm_ = qz::lua::Vm::Create();
    vm_->SetGlobal("BASE", server_.Url(""));
    vm_->SetGlobal("CLOSED", qz::engine::testing::ClosedPort());
    Run(R"(
      d = GameObject("Net"):AddComponent("LuaUsage.Downloader")
      assert(CS.LuaUsage.Downloader == LuaUsage.Downloader)
      calls = {}
      -- A script function that counts its calls per key and keeps what it got.
      function Counter(key)
        calls[key] = { n = 0 }
        return function(obj)
          calls[key].n = calls[key].n + 1
          calls[key].obj = obj
        end
      end
    )");
  }
  void TearDown() override {
    server_.Release();
    vm_->Close();
    LoomFixture::TearDown();
  }
  void Run(const std::string& code) {
    try {
      vm_->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  bool True(const std::string& expr) {
    vm_->DoString("__v = (" + expr + ") and true or false");
    return vm_->Globals().Get<bool>("__v");
  }
  bool StepUntil(const std::string& expr) {
    return LoomFixture::StepUntil([&] {
      std::this_thread::yield();
      return True(expr);
    });
  }
  // A few more frames: nothing may be called again.
  void StepMore() {
    for (int i = 0; i < 5; ++i) qz::engine::Engine::Get().Step(0.01f);
  }

  std::atomic<int> hits_{0};
  qz::engine::testing::LoopbackServer server_;
  std::shared_ptr<qz::lua::Vm> vm_;
};

TEST_F(DownloaderTest, PostBodiesAreEscapedAsOneWhole) {
  struct Case {
    const char* postdata;  // Lua expression
    const char* seen;      // method|type|length|body at the server
  } cases[] = {
      {"'a=1&b=2'", "POST|application/x-www-form-urlencoded|13|a%3d1%26b%3d2"},
      {"'x y@\"`~'", "POST|application/x-www-form-urlencoded|15|x%20y%40%22%60~"},
      {"'\\u{4e2d}'", "POST|application/x-www-form-urlencoded|9|%e4%b8%ad"},
      {"[==[&;:<>=?'/\\!#%+$,{}|^[]@\"`]==]",
       "POST|application/x-www-form-urlencoded|75|"
       "%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%40%22%60"},
      {"'-_.~*()aZ09\\t\\127'", "POST|application/x-www-form-urlencoded|17|-_.~*()aZ09%09%7f"},
      {"''", "POST|application/x-www-form-urlencoded|0|"},
      {"nil", "POST|application/x-www-form-urlencoded|0|"},
  };
  for (const auto& c : cases) {
    Run(std::string("d:HttpStartPostUrl(BASE .. '/echo', ") + c.postdata + ", Counter('post'))");
    ASSERT_TRUE(StepUntil("calls.post.n > 0")) << c.postdata;
    StepMore();
    Run("n = calls.post.n; got = calls.post.obj.downloadHandler.text; done = calls.post.obj.isDone");
    EXPECT_EQ(vm_->Globals().Get<int>("n"), 1) << c.postdata;
    EXPECT_TRUE(vm_->Globals().Get<bool>("done"));
    EXPECT_EQ(vm_->Globals().Get<std::string>("got"), c.seen) << c.postdata;
  }
}

TEST_F(DownloaderTest, EveryOutcomeCallsTheFunctionOnceWithTheFinishedObject) {
  Run(R"(
    d:HttpStartGetUrl(BASE .. "/hello", Counter("ok"))
    d:HttpStartGetUrl(BASE .. "/missing", Counter("missing"))
    d:HttpStartGetUrl(BASE .. "/chunked", Counter("chunked"))
    d:HttpStartGetUrl("http://127.0.0.1:" .. CLOSED .. "/", Counter("refused"))
    local stalled = UnityWebRequest.Get(BASE .. "/slow")
    stalled.timeout = 1
    d:HttpStartRequest(stalled, Counter("stalled"))
    assert(calls.ok.n == 0)  -- never within the call
  )");
  ASSERT_TRUE(StepUntil("calls.ok.n + calls.missing.n + calls.chunked.n + calls.refused.n + calls.stalled.n == 5"));
  StepMore();
  Run(R"(
    for k, c in pairs(calls) do assert(c.n == 1 and c.obj.isDone, k) end
    assert(calls.ok.obj.responseCode == 200 and calls.ok.obj.downloadHandler.text == "hello")
    assert(calls.missing.obj.responseCode == 404 and calls.missing.obj.isHttpError)
    local t = calls.chunked.obj.downloadHandler.text
    assert(#t == 2500 and t:sub(2500) == "e" and calls.chunked.obj:GetResponseHeader("Content-Length") == nil)
    assert(calls.refused.obj.isNetworkError and calls.refused.obj.responseCode == 0)
    assert(calls.stalled.obj.error == "Request timeout", tostring(calls.stalled.obj.error))
  )");
}

TEST_F(DownloaderTest, HttpStartRequestSendsTheScriptsRequestOnce) {
  Run(R"(
    d:HttpStartRequest(nil, Counter("none"))
    sent = UnityWebRequest.Get(BASE .. "/hello")
    sent:SendWebRequest()
    local ok, err = pcall(d.HttpStartRequest, d, sent, Counter("twice"))
    assert(not ok and tostring(err):find("already been sent"), tostring(err))
    mine = UnityWebRequest(BASE .. "/echo", "POST", DownloadHandlerBuffer(), UploadHandlerRaw("raw=1&2"))
    mine:SetRequestHeader("Content-Type", "text/plain")
    d:HttpStartRequest(mine, Counter("mine"))
    ok, err = pcall(d.HttpStartRequest, d, mine, Counter("again"))
    assert(not ok and tostring(err):find("already been sent"), tostring(err))
  )");
  ASSERT_TRUE(StepUntil("sent.isDone and calls.mine.n == 1"));
  StepMore();
  Run(R"(
    assert(calls.none.n == 0 and calls.twice.n == 0 and calls.again.n == 0 and calls.mine.n == 1)
    assert(calls.mine.obj == mine and mine.downloadHandler.text == "POST|text/plain|7|raw=1&2", mine.downloadHandler.text)
  )");
}

TEST_F(DownloaderTest, TheSimpleDownloadObjectIsReleasedWhenTheFunctionReturns) {
  Run(R"(
    d:WWWStartDownLoad(BASE .. "/hello", function(w)
      seenText, seenError, seenDone = w.text, w.error, w.isDone
      kept = w
    end)
    d:WWWStartDownLoad(BASE .. "/missing", function(w)
      missingError = w.error
      keptFailing = w
      error("script failure")
    end)
  )");
  ASSERT_TRUE(StepUntil("kept ~= nil and keptFailing ~= nil"));
  Run(R"(
    assert(seenText == "hello" and seenError == nil and seenDone)
    assert(missingError == "HTTP/1.1 404 Not Found", tostring(missingError))
    for _, w in ipairs({kept, keptFailing}) do
      assert(w.released)
      local ok, err = pcall(function() return w.text end)
      assert(not ok and tostring(err):find("WWW download object has been released", 1, true), tostring(err))
    end
  )");
  EXPECT_TRUE(log_.Contains(LogType::Exception, "script failure"));
}

TEST_F(DownloaderTest, ATransferRunsWithoutAFunction) {
  Run(R"(
    d:HttpStartGetUrl(BASE .. "/hello")
    d:WWWStartDownLoad(BASE .. "/hello")
    d:HttpStartPostUrl(BASE .. "/echo", "a")
  )");
  ASSERT_TRUE(LoomFixture::StepUntil([&] { return hits_.load() == 2; }));
  StepMore();
}

TEST_F(DownloaderTest, TasksEndWithTheComponent) {
  Run(R"(
    d:HttpStartGetUrl(BASE .. "/slow", Counter("slow"))
    d:WWWStartDownLoad(BASE .. "/slow", Counter("www"))
    GameObject.Destroy(d.gameObject)
  )");
  StepMore();
  server_.Release();
  // A transfer on a live downloader, started after the others, finishing shows enough has passed.
  Run(R"(GameObject("Other"):AddComponent("LuaUsage.Downloader"):HttpStartGetUrl(BASE .. "/slow", Counter("other")))");
  ASSERT_TRUE(StepUntil("calls.other.n == 1"));
  StepMore();
  Run("assert(calls.slow.n == 0 and calls.www.n == 0)");
}

TEST_F(DownloaderTest, AScriptCoroutineWaitsForASentRequest) {
  Run(R"(
    d:StartCoroutine(function()
      local req = UnityWebRequest.Get(BASE .. "/hello")
      local op = req:SendWebRequest()
      coroutine.yield(op)
      resumed = { done = req.isDone and op.isDone, text = req.downloadHandler.text }
    end)
  )");
  ASSERT_TRUE(StepUntil("resumed ~= nil"));
  Run("assert(resumed.done and resumed.text == 'hello')");
}

}  // namespace
