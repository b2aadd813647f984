// LuaUsage.LuaEnvManager: the process-wide script host. It owns the one Lua VM, decides where
// script modules come from, unscrambles scrambled script and schema buffers, runs the VM's
// housekeeping every 2 seconds, hands native text messages to "Frame.MessageToLua" and tears the
// interface down at quit.
//
// Threads: Instance, the loader, housekeeping, MessageSendToLua and quit run on the main thread.
// Alive and RunInMainIfAlive may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace qz::lua {
class Vm;
}

namespace LuaUsage {

class SyncThreadInvoke;
class ActionQueue;

class LuaEnvManager : public qz::engine::Component {
 public:
  LuaEnvManager();
  ~LuaEnvManager() override;

  // The host, created on first use (main thread only). Throws when called off the main thread
  // while no host is alive.
  static qz::engine::Handle<LuaEnvManager> Instance();
  // True while a live host exists. Any thread.
  static bool Alive();
  // When a host is alive: its scene object is destroyed at the end of the frame and Alive turns
  // false at once. Harmless when none is alive.
  static void DestroySelf();

  // The VM; null after the component was destroyed.
  std::shared_ptr<qz::lua::Vm> LuaEnv() const { return _LuaEnv; }

  // Queues an action for the main thread (one per frame). Any thread: from another thread it goes
  // to the current host's queue, and is dropped when no host is alive.
  void RunInMain(std::function<void()> action);
  // Queues on the current host's queue from any thread; drops the action and returns false when no
  // host is alive.
  static bool RunInMainIfAlive(std::function<void()> action);

  // Descrambler: buffers without the magic come back unchanged.
  static std::vector<uint8_t> wahaha(const std::string& path);
  static std::vector<uint8_t>& wahaha1(std::vector<uint8_t>& bytes);
  static std::vector<uint8_t>& wahaha2(std::vector<uint8_t>& bytes);

  // Reached by name through the engine's message channel.
  void MessageSendToLua(const std::string& json);

  // The one module loader: built-in text asset, then <root><path>.luac, then
  // <root>/Resources/<path>.luac.
  std::optional<std::vector<uint8_t>> NativeOrInnerLoader(const std::string& module) const;

  const std::string& NativeSrcRoot() const { return _NativeSrcRoot; }
  float GcInterval() const { return _GcInterval; }
  float LastGcTime() const { return _LastGcTime; }

  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Settings.
  static constexpr float kDefaultGcInterval = 2.0f;

 private:
  friend class LuaEnvManagerTestAccess;
  static bool haha(std::vector<uint8_t>& bytes);
  static void haha1(std::vector<uint8_t>& data, std::size_t len, const uint8_t* key, std::size_t key_len,
                    std::size_t offset);
  void Init();

  std::shared_ptr<qz::lua::Vm> _LuaEnv;
  float _GcInterval = kDefaultGcInterval;
  float _LastGcTime = 0.0f;
  std::string _NativeSrcRoot;
  qz::engine::Handle<SyncThreadInvoke> _SyncThread;
};

}  // namespace LuaUsage
