/*
 * Downloads a known body from a server in the same process and checks what the script's receive
 * function saw. Watch makes a handler with a recording function, Download runs the request to its
 * end by turning frames, and the test then reads the watch's fields from Lua. One path announces
 * its length and the other does not, which covers both kinds of progress. The last test needs no
 * request and sets the counters directly.
 */
#include "script_host/lua_down_load_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/web/loopback_server_test_support.h"
#include "engine/web/web_request.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;
using qz::engine::WebRequest;

std::string Pattern(std::size_t n) {
  std::string b(n, '\0');
  // With i * 7 alone the bytes would repeat every 256. The second term grows by one every 251
  // bytes, so byte 256 is 1 where byte 0 is 0, and lost or swapped neighbouring pieces show up in
  // the comparison.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<char>(i * 7 + i / 251);
  return b;
}

const std::string& Body() {
  // 200003 bytes: not a multiple of the 1000-byte buffer used below, so the download also has to
  // deliver a piece that does not fill the buffer.
  static const std::string body = Pattern(200 * 1000 + 3);
  return body;
}

// The receive function a script sets: it keeps a copy of each piece and notes the sizes and the
// progress it saw.
constexpr const char* kScript = R"(
  function Watch(bufferlen, stopAfter)
    local w = {parts = {}, pieces = 0, largest = 0, lengthsAgree = true, progress = {}}
    w.handler = LuaUsage.LuaDownLoadHandler.Create(bufferlen)
    w.handler:SetReceiveDataProcess(function(data, dataLength)
      w.pieces = w.pieces + 1
      w.largest = math.max(w.largest, dataLength)
      w.lengthsAgree = w.lengthsAgree and #data == dataLength
      w.parts[#w.parts + 1] = data
      w.progress[#w.progress + 1] = w.handler:GetProgress()
      return stopAfter == nil or w.pieces < stopAfter
    end)
    return w
  end
  function Body(w) return table.concat(w.parts) end
)";

class DownLoadHandlerTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    Run(kScript);
  }

  // Runs a GET of `path` into the handler of the script's watch `w`.
  std::shared_ptr<WebRequest> Download(const std::string& path, const std::string& watch) {
    // The request gets the same handler object that the script holds, so its counters can be read
    // from Lua afterwards.
    auto handler = Get<std::shared_ptr<LuaDownLoadHandler>>(watch + ".handler");
    auto request = WebRequest::Create(server_.Url(path), "GET", handler);
    request->SendWebRequest();
    // The deadline turns a request that never finishes into a failed expectation instead of a test
    // that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
      // Pieces are delivered on the main thread, so the request needs frames to get on; sleeping
      // alone would not finish it.
      Frame(0.01f);
      std::this_thread::yield();
    }
    EXPECT_TRUE(request->isDone()) << path;
    return request;
  }

  qz::engine::testing::LoopbackServer server_{[](httplib::Server& s) {
    s.Get("/sized", [](const httplib::Request&, httplib::Response& res) { res.set_content(Body(), "application/octet-stream"); });
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset < Body().size()) {
          // Writes at most 30000 bytes a call: six full chunks, then the remaining 20003.
          sink.write(Body().data() + offset, std::min<std::size_t>(30000, Body().size() - offset));
        } else {
          // With no length announced, this is what tells the client that the body is complete.
          sink.done();
        }
        return true;
      });
    });
  }};
};

TEST_F(DownLoadHandlerTest, PiecesNeverExceedTheBufferAndAddUpToTheBody) {
  struct Case {
    const char* path;
    bool announced;
  };
  for (const Case c : {Case{"/sized", true}, Case{"/chunked", false}}) {
    SCOPED_TRACE(c.path);
    Run("w = Watch(1000)");
    auto request = Download(c.path, "w");
    EXPECT_EQ(request->result(), WebRequest::Result::Success) << request->error();
    Run("body = Body(w)");
    EXPECT_EQ(Get<std::string>("body"), Body());
    EXPECT_LE(Get<int>("w.largest"), 1000);
    // A lower bound only: 200003 / 1000 gives 200, and there may be more pieces, because a piece
    // can be smaller than the buffer.
    EXPECT_GE(Get<int>("w.pieces"), static_cast<int>(Body().size() / 1000));
    EXPECT_TRUE(Get<bool>("w.lengthsAgree")) << "the script gets the piece's valid bytes only";
    Run("received, content = w.handler._ReceivedLen, w.handler._ContentLen");
    EXPECT_EQ(Get<std::int64_t>("received"), static_cast<std::int64_t>(Body().size()));
    if (c.announced) {
      EXPECT_EQ(Get<std::int64_t>("content"), static_cast<std::int64_t>(Body().size()));
      Run("last, rising = w.progress[#w.progress], true; "
          "for i = 2, #w.progress do rising = rising and w.progress[i] >= w.progress[i - 1] end");
      // The function itself sees 1.0 during the last piece, because that piece is counted before
      // the function is called.
      EXPECT_FLOAT_EQ(Get<float>("last"), 1.0f);
      EXPECT_TRUE(Get<bool>("rising"));
    } else {
      // A chunked answer carries no length, so the counter keeps its initial 0 and GetProgress
      // does not divide by it.
      EXPECT_EQ(Get<std::int64_t>("content"), 0);
      Run("zero = true; for _, p in ipairs(w.progress) do zero = zero and p == 0 end; "
          "zero = zero and w.handler:GetProgress() == 0");
      EXPECT_TRUE(Get<bool>("zero")) << "no announced length: progress 0 throughout";
    }
  }
}

