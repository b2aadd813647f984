// NSLuaGame.LuaGameAdapter, Player, LuaBriadge and HostBridge for the scripts.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "engine/scene_object.h"
#include "binding/registry.h"
#include "script_host/lua_game_adapter.h"
#include "script_host/script_bridges_lua.h"

namespace LuaUsage {

// Binds the adapter together with the record and the two interfaces that pass through it, so a
// script can use whatever its properties return.
void RegisterLuaGameAdapterLua(qz::lua::Registry& r) {
  using NSLuaGame::HostBridge;
  using NSLuaGame::LuaBriadge;
  using NSLuaGame::LuaBriadgeTable;
  using NSLuaGame::LuaGameAdapter;
  using NSLuaGame::Player;
  auto ns = r.Namespace("NSLuaGame");

  // The constructor lets scripts make their own record. Field types are enforced on assignment:
  // SeatNo is unsigned, so setting it to -1 raises an error, while Money accepts -1.
  ns.Class<Player>("Player")
      .Constructor<>()
      .Field("UserId", &Player::UserId)
      .Field("SeatNo", &Player::SeatNo)
      .Field("Money", &Player::Money)
      .Field("NickName", &Player::NickName)
      .Field("LogoID", &Player::LogoID);

  // A hall implemented in C++ is called through these; a script hall is its own table.
  ns.Class<LuaBriadge>("LuaBriadge")
      .Method("LoadRoleIcon", &LuaBriadge::LoadRoleIcon)
      .Method("ShowTips", &LuaBriadge::ShowTips)
      .Method("SendGameInfo", &LuaBriadge::SendGameInfo)
      .Method("ShowGameOptions", &LuaBriadge::ShowGameOptions)
      .Method("ShowMessageBox", &LuaBriadge::ShowMessageBox)
      .Method("TryReturnToHall", &LuaBriadge::TryReturnToHall)
      .Method("TryExitGame", &LuaBriadge::TryExitGame)
      .Method("GetRunGameID", &LuaBriadge::GetRunGameID)
      .Method("SendGameSeralizeObj", &LuaBriadge::SendGameSeralizeObj)
      .Method("SendGameAssid", &LuaBriadge::SendGameAssid)
      .Method("PlayMusic", &LuaBriadge::PlayMusic)
      .Method("PlaySound", &LuaBriadge::PlaySound)
      .Method("StopAllMusic", &LuaBriadge::StopAllMusic)
      .Method("LoadGameImageSprite", &LuaBriadge::LoadGameImageSprite)
      .Method("GetNickNameBySeatNo", &LuaBriadge::GetNickNameBySeatNo)
      .Method("GetGameStatus", &LuaBriadge::GetGameStatus)
      .Method("LoadAudioClip", &LuaBriadge::LoadAudioClip)
      .Method("LoadSceneObject", &LuaBriadge::LoadSceneObject)
      .Method("KickedByServer", &LuaBriadge::KickedByServer)
      .Method("GetLoginedUserInfo", &LuaBriadge::GetLoginedUserInfo);

  // dealGameMessage takes a packet of the network client, which this layer does not bind.
  ns.Class<HostBridge>("HostBridge")
      .Method("dealGameStationResp", &HostBridge::dealGameStationResp)
      .Method("ResetMainUI", &HostBridge::ResetMainUI)
      .Method("WouldBeQuit", &HostBridge::WouldBeQuit)
      .Method("UserSitUp", &HostBridge::UserSitUp)
      .Method("UserSitDown", &HostBridge::UserSitDown);

  // No constructor is bound, so scripts reach the adapter through Instance. It is a function that
  // runs on each read, which is how a script gets the new adapter after Destroy.
  ns.Class<LuaGameAdapter>("LuaGameAdapter")
      .StaticProperty("Instance", [] { return LuaGameAdapter::Instance(); })
      // A script hall reads back as its own table.
      .Property(
          "Lua",
          [](const LuaGameAdapter& a, lua_State* L) -> qz::lua::LuaRef {
            const std::shared_ptr<LuaBriadge>& impl = a.Lua();
            // An empty reference reads as nil in the script.
            if (!impl) return {};
            // SetLua stored a wrapper around the script's table. Giving back the inner table and
            // not the wrapper keeps Instance.Lua == Hall true and leaves the hall's own extra
            // fields reachable.
            if (const auto* t = dynamic_cast<const LuaBriadgeTable*>(impl.get())) return t->table();
            // A C++ hall has no table, so it is pushed as a bound object, captured from the top of
            // the stack as a reference and then popped. Without the pop, each read would leave one
            // more value on the Lua stack.
            qz::lua::Push(L, impl);
            qz::lua::LuaRef ref = qz::lua::LuaRef::FromStack(L, -1);
            lua_pop(L, 1);
            return ref;
          },
          [](LuaGameAdapter& a, const qz::lua::LuaTable& tab) {
            // Assigning nil clears the hall, so a later read gives nil and not a wrapper around
            // nothing. Each other assignment makes a new wrapper, which replaces the previous one;
            // the old hall is released once no one else shares it.
            a.SetLua(tab.IsNil() ? nullptr : std::make_shared<LuaBriadgeTable>(tab));
          })
      .Property("Host", [](const LuaGameAdapter& a) { return a.Host(); },
                [](LuaGameAdapter& a, std::shared_ptr<HostBridge> h) { a.SetHost(std::move(h)); })
      .Method("Destroy", &LuaGameAdapter::Destroy);
}

}  // namespace LuaUsage
