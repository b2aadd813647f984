/*
 * Routes received packets and connection state changes to handlers on the main thread. A packet is
 * matched against a mutex-guarded table where it arrives, and only the handler call is posted
 * through LuaEnvManager. Handlers that pass through AdaptHandler are wrapped so that their calls
 * are posted the same way. The table and the state function live in a shared record that callbacks
 * hold weakly, so a late packet or state change finds nothing once the record is gone.
 */
#include "net/socket_template.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/log.h"
#include "script_host/lua_env_manager.h"

namespace LuaUsage {

struct SocketTemplate::Scripts {
  mutable std::mutex mutex;  // guards _RegPrecess and _ServerStateCallBack
  std::unordered_map<uint32_t, PrecessPackage> _RegPrecess;
  StateFunction _ServerStateCallBack;

  // A handler under the main id alone wins over one under main and ass together: with both 5 and
  // MakeKey(5, 2) registered, packet 5/2 reaches only the first. A packet without a match is
  // logged and dropped.
  void Dispatch(const Common::IProtocolPtr& protocol) {
    const uint32_t main = protocol->MainID();
    const uint32_t ass = protocol->AssID();
    qz::engine::Log::Info("收到:" + std::to_string(main) + " " + std::to_string(ass));
    PrecessPackage handler;
    {
      std::lock_guard lock(mutex);
      auto it = _RegPrecess.find(main);
      if (it == _RegPrecess.end()) it = _RegPrecess.find(MakeKey(main, ass));
      if (it == _RegPrecess.end()) return;
      // Copied under the lock and called outside it, so a handler may add or remove keys without
      // blocking on this mutex.
      handler = it->second;
    }
    // An empty handler stored under the main id ends here too; the combined key is not tried.
    if (!handler) return;
    // The posted call owns the handler and the packet, so removing the key after this point does
    // not stop it.
    LuaEnvManager::RunInMainIfAlive([handler = std::move(handler), protocol] { handler(protocol); });
  }
};

namespace {

// A handler whose every call is posted to the main thread while the script host is alive.
class PostedMember final : public Common::PrecessPackage::Member {
 public:
  explicit PostedMember(Common::PrecessPackage inner) : inner_(std::move(inner)) {}
  void Invoke(const Common::IProtocolPtr& package) const override {
    LuaEnvManager::RunInMainIfAlive([inner = inner_, package] { inner(package); });
  }
  // Compares the wrapped handlers, so two wrappers made separately around equal handlers count as
  // the same.
  bool Same(const Member& other) const override {
    const auto* o = dynamic_cast<const PostedMember*>(&other);
    return o != nullptr && o->inner_ == inner_;
  }

 private:
  Common::PrecessPackage inner_;
};

}  // namespace

// A maxAliveTime of 0 or less leaves the alive check off.
SocketTemplate::SocketTemplate(Sockets::QZSocketType name, int maxAliveTime)
    : QZSocketTemplate(name, maxAliveTime > 0, maxAliveTime), scripts_(std::make_shared<Scripts>()) {
  // The default handler runs on the receive thread and posts by itself, so it is not adapted.
  std::weak_ptr<Scripts> w = scripts_;
  observers->AddDefaultProcessEvent(PrecessPackage([w](const Common::IProtocolPtr& package) {
    if (auto s = w.lock()) s->Dispatch(package);
  }));
}

SocketTemplate::StateFunction SocketTemplate::ServerStateCall() const {
  std::lock_guard lock(scripts_->mutex);
  return scripts_->_ServerStateCallBack;
}

void SocketTemplate::SetServerStateCall(StateFunction f) {
  std::lock_guard lock(scripts_->mutex);
  scripts_->_ServerStateCallBack = std::move(f);
}

void SocketTemplate::AddProcessWithKey(uint32_t key, PrecessPackage p) {
  std::lock_guard lock(scripts_->mutex);
  // A second registration under the same key replaces the first.
  scripts_->_RegPrecess[key] = std::move(p);
}

void SocketTemplate::RemoveProcessWithKey(uint32_t key) {
  std::lock_guard lock(scripts_->mutex);
  scripts_->_RegPrecess.erase(key);
}

void SocketTemplate::CleanAllRegPrecess() {
  std::lock_guard lock(scripts_->mutex);
  scripts_->_RegPrecess.clear();
}

void SocketTemplate::AddProcessMain(uint32_t main, PrecessPackage p) { AddProcess(main, std::move(p)); }

void SocketTemplate::Dispatch(const Common::IProtocolPtr& protocol) {
  if (!protocol) throw std::invalid_argument("Dispatch: no packet");
  scripts_->Dispatch(protocol);
}

void SocketTemplate::ConnectedSeverState(bool State) {
  // The function held when the call runs receives the state.
  std::weak_ptr<Scripts> w = scripts_;
  LuaEnvManager::RunInMainIfAlive([w, State] {
    auto s = w.lock();
    if (!s) return;
    StateFunction f;
    {
      std::lock_guard lock(s->mutex);
      // Copied so that the lock is released before the call; the function may then call
      // SetServerStateCall itself.
      f = s->_ServerStateCallBack;
    }
    if (f) f(State);
  });
}

Common::PrecessPackage PostedToMainThread(Common::PrecessPackage p) {
  // An empty handler stays empty, so later tests for one still work; a wrapper around it would
  // look callable.
  if (!p) return p;
  return Common::PrecessPackage(std::make_shared<PostedMember>(std::move(p)));
}

Common::PrecessPackage SocketTemplate::AdaptHandler(PrecessPackage p) { return PostedToMainThread(std::move(p)); }

// These names each have one signature and forward to the overloaded SendData, so a caller picks
// the overload by name.
void SocketTemplate::SendDataB(uint32_t m, uint32_t a, Common::ByteArray structobj) { SendData(m, a, std::move(structobj)); }
void SocketTemplate::SendDataO(uint32_t m, uint32_t a, const Sockets::RecordBody& structobj) { SendData(m, a, structobj); }
void SocketTemplate::SendDataOP(uint32_t m, uint32_t a, const Sockets::RecordBody& structobj, PrecessPackage p) {
  SendData(m, a, structobj, std::move(p));
}
void SocketTemplate::SendDataP(uint32_t m, uint32_t a, PrecessPackage p) { SendData(m, a, std::move(p)); }
void SocketTemplate::SendDataHO(uint32_t m, uint32_t a, uint32_t h, const Sockets::RecordBody& structobj) {
  SendData(m, a, h, structobj);
}
void SocketTemplate::SendDataHOP(uint32_t m, uint32_t a, uint32_t h, const Sockets::RecordBody& structobj,
                                 PrecessPackage p) {
  SendData(m, a, h, structobj, std::move(p));
}
void SocketTemplate::SendDataHI(uint32_t m, uint32_t a, uint32_t h, uint32_t r) { SendData(m, a, h, r); }
void SocketTemplate::SendDataHIO(uint32_t m, uint32_t a, uint32_t h, uint32_t r, const Sockets::RecordBody& structobj) {
  SendData(m, a, h, r, structobj);
}
void SocketTemplate::SendDataHIB(uint32_t m, uint32_t a, uint32_t h, uint32_t r, Common::ByteArray structobj) {
  SendData(m, a, h, r, std::move(structobj));
}

}  // namespace LuaUsage