TEST_F(DownLoadHandlerTest, FalseFromTheFunctionStopsTheDownloadAfterThatPiece) {
  // With stopAfter 1 the function's test is 1 < 1 on the first piece, so it returns false straight
  // away.
  Run("w = Watch(4096, 1)");
  auto request = Download("/sized", "w");
  // A stop asked for by the script ends the request as a processing error, not as a success with a
  // short body.
  EXPECT_EQ(request->result(), WebRequest::Result::DataProcessingError);
  EXPECT_EQ(Get<int>("w.pieces"), 1);
  Run("received = w.handler._ReceivedLen");
  EXPECT_EQ(Get<int>("received"), 4096);
}

TEST_F(DownLoadHandlerTest, WithoutAFunctionItCountsAndGoesOn) {
  // Watch has already set a recording function; nil takes it away again, so the handler only
  // counts.
  Run("w = Watch(0); w.handler:SetReceiveDataProcess(nil)");
  auto request = Download("/sized", "w");
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  Run("received, progress = w.handler._ReceivedLen, w.handler:GetProgress()");
  EXPECT_EQ(Get<std::int64_t>("received"), static_cast<std::int64_t>(Body().size()));
  EXPECT_FLOAT_EQ(Get<float>("progress"), 1.0f);
}

TEST_F(DownLoadHandlerTest, AnErrorOfTheFunctionIsLoggedAndStopsTheDownload) {
  Run("w = Watch(1000); w.handler:SetReceiveDataProcess(function() error('disk full') end)");
  qz::engine::LogCapture cap;
  auto request = Download("/sized", "w");
  EXPECT_EQ(request->result(), WebRequest::Result::DataProcessingError);
  const auto errors = testing::Exceptions(cap);
  // One error only: after the failing call the function is not called for another piece.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("disk full"), std::string::npos);
  Run("received = w.handler._ReceivedLen");
  EXPECT_EQ(Get<int>("received"), 1000) << "the counter keeps the piece it had counted";
}

TEST_F(DownLoadHandlerTest, CreateTakesADefaultForZeroAndCapsAHugeBuffer) {
  struct Case {
    const char* arg;
    lua_Integer size;
  };
  // 1 is kept as it is, 0 becomes 16 KiB, and 4294967295, the largest 32-bit unsigned value, is
  // cut to 8 MiB.
  for (const Case c : {Case{"1", 1}, Case{"0", LuaDownLoadHandler::kDefaultBufferLength},
                       Case{"4294967295", LuaDownLoadHandler::kMaxBufferLength}}) {
    Run(std::string("size = LuaUsage.LuaDownLoadHandler.Create(") + c.arg + ").bufferSize");
    EXPECT_EQ(Get<lua_Integer>("size"), c.size) << c.arg;
  }
  // A negative length does not fit the unsigned parameter, so the call raises an error instead of
  // wrapping round to a huge size.
  Run("ok, err = pcall(LuaUsage.LuaDownLoadHandler.Create, -1)");
  EXPECT_FALSE(Get<bool>("ok"));
  EXPECT_NE(Get<std::string>("err").find("out of range"), std::string::npos) << Get<std::string>("err");
}

// Counters past the 32-bit range stay exact.
TEST(LuaDownLoadHandlerCounters, ProgressPastFourGigabytes) {
  auto h = LuaDownLoadHandler::Create(16);
  h->ReceiveContentLengthHeader(6'000'000'000ull);
  // Both counters are above 4294967296, where 32 bits would have wrapped: 4.5 / 6 gives 0.75.
  h->_ReceivedLen = 4'500'000'000ll;
  EXPECT_FLOAT_EQ(h->GetProgress(), 0.75f);
  // More bytes than announced: 9 / 6 gives 1.5.
  h->_ReceivedLen = 9'000'000'000ll;
  EXPECT_FLOAT_EQ(h->GetProgress(), 1.5f) << "not clamped";
}

}  // namespace
}  // namespace LuaUsage
