// NSLuaGame.HostBridge: the calls of the hall into a game module. A game module implements it in
// C++ and hands it to LuaGameAdapter; nothing in the host implements or calls it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Common {
class IProtocol;
}

namespace NSLuaGame {

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void dealGameStationResp(const std::vector<std::uint8_t>& data) = 0;
  virtual void dealGameMessage(const std::shared_ptr<Common::IProtocol>& protocol) = 0;
  virtual void ResetMainUI() = 0;
  virtual void WouldBeQuit(int next, int gameid) = 0;
  virtual void UserSitUp(int logicSeat, int deskNo, int userid) = 0;
  virtual void UserSitDown(int logicSeat, int deskNo, int userid) = 0;
};

}  // namespace NSLuaGame
