/*
 * Runs WebLog against a loopback HTTP server and checks what it queues, sends, drops and logs. A
 * typical test gives the reporter an address, writes log entries, then steps frames until the
 * server has the expected requests and none is in flight. The server's handlers store raw request
 * targets, which Record turns back into JSON. Tests that look at the queue alone step no frame,
 * because entries leave it during frames.
 */
#include "platform/web_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "binding/lua_error.h"
#include "engine/application.h"
#include "engine/scene_object.h"
#include "engine/web/loopback_server_test_support.h"
#include "platform/platform_services_test_support.h"
#include "storage/base64.h"

namespace {

using qz::engine::Engine;
using qz::engine::Log;
using qz::engine::LogType;

// Handlers run on httplib's worker threads while the test steps the engine on its own, so what the
// two share is locked or atomic.
class WebLogTest : public qz::platform_testing::PlatformServicesFixture {
 protected:
  void SetUp() override {
    PlatformServicesFixture::SetUp();
    qz::engine::Application::SetDeviceModel("Test Model");
    server_ = std::make_unique<qz::engine::testing::LoopbackServer>([this](httplib::Server& s) {
      s.Get("/r", [this](const httplib::Request& req, httplib::Response& res) {
        {
          std::lock_guard lock(mutex_);
          // The raw target is kept because httplib's parsed parameters turn a '+' into a space,
          // which would hide how the Base64 was sent.
          targets_.push_back(req.target);
        }
        res.status = status_.load();
        res.set_content("ok", "text/plain");
      });
      s.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
        {
          std::lock_guard lock(mutex_);
          // Recorded before the wait, so Received() counts a request that is still unanswered.
          targets_.push_back(req.target);
        }
        server_->WaitReleased(std::chrono::seconds(30));
        res.set_content("late", "text/plain");
      });
    });
    weblog_ = Engine::Get().CreateObject("reporter")->AddComponent<WebLog>();
  }
  void TearDown() override {
    if (weblog_) Engine::Get().DestroyImmediate(weblog_->gameObject());
    // Stopped here, not left to the destructor: members go in reverse order of declaration, so
    // mutex_ and targets_ would be destroyed before the server whose handlers use them.
    server_.reset();
    qz::engine::Application::SetDeviceModel("");
    PlatformServicesFixture::TearDown();
  }

  std::vector<std::string> Targets() {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  std::size_t Received() { return Targets().size(); }
  // The JSON record of a raw request target.
  static nlohmann::ordered_json Record(const std::string& target) {
    // The marker is eight characters long, so the Base64 starts at at + 8; ordered_json then keeps
    // the keys in the order they were sent.
    const auto at = target.find("&report=");
    EXPECT_NE(at, std::string::npos) << target;
    const auto bytes = Tools::Base64::Decode(target.substr(at + 8));
    return nlohmann::ordered_json::parse(std::string(bytes.begin(), bytes.end()));
  }
  // The messages of the reporter's own address lines, in the order it sent them.
  std::vector<std::string> SentMessages() {
    std::vector<std::string> out;
    // Read from the log, since overlapping requests may reach the server in another order. Masking
    // leaves the part after the marker intact, so these lines still decode.
    for (const auto& e : log_.Entries()) {
      if (e.type == LogType::Log && e.message.find("&report=") != std::string::npos) {
        out.push_back(Record(e.message)["msg"].get<std::string>());
      }
    }
    return out;
  }

  std::unique_ptr<qz::engine::testing::LoopbackServer> server_;
  std::mutex mutex_;  // guards targets_
  std::vector<std::string> targets_;
  std::atomic<int> status_{200};
  qz::engine::Handle<WebLog> weblog_;
};

