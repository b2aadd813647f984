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
#include "engine/web/loopback_server_test_support.h"
#include "engine/web/web_lua.h"

namespace qz::engine {
namespace {

class WWWTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    server_.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("hi\0there", 8), "application/octet-stream");
    });
    server_.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server_.WaitReleased(std::chrono::seconds(8));
      res.set_content("late", "text/plain");
    });
    qz::lua::Bindings::Add(&RegisterEngineLua);
    qz::lua::Bindings::Add(&RegisterWebLua);
    vm_ = qz::lua::Vm::Create();
    vm_->SetGlobal("BASE", server_.Url(""));
  }
  void TearDown() override {
    vm_->Close();
    server_.Release();
    Engine::Reset();
  }
  void Run(const std::string& code) {
    try {
      vm_->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  bool StepUntil(const std::string& expr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      vm_->DoString("__done = (" + expr + ") and true or false");
      if (vm_->Globals().Get<bool>("__done")) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Get().Step(0.01f);
      std::this_thread::yield();
    }
  }

  testing::LoopbackServer server_;
  std::shared_ptr<qz::lua::Vm> vm_;
  LogCapture capture_;
};

TEST_F(WWWTest, ADownloadCompletesWithItsBody) {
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
