// LuaUsage::SocketTemplate: the connection that scripts create and use.
//
// A QZSocketTemplate with a table of script packet handlers of its own (by main id, or by
// MakeKey(main id, assistant id); one key space, a key registered again replaces its handler), a
// function for connection-state changes, short-named send operations, and the rule that every
// handler and state function it calls runs on the main thread: each call is posted with
// LuaEnvManager.RunInMain while the script host is alive, and dropped otherwise. That holds for the
// handlers of its own table (reached through Dispatch, the default handler of the handler tables)
// and for every handler it passes to the handler tables (AddProcessMain, the response handlers of
// SendDataOP / SendDataP / SendDataHOP, the inherited AddProcess and AddDefaultProcess); such a
// handler is found again by the value it was added with, so RemoveDefaultProcess works.
//
// Threads: public operations on the main thread; Dispatch and ConnectedSeverState run on the
// socket's threads and only look up and post. The script table has its own lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "net/qz_socket_template.h"

namespace LuaUsage {

// A handler that posts each of its calls to the main thread while the script host is alive (and
// drops them otherwise); equal to another such handler of an equal inner handler.
Common::PrecessPackage PostedToMainThread(Common::PrecessPackage p);

class SocketTemplate : public Sockets::QZSocketTemplate {
 public:
  using PrecessPackage = Common::PrecessPackage;
  using StateFunction = std::function<void(bool)>;

  // A positive maxAliveTime turns the alive check on (clamped to 10..120 s); 0 or less turns it off.
  SocketTemplate(Sockets::QZSocketType name, int maxAliveTime);

  StateFunction ServerStateCall() const;
  void SetServerStateCall(StateFunction f);

  // (a << 16) + b, wrapping in 32 bits.
  static uint32_t MakeKey(uint32_t a, uint32_t b) { return (a << 16) + b; }
  void AddProcessWithKey(uint32_t key, PrecessPackage p);
  void RemoveProcessWithKey(uint32_t key);
  void AddProcess1(uint32_t main, PrecessPackage p) { AddProcessWithKey(main, std::move(p)); }
  void AddProcess2(uint32_t main, uint32_t assid, PrecessPackage p) { AddProcessWithKey(MakeKey(main, assid), std::move(p)); }
  void RemoveProcess1(uint32_t main) { RemoveProcessWithKey(main); }
  void RemoveProcess2(uint32_t main, uint32_t assid) { RemoveProcessWithKey(MakeKey(main, assid)); }
  // Empties the script table; the handler tables keep what they hold.
  void CleanAllRegPrecess();
  // Registers p for the main id in the handler tables; such packets no longer reach Dispatch.
  void AddProcessMain(uint32_t main, PrecessPackage p);
  // Delivers one packet to its script handler on the main thread (main-id key first, then the
  // pair key); with none it is dropped. The handler is chosen now, not when the call runs.
  void Dispatch(const Common::IProtocolPtr& protocol);

  void SendDataB(uint32_t bMainID, uint32_t bAssistantID, Common::ByteArray structobj);
  void SendDataO(uint32_t bMainID, uint32_t bAssistantID, const Sockets::RecordBody& structobj);
  void SendDataOP(uint32_t bMainID, uint32_t bAssistantID, const Sockets::RecordBody& structobj, PrecessPackage p);
  void SendDataP(uint32_t bMainID, uint32_t bAssistantID, PrecessPackage p);
  void SendDataHO(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, const Sockets::RecordBody& structobj);
  void SendDataHOP(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, const Sockets::RecordBody& structobj,
                   PrecessPackage p);
  void SendDataHI(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve);
  void SendDataHIO(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                   const Sockets::RecordBody& structobj);
  void SendDataHIB(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                   Common::ByteArray structobj);

  struct Scripts;

 protected:
  void ConnectedSeverState(bool State) override;
  PrecessPackage AdaptHandler(PrecessPackage p) override;

 private:
  // The script table and state function, shared with the default handler that the handler tables
  // call on the receive thread, so that they outlive this object while a packet is routed.
  std::shared_ptr<Scripts> scripts_;
};

}  // namespace LuaUsage