// The record is 67 bytes, one more than a multiple of three, hence the two '=' at the end. The
// message's opening quote starts a three-byte group: quote, '>', '>' encodes to Ij4+ and '>', '?',
// '?' to Pj8/, so the text holds both '+' and '/'.
TEST_F(WebLogTest, TheReportGoesOutAsTheHostFollowedByUnescapedBase64OfTheOrderedRecord) {
  weblog_->SetWeblogParams(server_->Url("/r?game=7&token=abc"));
  Log::Warning(">>>???1");
  // Waiting for inFlight() as well matters: the server notes the target before the reporter has
  // its answer.
  ASSERT_TRUE(StepUntil([&] { return Received() == 1 && weblog_->inFlight() == 0; }));
  const std::string target = Targets()[0];
  const auto at = target.find("&report=");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(target.substr(0, at), "/r?game=7&token=abc");
  EXPECT_EQ(target.substr(at + 8),
            "eyJsZXZlbCI6Ildhcm5pbmciLCJ0cmFjZSI6IiIsIm1zZyI6Ij4+Pj8/PzEiLCJtb2RlbCI6IlRlc3QgTW9kZWwifQ==")
      << "'+', '/' and '=' go out as they are";
  auto rec = Record(target);
  std::vector<std::string> keys;
  for (const auto& [k, v] : rec.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "trace", "msg", "model"}));
  EXPECT_EQ(rec["level"], "Warning");
  EXPECT_EQ(rec["trace"], "");
  EXPECT_EQ(rec["msg"], ">>>???1");
  EXPECT_EQ(rec["model"], "Test Model");
}

TEST_F(WebLogTest, ItsOwnAddressLineMasksTheHostsQueryAndIsNeverReported) {
  weblog_->SetWeblogParams(server_->Url("/r?game=7&token=abc"));
  Log::Error("boom");
  ASSERT_TRUE(StepUntil([&] { return Received() == 1 && weblog_->inFlight() == 0; }));
  // A reported address line would log another address line, and so on without end; the extra
  // frames give one time to show up.
  Frames(5);
  EXPECT_EQ(Received(), 1u) << "the address line was not queued";
  EXPECT_EQ(weblog_->queueCount(), 0);
  bool found = false;
  for (const auto& e : log_.Entries()) {
    if (e.message.find("&report=") == std::string::npos) continue;
    found = true;
    EXPECT_EQ(e.message.find("abc"), std::string::npos);
    EXPECT_EQ(e.message.rfind(server_->Url("/r?game=***&token=***&report="), 0), 0u) << e.message;
  }
  EXPECT_TRUE(found);
}

TEST_F(WebLogTest, NothingIsQueuedAndFiltersDoNothingBeforeTheAddressIsGiven) {
  weblog_->SetFilter(LogType::Warning, true);
  Log::Warning("early");
  EXPECT_EQ(weblog_->queueCount(), 0);
  EXPECT_FALSE(weblog_->IsInit());
  weblog_->SetWeblogParams(server_->Url("/r?x=1"));
  Log::Warning("later");
  // A count of 1 also shows that the early entry was not kept for later.
  EXPECT_EQ(weblog_->queueCount(), 1) << "the filter set before had no effect";
}

TEST_F(WebLogTest, FiltersByKind) {
  weblog_->SetWeblogParams(server_->Url("/r?x=1"));
  struct Step {
    std::optional<std::pair<LogType, bool>> filter;
    bool clear;
    LogType logged;
    int queued;
  };
  int expected = 0;
  // A filter value of true blocks the kind and false lets it through, so the count runs 0, 1, 1,
  // 2, 3. The third and fourth steps write the same text: a blocked entry does not make a later
  // equal one a repeat.
  for (const Step& s : {Step{std::pair{LogType::Log, true}, false, LogType::Log, 0},
                       Step{std::nullopt, false, LogType::Warning, 1},
                       Step{std::pair{LogType::Log, true}, false, LogType::Log, 0},
                       Step{std::pair{LogType::Log, false}, false, LogType::Log, 1},
                       Step{std::pair{LogType::Error, true}, true, LogType::Error, 1}}) {
    if (s.filter) weblog_->SetFilter(s.filter->first, s.filter->second);
    if (s.clear) weblog_->ClearFilter();
    Log::Write(s.logged, "entry " + std::to_string(expected) + " " + std::to_string(static_cast<int>(s.logged)));
    expected += s.queued;
    EXPECT_EQ(weblog_->queueCount(), expected);
  }
}

