// LuaUsage.LuaBehaviourProxy: forwards a component's engine moments to up to five script tables,
// one per group (lite: wake and start; life: enable, disable, destroy; update: the three per-frame
// moments, each behind its flag; app: the quitting notice; focus: focus and pause). A moment
// reaches its table only when the table is set at that moment; a table lacking the operation
// raises "no such function " + name out of the moment (the engine logs it), and nothing is
// cleared.
//
// Quitting: every SetProxyApp call with a table adds one subscription to the engine's quitting
// notice, and that subscription keeps the table it was given, so a later SetProxyApp, ResetApp or
// the destruction of this component leaves it calling OnAppQuit on its own table. ResetApp
// removes the newest subscription still held. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "binding/lua_ref.h"
#include "engine/component.h"

namespace LuaUsage {

class LuaBehaviourProxy : public qz::engine::Component {
 public:
  // A nil table changes nothing.
  void SetProxyLite(const qz::lua::LuaTable& tab);
  void SetProxyLife(const qz::lua::LuaTable& tab);
  void SetProxyFocus(const qz::lua::LuaTable& tab);
  // A nil table changes nothing, flags included.
  void SetProxyUpdate(const qz::lua::LuaTable& tab, bool bUpdate, bool bLateUpdate, bool bFixUpdate);
  // A nil table changes nothing; else the table is the application table and one more
  // subscription to the quitting notice calls its OnAppQuit.
  void SetProxyApp(const qz::lua::LuaTable& tab);

  void ResetLite() { _ProxyLite = {}; }
  void ResetLife() { _ProxyLife = {}; }
  void ResetFocus() { _ProxyFocus = {}; }
  // The flags stay.
  void ResetUpdate() { _ProxyUpdate = {}; }
  // The application table becomes nil and the newest subscription is removed.
  void ResetApp();

  // Subscriptions to the quitting notice that this proxy holds.
  std::size_t quitSubscriptions() const { return quit_ids_.size(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pause) override;

  qz::lua::LuaTable _ProxyLite;
  qz::lua::LuaTable _ProxyLife;
  qz::lua::LuaTable _ProxyUpdate;
  qz::lua::LuaTable _ProxyApp;
  qz::lua::LuaTable _ProxyFocus;
  bool _bUpdate = false;
  bool _bLateUpdate = false;
  bool _bFixUpdate = false;

 private:
  std::vector<std::uint64_t> quit_ids_;  // engine quitting subscriptions, oldest first
};

}  // namespace LuaUsage
