/*
 * Carries each hall service over to the script table that implements it, so a game module can call
 * the hall through a C++ interface. The operation is named by a string, which the compiler cannot
 * check: it has to match the scripts' spelling letter for letter, odd spellings included, and a
 * mismatch shows only when the call is made. Where a service returns something, the template
 * argument of CallMethod names the C++ type that the script's result is read as.
 */
#include "script_host/lua_briadge.h"

#include "engine/engine_lua.h"  // engine objects and assets cross as the scripts see them
#include "engine/scene_object.h"

#include "binding/delegate.h"

namespace NSLuaGame {

using qz::engine::AudioClip;
using qz::engine::ObjectHandle;
using qz::engine::Sprite;

std::shared_ptr<Sprite> LuaBriadgeTable::LoadRoleIcon(int logoID) {
  return table_.CallMethod<std::shared_ptr<Sprite>>("LoadRoleIcon", logoID);
}
// Without a template argument the call asks for no result, so whatever the script returns does not
// reach the caller.
void LuaBriadgeTable::ShowTips(const std::string& msg, float duration) { table_.CallMethod("ShowTips", msg, duration); }
void LuaBriadgeTable::SendGameInfo() { table_.CallMethod("SendGameInfo"); }
void LuaBriadgeTable::ShowGameOptions() { table_.CallMethod("ShowGameOptions"); }
void LuaBriadgeTable::ShowMessageBox(const std::string& content, std::function<void()> yes, std::function<void()> no) {
  table_.CallMethod("ShowMessageBox", content, yes, no);
}
void LuaBriadgeTable::TryReturnToHall() { table_.CallMethod("TryReturnToHall"); }
void LuaBriadgeTable::TryExitGame() { table_.CallMethod("TryExitGame"); }
std::int32_t LuaBriadgeTable::GetRunGameID() { return table_.CallMethod<std::int32_t>("GetRunGameID"); }
// The value is already a script reference and is handed on as one, so this class needs no
// knowledge of its shape.
void LuaBriadgeTable::SendGameSeralizeObj(int assid, const qz::lua::LuaRef& obj) {
  table_.CallMethod("SendGameSeralizeObj", assid, obj);
}
void LuaBriadgeTable::SendGameAssid(int assid) { table_.CallMethod("SendGameAssid", assid); }
void LuaBriadgeTable::PlayMusic(std::shared_ptr<AudioClip> clip) { table_.CallMethod("PlayMusic", clip); }
void LuaBriadgeTable::PlaySound(std::shared_ptr<AudioClip> clip) { table_.CallMethod("PlaySound", clip); }
void LuaBriadgeTable::StopAllMusic() { table_.CallMethod("StopAllMusic"); }
std::shared_ptr<Sprite> LuaBriadgeTable::LoadGameImageSprite(const std::string& name) {
  return table_.CallMethod<std::shared_ptr<Sprite>>("LoadGameImageSprite", name);
}
std::string LuaBriadgeTable::GetNickNameBySeatNo(int seat) {
  return table_.CallMethod<std::string>("GetNickNameBySeatNo", seat);
}
std::int32_t LuaBriadgeTable::GetGameStatus() { return table_.CallMethod<std::int32_t>("GetGameStatus"); }
std::shared_ptr<AudioClip> LuaBriadgeTable::LoadAudioClip(const std::string& name) {
  return table_.CallMethod<std::shared_ptr<AudioClip>>("LoadAudioClip", name);
}
ObjectHandle LuaBriadgeTable::LoadSceneObject(const std::string& name) {
  return table_.CallMethod<ObjectHandle>("LoadSceneObject", name);
}
void LuaBriadgeTable::KickedByServer() { table_.CallMethod("KickedByServer"); }
// The answer comes back through the record and not as a result: the caller makes the Player first
// and reads it after the call.
void LuaBriadgeTable::GetLoginedUserInfo(const std::shared_ptr<Player>& player) {
  table_.CallMethod("GetLoginedUserInfo", player);
}

}  // namespace NSLuaGame