TEST_F(WebLogTest, EntriesOfOneFrameGoOutOnePerFrameOldestFirst) {
  weblog_->SetWeblogParams(server_->Url("/r?x=1"));
  Log::Error("one");
  Log::Error("two");
  Log::Error("three");
  for (int left : {2, 1, 0}) {
    Frames(1);
    EXPECT_EQ(weblog_->queueCount(), left);
  }
  EXPECT_EQ(SentMessages(), (std::vector<std::string>{"one", "two", "three"}));
  ASSERT_TRUE(StepUntil([&] { return Received() == 3 && weblog_->inFlight() == 0; }));
}

TEST_F(WebLogTest, AnAcceptedMessageIsNotQueuedAgainButARefusedOneIs) {
  weblog_->SetWeblogParams(server_->Url("/r?x=1"));
  struct Case {
    int status;
    int queuedAgain;
  };
  for (const Case c : {Case{500, 1}, Case{200, 0}}) {
    status_ = c.status;
    // The status is part of the text, so the 500 case cannot affect the repeat check of the 200
    // case.
    const std::string msg = "same text " + std::to_string(c.status);
    Log::Error(msg);
    const auto before = Received();
    ASSERT_TRUE(StepUntil([&] { return Received() == before + 1 && weblog_->inFlight() == 0; }));
    Log::Error(msg);
    EXPECT_EQ(weblog_->queueCount(), c.queuedAgain) << c.status;
    // Empties the queue, so the repeat from the 500 case is not counted among the next case's
    // requests.
    ASSERT_TRUE(StepUntil([&] { return weblog_->queueCount() == 0 && weblog_->inFlight() == 0; }));
  }
}

TEST_F(WebLogTest, InvalidUtf8IsReplacedSoTheReportStillGoesOut) {
  weblog_->SetWeblogParams(server_->Url("/r?x=1"));
  // Each of the four bytes is invalid where it stands and becomes one U+FFFD, EF BF BD in UTF-8;
  // nlohmann's default dump would throw on them instead.
  Log::Error("gb \xB9\xFA\xBC\xD2 text");
  ASSERT_TRUE(StepUntil([&] { return Received() == 1; }));
  EXPECT_EQ(Record(Targets()[0])["msg"], "gb \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD text");
}

TEST_F(WebLogTest, TheQueueKeepsTheNewestReportsAndCountsTheDropped) {
  weblog_->SetMaxQueued(3);
  weblog_->SetWeblogParams(server_->Url("/r?x=1"));
  // No frame runs during the loop, so m4 pushes out m1 and m5 pushes out m2.
  for (int i = 1; i <= 5; ++i) Log::Error("m" + std::to_string(i));
  EXPECT_EQ(weblog_->queueCount(), 3);
  EXPECT_EQ(weblog_->droppedReports(), 2u);
  Frames(3);
  EXPECT_EQ(SentMessages(), (std::vector<std::string>{"m3", "m4", "m5"}));
  ASSERT_TRUE(StepUntil([&] { return weblog_->inFlight() == 0; }));
}

TEST_F(WebLogTest, AStalledServerTimesOutAndReportsInFlightAreCapped) {
  weblog_->maxInFlight = 1;
  weblog_->timeoutSeconds = 1;
  weblog_->SetWeblogParams(server_->Url("/stall?x=1"));
  Log::Error("first");
  Log::Error("second");
  ASSERT_TRUE(StepUntil([&] { return Received() == 1; }));
  Frames(3);
  EXPECT_EQ(weblog_->queueCount(), 1) << "the second waits while the first is in flight";
  EXPECT_EQ(weblog_->inFlight(), 1);
  ASSERT_TRUE(StepUntil([&] { return Received() == 2; })) << "the first timed out, the second went";
  server_->Release();
  ASSERT_TRUE(StepUntil([&] { return weblog_->inFlight() == 0; }));
  // The server answers the first request after the reporter gave up on it, so its text is still
  // not remembered as accepted.
  Log::Error("first");
  EXPECT_EQ(weblog_->queueCount(), 1) << "a timed-out report is not an accepted one";
}

