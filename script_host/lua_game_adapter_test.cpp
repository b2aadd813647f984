/*
 * Exercises the adapter from both sides, with a Lua table as the hall and a C++ struct as the game
 * module. SetUp stores the table through the script property, and most tests then call it from C++
 * through Lua(). The last test goes the other way, from a script through Host to the struct. The
 * adapter is shared by the whole process, so it is destroyed before and after each test and no
 * bridge carries over.
 */
#include "script_host/lua_game_adapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "script_host/bridge_test_support.h"

namespace LuaUsage {
namespace {

using NSLuaGame::LuaGameAdapter;
using NSLuaGame::Player;

// A hall implemented by the scripts, as a game module sees it through the adapter.
class GameSeamTest : public testing::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    LuaGameAdapter::Instance()->Destroy();
    // The message box calls both answers at once, so one call checks both callbacks. The said
    // table records calls in order, and the final comparison proves that the hall's table itself
    // comes back.
    Run(R"(
      said = {}
      Hall = {}
      function Hall:ShowTips(msg, duration) said[#said + 1] = "tips " .. msg .. " " .. duration end
      function Hall:GetRunGameID() return 2001 end
      function Hall:GetNickNameBySeatNo(seat) return "seat" .. seat end
      function Hall:LoadSceneObject(name) return GameObject.Find(name) end
      function Hall:ShowMessageBox(content, yes, no) said[#said + 1] = "box " .. content; yes(); no() end
      function Hall:SendGameSeralizeObj(assid, obj) said[#said + 1] = "obj " .. assid .. " " .. obj.kind end
      function Hall:GetLoginedUserInfo(player)
        player.UserId, player.SeatNo, player.Money, player.NickName, player.LogoID = 77, 3, 5000000000, "Ann", 9
      end
      NSLuaGame.LuaGameAdapter.Instance.Lua = Hall
      same = NSLuaGame.LuaGameAdapter.Instance.Lua == Hall
    )");
  }
  void TearDown() override {
    // The adapter holds a reference to a Lua table, so it lets go before the base takes its part
    // down.
    LuaGameAdapter::Instance()->Destroy();
    BridgeTest::TearDown();
  }
};

TEST_F(GameSeamTest, AGameModuleCallsTheScriptHallByName) {
  EXPECT_TRUE(Get<bool>("same")) << "the hall reads back as its own table";
  qz::engine::Engine::Get().CreateObject("Felt");
  // This reference is good only while the adapter keeps the hall; SetLua or Destroy could leave it
  // dangling.
  auto& hall = *LuaGameAdapter::Instance()->Lua();
  hall.ShowTips("welcome", 1.5f);
  EXPECT_EQ(hall.GetRunGameID(), 2001);
  EXPECT_EQ(hall.GetNickNameBySeatNo(4), "seat4");
  EXPECT_EQ(hall.LoadSceneObject("Felt")->name(), "Felt");
  // GameObject.Find gives nil for an unknown name, which arrives in C++ as an empty handle.
  EXPECT_FALSE(hall.LoadSceneObject("Nowhere"));
  std::vector<std::string> answers;
  hall.ShowMessageBox(
      "leave?", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
  // Both C++ callbacks ran before ShowMessageBox returned, in the order the script called them.
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no"}));
  Run("arg = {kind = 'bet'}");
  hall.SendGameSeralizeObj(12, *vm_->Global("arg"));
  Run("log = table.concat(said, '|')");
  // Only three entries appear, since the hall's other functions return values without recording
  // anything.
  EXPECT_EQ(Get<std::string>("log"), "tips welcome 1.5|box leave?|obj 12 bet");
}

TEST_F(GameSeamTest, TheHallFillsThePlayerRecordItIsGiven) {
  auto player = std::make_shared<Player>();
  // The script writes into the same shared record, so its changes show through player below.
  LuaGameAdapter::Instance()->Lua()->GetLoginedUserInfo(player);
  EXPECT_EQ(player->UserId, 77);
  EXPECT_EQ(player->SeatNo, 3u);
  // The amount does not fit in 32 bits, so a narrower conversion on the way would show here.
  EXPECT_EQ(player->Money, 5000000000);
  EXPECT_EQ(player->NickName, "Ann");
  EXPECT_EQ(player->LogoID, 9);
  Run("p = NSLuaGame.Player(); p.Money = -1; money = p.Money; ok, err = pcall(function() p.SeatNo = -1 end)");
  EXPECT_EQ(Get<int>("money"), -1);
  EXPECT_FALSE(Get<bool>("ok")) << "a seat number is unsigned";
}

TEST_F(GameSeamTest, AnOperationTheHallLacksRaisesNoSuchFunction) {
  auto& hall = *LuaGameAdapter::Instance()->Lua();
  try {
    // The table in SetUp has no TryExitGame. It was accepted all the same, because a missing
    // function is noticed only when it is called.
    hall.TryExitGame();
    FAIL() << "called";
  } catch (const qz::lua::LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("no such function TryExitGame"), std::string::npos) << e.what();
  }
}

TEST_F(GameSeamTest, DestroyLeavesAFreshAdapterWithNeitherSide) {
  // The local before keeps the old adapter alive, so it can be compared with the new one and shown
  // to be emptied.
  Run(R"(
    local before = NSLuaGame.LuaGameAdapter.Instance
    before:Destroy()
    local after = NSLuaGame.LuaGameAdapter.Instance
    fresh = after ~= before and after.Lua == nil and after.Host == nil
    before_cleared = before.Lua == nil
    after.Lua = Hall
    after.Lua = nil
    unset = after.Lua == nil
  )");
  EXPECT_TRUE(Get<bool>("fresh"));
  EXPECT_TRUE(Get<bool>("before_cleared"));
  EXPECT_TRUE(Get<bool>("unset"));
}

// A game module in C++, reached by the scripts through Host.
TEST_F(GameSeamTest, ScriptsCallTheGameModuleThroughHost) {
  struct Module : NSLuaGame::HostBridge {
    std::vector<std::string> calls;
    void dealGameStationResp(const std::vector<std::uint8_t>& data) override {
      // Building the string from iterators keeps zero bytes, which a C string would stop at.
      calls.push_back("station " + std::string(data.begin(), data.end()));
    }
    // The script binding leaves this function out, so "message" is not among the expected calls.
    void dealGameMessage(const std::shared_ptr<Common::IProtocol>&) override { calls.push_back("message"); }
    void ResetMainUI() override { calls.push_back("reset"); }
    void WouldBeQuit(int next, int gameid) override {
      calls.push_back("quit " + std::to_string(next) + " " + std::to_string(gameid));
    }
    void UserSitUp(int s, int d, int u) override { calls.push_back("up " + std::to_string(s + d + u)); }
    void UserSitDown(int s, int d, int u) override { calls.push_back("down " + std::to_string(s * d * u)); }
  };
  auto module = std::make_shared<Module>();
  LuaGameAdapter::Instance()->SetHost(module);
  Run(R"(
    local host = NSLuaGame.LuaGameAdapter.Instance.Host
    host:dealGameStationResp("\0\1")
    host:ResetMainUI()
    host:WouldBeQuit(1, 2001)
    host:UserSitUp(1, 2, 3)
    host:UserSitDown(2, 3, 4)
  )");
  // The explicit length 10 is the 8 characters of "station " plus two data bytes; without it the
  // literal would end at the zero byte. The sums are 1 + 2 + 3 = 6 and 2 * 3 * 4 = 24.
  EXPECT_EQ(module->calls,
            (std::vector<std::string>{std::string("station \0\1", 10), "reset", "quit 1 2001", "up 6", "down 24"}));
}

}  // namespace
}  // namespace LuaUsage
