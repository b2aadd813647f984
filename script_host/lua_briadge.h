// NSLuaGame.LuaBriadge: the hall services that a game module calls; the hall scripts implement it
// as a table (LuaBriadgeTable), whose function of each operation's name is called with the table
// first ("no such function " + name when it lacks one). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "binding/lua_ref.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"
#include "engine/handle.h"
#include "script_host/player.h"

namespace NSLuaGame {

class LuaBriadge {
 public:
  virtual ~LuaBriadge() = default;
  virtual std::shared_ptr<qz::engine::Sprite> LoadRoleIcon(int logoID) = 0;
  virtual void ShowTips(const std::string& msg, float duration) = 0;
  virtual void SendGameInfo() = 0;
  virtual void ShowGameOptions() = 0;
  virtual void ShowMessageBox(const std::string& content, std::function<void()> yes, std::function<void()> no) = 0;
  virtual void TryReturnToHall() = 0;
  virtual void TryExitGame() = 0;
  virtual std::int32_t GetRunGameID() = 0;
  // `obj` is whatever value the game module serialises (a script value here).
  virtual void SendGameSeralizeObj(int assid, const qz::lua::LuaRef& obj) = 0;
  virtual void SendGameAssid(int assid) = 0;
  virtual void PlayMusic(std::shared_ptr<qz::engine::AudioClip> clip) = 0;
  virtual void PlaySound(std::shared_ptr<qz::engine::AudioClip> clip) = 0;
  virtual void StopAllMusic() = 0;
  virtual std::shared_ptr<qz::engine::Sprite> LoadGameImageSprite(const std::string& name) = 0;
  virtual std::string GetNickNameBySeatNo(int seat) = 0;
  virtual std::int32_t GetGameStatus() = 0;
  virtual std::shared_ptr<qz::engine::AudioClip> LoadAudioClip(const std::string& name) = 0;
  virtual qz::engine::ObjectHandle LoadSceneObject(const std::string& name) = 0;
  virtual void KickedByServer() = 0;
  // Fills the given record (the script sees and changes this very object).
  virtual void GetLoginedUserInfo(const std::shared_ptr<Player>& player) = 0;
};

// A LuaBriadge implemented by a script table.
class LuaBriadgeTable final : public LuaBriadge {
 public:
  explicit LuaBriadgeTable(qz::lua::LuaTable table) : table_(std::move(table)) {}
  const qz::lua::LuaTable& table() const { return table_; }

  std::shared_ptr<qz::engine::Sprite> LoadRoleIcon(int logoID) override;
  void ShowTips(const std::string& msg, float duration) override;
  void SendGameInfo() override;
  void ShowGameOptions() override;
  void ShowMessageBox(const std::string& content, std::function<void()> yes, std::function<void()> no) override;
  void TryReturnToHall() override;
  void TryExitGame() override;
  std::int32_t GetRunGameID() override;
  void SendGameSeralizeObj(int assid, const qz::lua::LuaRef& obj) override;
  void SendGameAssid(int assid) override;
  void PlayMusic(std::shared_ptr<qz::engine::AudioClip> clip) override;
  void PlaySound(std::shared_ptr<qz::engine::AudioClip> clip) override;
  void StopAllMusic() override;
  std::shared_ptr<qz::engine::Sprite> LoadGameImageSprite(const std::string& name) override;
  std::string GetNickNameBySeatNo(int seat) override;
  std::int32_t GetGameStatus() override;
  std::shared_ptr<qz::engine::AudioClip> LoadAudioClip(const std::string& name) override;
  qz::engine::ObjectHandle LoadSceneObject(const std::string& name) override;
  void KickedByServer() override;
  void GetLoginedUserInfo(const std::shared_ptr<Player>& player) override;

 private:
  qz::lua::LuaTable table_;
};

}  // namespace NSLuaGame