TEST_F(WebLogTest, AFloodFromFourThreadsStaysBounded) {
  weblog_->SetWeblogParams(server_->Url("/r?x=1"));
  constexpr int kPerThread = 600;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      // Thread and index make every text different, so no entry is skipped as a repeat and the sum
      // below can be exact.
      for (int i = 0; i < kPerThread; ++i) Log::Error("flood " + std::to_string(t) + " " + std::to_string(i));
    });
  }
  for (int f = 0; f < 5; ++f) Frames(1);
  for (auto& th : threads) th.join();
  const auto queued = static_cast<std::uint64_t>(weblog_->queueCount());
  EXPECT_LE(queued, WebLog::kDefaultMaxQueued);
  // Checked after the join, when these threads log no more: each of the 2400 entries was dropped,
  // is still queued or was sent.
  EXPECT_EQ(weblog_->droppedReports() + queued + SentMessages().size(), 4u * kPerThread);
}

TEST_F(WebLogTest, HashesAndMasks) {
  EXPECT_EQ(WebLog::MessageHash("same"), WebLog::MessageHash(std::string("sa") + "me"));
  EXPECT_NE(WebLog::MessageHash("one"), WebLog::MessageHash("two"));
  struct Case {
    const char* in;
    const char* out;
  };
  // A name without '=' stays as it is, an empty value is masked too, and the fragment is kept:
  // b&c= becomes b&c=***.
  for (const Case c : {Case{"http://h/p", "http://h/p"}, Case{"http://h/p?a=1&b&c=", "http://h/p?a=***&b&c=***"},
                       Case{"http://h/p?t=s#frag", "http://h/p?t=***#frag"}, Case{"http://h/p?", "http://h/p?"}}) {
    EXPECT_EQ(WebLog::MaskQueryValues(c.in), c.out);
  }
}

TEST_F(WebLogTest, ScriptsDriveTheReporterAndEncodeBase64) {
  vm_->SetGlobal("weblog", weblog_);
  vm_->SetGlobal("host", server_->Url("/r?x=1"));
  vm_->DoString(R"(
    before = weblog.IsInit
    weblog:SetWeblogParams(host)
    weblog:SetFilter(LogType.Log, true)
    Debug.Log('not reported')
    Debug.LogError('reported')
  )");
  EXPECT_TRUE(LuaTrue("not before and weblog.IsInit"));
  EXPECT_EQ(weblog_->queueCount(), 1);
  // Encoding names match in either case. The three characters take 3 + 3 + 1 = 7 bytes, so the
  // Base64 ends in '=='.
  EXPECT_EQ(Eval("result = WebLog.EncodeBase64('utf-8', '中文+') .. ' ' .. WebLog.EncodeBase64('UTF-8', '')"), "5Lit5paHKw== ");
  for (const char* bad : {"WebLog.EncodeBase64('no-such-encoding', 'x')", "WebLog.EncodeBase64('utf-8', nil)"}) {
    EXPECT_THROW(vm_->DoString(bad), qz::lua::LuaError) << bad;
  }
  EXPECT_EQ(Eval(R"(
    local r = ReportLog()
    r.level, r.trace, r.msg, r.model = 'Error', 't', 'm', 'd'
    result = table.concat({r.level, r.trace, r.msg, r.model}, ',') .. ' ' .. LogType.Exception
  )"),
            "Error,t,m,d 4");
}

}  // namespace
