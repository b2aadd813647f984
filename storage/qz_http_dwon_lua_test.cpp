// The HTTP worker as scripts see it, through the VM, against a loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/web/loopback_server_test_support.h"
#include "foundation/loom_test_support.h"
#include "storage/qz_http_dwon.h"
#include "storage/storage_http_lua.h"

namespace {

// Runs script text in a fresh VM against a local server. Scripts report back through globals,
// which StepUntilGlobal polls while it steps frames, because completion callbacks run on the main
// thread.
class QZHttpDwonLuaTest : public QZPlat::testing::LoomFixture {
 protected:
  QZHttpDwonLuaTest()
      : server_([](httplib::Server& s) {
          s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
          s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
          });
          // Answers with the content type it received. The text "(none)" stands for a missing
          // header, which an empty answer could not show, as an empty body counts as short and is
          // retried.
          s.Get("/type", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "(none)",
                            "text/plain");
          });
          // The bar separates the received content type from the received body, so one string
          // comparison checks both.
          s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
          });
        }) {}

  // The binding is added before the VM is created, and BASE can be set only once the VM exists.
  // The in-flight list is static and outlives a test, so it is emptied first.
  void SetUp() override {
    LoomFixture::SetUp();
    Tools::QZHttpDwon::ResetForTests();
    qz::lua::Bindings::Add(&RegisterStorageHttpLua);
    vm_ = qz::lua::Vm::Create();
    vm_->SetGlobal("BASE", server_.Url(""));
  }
  // Registered requests can hold script callbacks and extParam references into the VM, so they are
  // dropped before it closes.
  void TearDown() override {
    Tools::QZHttpDwon::ResetForTests();
    vm_->Close();
    LoomFixture::TearDown();
  }
  // A script error, failed asserts included, becomes a non-fatal test failure with the script's
  // message. The test goes on after it.
  void Run(const char* code) {
    try {
      vm_->DoString(code);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // Steps frames until the global `name` is true.
  bool StepUntilGlobal(const char* name) {
    // A global that is unset or nil counts as not yet true, so the script need not define it
    // beforehand.
    return StepUntil([&] {
      auto v = vm_->Global(name);
      return v && v->As<std::optional<bool>>().value_or(false);
    });
  }

  qz::engine::testing::LoopbackServer server_;
  std::shared_ptr<qz::lua::Vm> vm_;
};

// The three requests run at the same time and may finish in any order, so the second script finds
// each result by its body. The expected progress is 5 / 5 = 1 for the GET, infinite for the POST,
// whose maxLength stays 0, and 0 for the 404, which reads no body and is found under the text
// "nil".
TEST_F(QZHttpDwonLuaTest, GetAndPostCompleteInTheScript) {
  Run(R"(
    local H = Tools.QZHttpDwon
    assert(H == CS.Tools.QZHttpDwon)
    results = {}
    local function done(r)
      results[#results + 1] = { err = r.HaveError, data = r.data, progress = r.progress, ext = r.extParam,
                                url = r.url, listed = H.IsDown(BASE .. "/ok", "") }
      finished = #results == 3
    end
    local g = H.DoGet(BASE .. "/ok", done)
    assert(g and g.url == BASE .. "/ok" and g.Tag == "" and g.maxLength == 0 and g.progress == 0)
    assert(g.HaveError == false and g.data == nil)
    g.extParam = { n = 7 }
    g.maxLength = 5
    assert(H.DoGet(BASE .. "/ok", done) == nil)
    assert(H.GetDown(BASE .. "/ok", "") == g and H.IsDown(BASE .. "/ok", ""))
    assert(#H.LoadingDown == 1 and H.LoadingDown[1] == g)
    local p = H.DoPost(BASE .. "/echo", done, "text/plain")
    p:AddPostParam("a", "1 2")
    p:AddPostParam("b", "x&y")
    local ok, err = pcall(p.AddPostParam, p, "a", "3")
    assert(not ok and tostring(err):find("same key"), tostring(err))
    local m = H.DoGet(BASE .. "/missing", done)
    g:StartDown()
    p:StartDown()
    m:StartDown()
  )");
  // The asserts on the results need the callbacks to have run, and those run only while frames are
  // stepped. Hence the second script.
  ASSERT_TRUE(StepUntilGlobal("finished"));
  Run(R"(
    local byData = {}
    for _, r in ipairs(results) do byData[tostring(r.data)] = r end
    local g = byData["hello"]
    assert(g and g.err == false and g.progress == 1 and g.ext.n == 7 and g.url == BASE .. "/ok" and g.listed)
    local p = byData["application/x-www-form-urlencoded|a=1 2&b=x&y"]
    assert(p and p.err == false and p.progress == math.huge)
    local m = byData["nil"]
    assert(m and m.err == true and m.progress == 0)
    assert(#Tools.QZHttpDwon.LoadingDown == 0)
  )");
}

TEST_F(QZHttpDwonLuaTest, EachFormOfDoGetAndDoPostIsReachable) {
  // Two arguments reach the two-argument form, not the three-argument one with no content type.
  struct Case {
    const char* call;
    bool get;
    std::optional<std::string> contentType;
    bool formFields;  // postParameters present from the start
  } cases[] = {
      {"DoGet(URL, done)", true, "application/x-www-form-urlencoded", false},
      {"DoGet(URL, done, 'text/xml')", true, "text/xml", false},
      {"DoGet(URL, done, nil)", true, std::nullopt, false},
      {"DoPost(URL, done)", false, "application/x-www-form-urlencoded", false},
      {"DoPost(URL, done, 'text/xml')", false, "text/xml", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // The running number gives every case its own url, for example "/type?1" and then "/type?2",
    // so none is refused as a duplicate. The query does not change which route answers.
    const std::string url = server_.Url(c.get ? "/type?" : "/echo?") + std::to_string(++n);
    vm_->SetGlobal("URL", url);
    // Resetting finished matters from the second case on: the previous case left it true, and the
    // wait below would return at once.
    Run((std::string("finished = false; function done(r) seen = tostring(r.data); finished = true end\n"
                     "req = Tools.QZHttpDwon.") + c.call).c_str());
    // The request is registered but not started, so its settings can still be read. Completion
    // would unregister it and drop the content type and form fields.
    auto d = Tools::QZHttpDwon::GetDown(url, std::string());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->isGet(), c.get);
    EXPECT_EQ(d->contentType(), c.contentType);
    EXPECT_EQ(d->postParameters().has_value(), c.formFields);
    Run("req:StartDown()");
    ASSERT_TRUE(StepUntilGlobal("finished"));
    std::string seen = vm_->Globals().Get<std::string>("seen");
    if (c.get) {
      EXPECT_EQ(seen, c.contentType.value_or("(none)"));
    } else {
      EXPECT_EQ(seen, "application/x-www-form-urlencoded|");  // a POST is always a form
    }
  }
}

// Starts no request. Equality ignores the callback, so a and b match until the tag differs, and
// the second AddDown is refused for the same reason. In the raw literal \0 reaches Lua as an
// escape, so the body holds a real zero byte and shows that text is not cut there.
TEST_F(QZHttpDwonLuaTest, ObjectOperations) {
  Run(R"(
    local H = Tools.QZHttpDwon
    local a = H("http://x/", nil)
    local b = H("http://x/", function() end)
    assert(a:Equals(b) and a:GetHashCode() == b:GetHashCode())
    assert(not a:Equals(nil) and not a:Equals("http://x/"))
    b.Tag = "t"
    assert(not a:Equals(b) and b.Tag == "t")
    assert(not H.IsDown("http://x/", ""))
    H.AddDown(a)
    H.AddDown(H("http://x/", nil))
    assert(#H.LoadingDown == 1 and H.IsDown("http://x/", ""))
    local ok, err = pcall(a.GetResponseText, a)
    assert(not ok and tostring(err):find("no response body"), tostring(err))
    a.data = "raw\0bytes"
    assert(a:GetResponseText() == "raw\0bytes")
    a:SetContentType("text/xml")
    a:SetRequestTimeOut(500)
    a:SetReadTimeOut(200)
    a:DestroySelf()
    assert(a.url == nil and a.Tag == nil and a.data == "raw\0bytes")
    local E = System.Net.Security.SslPolicyErrors
    assert(a:CheckValidationResult(nil, nil, nil, E.None))
    assert(not a:CheckValidationResult(nil, nil, nil, E.RemoteCertificateNameMismatch))
  )");
}

}  // namespace
