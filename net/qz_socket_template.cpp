#include "net/qz_socket_template.h"

#include <pthread.h>

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "foundation/qz_logger.h"
#include "net/join_workers.h"
#include "net/protocol_package.h"
#include "net/net_settings.h"
#include "net/qz_array_byte_buff.h"
#include "net/qz_fetch_package.h"
#include "net/qz_message_cache.h"
#include "net/qz_message_observers.h"
#include "net/qz_socket.h"
#include "net/qz_socket_address.h"

namespace Sockets {
namespace {

void Log(const std::string& text) { QZLogger::Log(text); }
void Warn(const std::string& text) { QZLogger::WarningInfo(text); }

void NameThisThread(const char* name) { ::pthread_setname_np(::pthread_self(), name); }

Common::ByteArray HeaderOnly(uint32_t m, uint32_t a, uint32_t h, uint32_t r) {
  Common::ProtocolPackage pkg;
  pkg.CreatPackage(m, a, h, r);
  return pkg.Getpackage();
}

Common::ByteArray WithBody(uint32_t m, uint32_t a, uint32_t h, uint32_t r, Common::ByteArray body) {
  Common::ProtocolPackage pkg;
  pkg.CreatPackage(m, a, h, r, std::move(body));
  return pkg.Getpackage();
}

}  // namespace

struct QZSocketTemplate::Shared {
  struct Worker {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  explicit Shared(QZSocketType t) : type(t) {}
  ~Shared() { JoinWorkersButSelf(workers); }

  const QZSocketType type;
  std::string TypeName() const { return ToString(type); }

  std::atomic<bool> ConnectState{false};
  std::atomic<bool> isConnecting{false};
  std::atomic<bool> destroyed{false};
  std::atomic<uint32_t> CheckCode{0};
  std::atomic<uint32_t> hbMain{kNoHeartbeat};
  std::atomic<uint32_t> hbAss{kNoHeartbeat};

  // The parts: made by Init before any thread starts and never replaced, so every thread reads
  // them freely; DestroySelf releases what they hold, not the references.
  std::shared_ptr<QZArrayByteBuff> buff;
  std::shared_ptr<QZFetchPackage> framer;
  std::shared_ptr<QZMessageCache> cache;
  std::shared_ptr<QZMessageObservers> observers;
  std::shared_ptr<QZSocket> socket;

  std::mutex self_mutex;  // guards self
  std::weak_ptr<QZSocketTemplate> self;

  // Guards attempt_floor and link_hold, and makes each change of isConnecting and ConnectState
  // one step with the decision it rests on. Never held while ConnectedSeverState runs.
  std::mutex state_mutex;
  // The socket's last attempt number when the current ConnectSever began: reports of attempts up
  // to it belong to an earlier link and never end the new attempt.
  uint64_t attempt_floor = 0;
  // Keeps the owner (its script value) alive while connecting or connected.
  std::shared_ptr<const void> link_hold;

  // Callers of the pump (UpdateThread, PackageIsAvailbe, BroadcastPackage) on any thread: while
  // one of them is the consumer, the others leave their work to it (see AsConsumer).
  std::atomic<int> pump_callers{0};

  std::mutex send_mutex;  // guards outbox, outbox_bytes, stop, sender_running, workers
  std::condition_variable send_cv;
  std::deque<Common::ByteArray> outbox;
  int64_t outbox_bytes = 0;
  bool stop = false;
  bool sender_running = false;
  std::vector<Worker> workers;

  // ---- state broadcasts (socket threads) ----

  void Notify(bool state) {
    std::shared_ptr<QZSocketTemplate> owner;
    {
      std::lock_guard lock(self_mutex);
      owner = self.lock();
    }
    if (owner) owner->ConnectedSeverState(state);
  }

  // Takes the link hold when the connection is neither connected nor connecting.
  std::shared_ptr<const void> TakeHoldIfUnlinked() {
    if (ConnectState.load() || isConnecting.load()) return nullptr;
    return std::move(link_hold);
  }

  static constexpr uint64_t kThisAttempt = UINT64_MAX;

  void ConnectSeverFinishedBroadcast(uint64_t attempt, bool state) {
    bool notify;
    std::shared_ptr<const void> released;
    {
      std::lock_guard lock(state_mutex);
      // Only a report of the attempt under way ends it; a late false of the link before it (closed
      // just before ConnectSever) is that link's loss.
      const bool wasConnecting = attempt > attempt_floor && isConnecting.exchange(false);
      const bool previous = ConnectState.exchange(state);
      notify = wasConnecting || previous != state;
      released = TakeHoldIfUnlinked();
    }
    if (notify) Notify(state);
  }

  void ConnectSeverTimeoutBroadcast() {
    Log("ConnectSeverTimeoutBroadcast");
    std::shared_ptr<const void> released;
    {
      std::lock_guard lock(state_mutex);
      isConnecting.store(false);
      ConnectState.store(false);
      released = TakeHoldIfUnlinked();
    }
    Notify(false);
  }

  // ---- receive pump (any thread; one consumer at a time) ----

  // Runs `own` as the one consumer, then drains what callers on other threads left to it
  // meanwhile, and returns true. When another thread is the consumer, returns false at once
  // without running `own`: that consumer drains before it stops. No lock, no wait: a caller never
  // blocks on another's handlers, and packets are cut and dispatched in arrival order.
  template <class Fn>
  bool AsConsumer(Fn own) {
    if (pump_callers.fetch_add(1, std::memory_order_acq_rel) != 0) return false;
    own();
    int served = 1;
    for (;;) {
      const int left = pump_callers.fetch_sub(served, std::memory_order_acq_rel) - served;
      if (left == 0) return true;
      served = left;
      Drain();
    }
  }

  // One pass: cut at most one packet, dispatch at most one. False once the cache gives nothing.
  bool PumpOnce() {
    framer->TryFetchPackage();
    if (!cache->Havedata()) return false;
    DispatchOne();
    return true;
  }

  void DispatchOne() {
    if (auto package = cache->GetPackage()) observers->broadcast(package);
  }

  void Drain() {
    for (;;) {
      while (!destroyed.load() && PumpOnce()) {
      }
      // What the cache still counts is held back only while another connection's cache is adding;
      // it goes out, in order, as soon as that add is done, without waiting for more data.
      if (destroyed.load() || cache->Count() <= 0) return;
      QZMessageCache::WaitWhileAdding();
    }
  }

  void UpdateThread() { AsConsumer([this] { Drain(); }); }

  bool PackageIsAvailbe() {
    AsConsumer([this] { framer->TryFetchPackage(); });
    return cache->Havedata();
  }

  void BroadcastPackage() { AsConsumer([this] { DispatchOne(); }); }

  // ---- sending ----

  template <class Fn>
  void StartWorker(Fn fn) {
    std::vector<Worker> finished;
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(send_mutex);
    for (auto it = workers.begin(); it != workers.end();) {
      if (it->done->load()) {
        finished.push_back(std::move(*it));
        it = workers.erase(it);
      } else {
        ++it;
      }
    }
    workers.push_back({std::jthread([done, fn = std::move(fn)]() mutable {
                         fn();
                         done->store(true);
                       }),
                       done});
    // `finished` joins its threads (already ended) as it goes out of scope, after the lock.
  }

  void Enqueue(const std::shared_ptr<Shared>& self_ref, Common::ByteArray bytes) {
    if (destroyed.load()) return;
    if (!socket->IsConnected()) {
      Log(TypeName() + ",服务器处于断线状态,中止发送数据");
      return;
    }
    bool start = false;
    bool full = false;
    const auto size = static_cast<int64_t>(bytes.size());
    {
      std::lock_guard lock(send_mutex);
      if (stop) return;
      if (outbox_bytes + size > MaxOutboxBytes()) {
        // The peer takes nothing (or far less than is sent): a send error, which ends the link.
        full = true;
        outbox.clear();
        outbox_bytes = 0;
      } else {
        outbox_bytes += size;
        outbox.push_back(std::move(bytes));
        if (!sender_running) {
          sender_running = true;
          start = true;
        }
      }
    }
    if (full) {
      QZLogger::ErrorInfo(TypeName() + " send: more than " + std::to_string(MaxOutboxBytes()) +
                          " bytes wait to be sent");
      socket->Closed();
      return;
    }
    send_cv.notify_one();
    if (start) StartWorker([sh = self_ref] { sh->SenderLoop(); });
  }

  void SenderLoop() {
    NameThisThread("QZSockSend");
    for (;;) {
      Common::ByteArray bytes;
      {
        std::unique_lock lock(send_mutex);
        send_cv.wait(lock, [&] { return stop || !outbox.empty(); });
        if (stop) return;
        bytes = std::move(outbox.front());
        outbox.pop_front();
        outbox_bytes -= static_cast<int64_t>(bytes.size());
      }
      AsyncSendData(bytes);
    }
  }

  void AsyncSendData(const Common::ByteArray& data) {
    if (!socket->IsConnected()) {
      Log(TypeName() + ",服务器处于断线状态,中止发送数据");
      return;
    }
    for (int i = 0; i < 3 && isConnecting.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!socket->IsConnected()) {
      Log(TypeName() + ",服务器处于断线状态,中止发送数据");
      return;
    }
    // No per-send line is built: the library logger writes nothing.
    socket->SendData(data);
  }
};

QZSocketTemplate::QZSocketTemplate(QZSocketType name, bool aliveCheck, int maxAliveTime)
    : shared_(std::make_shared<Shared>(name)) {
  Init(aliveCheck, maxAliveTime);
}

QZSocketTemplate::~QZSocketTemplate() { QZSocketTemplate::DestroySelf(); }

void QZSocketTemplate::Init(bool aliveCheck, int maxAliveTime) {
  Shared& sh = *shared_;
  sh.buff = std::make_shared<QZArrayByteBuff>();
  sh.observers = std::make_shared<QZMessageObservers>();
  sh.observers->MarkBroadcastOffMainThread();
  sh.cache = std::make_shared<QZMessageCache>();
  sh.framer = std::make_shared<QZFetchPackage>(sh.type);
  sh.framer->RegisterByteBuff(sh.buff);
  sh.framer->RegisterPackageCache(sh.cache);
  sh.socket = std::make_shared<QZSocket>(aliveCheck, maxAliveTime);
  sh.socket->RegisterByteBuff(sh.buff);
  sh.socket->SetSocketName(sh.type);

  std::weak_ptr<Shared> w = shared_;
  sh.socket->RegisterAttemptStateEvent([w](uint64_t attempt, bool state) {
    if (auto s = w.lock()) s->ConnectSeverFinishedBroadcast(attempt, state);
  });
  sh.socket->RegisterReceiveUpdate([w] {
    if (auto s = w.lock()) s->UpdateThread();
  });
  sh.socket->RegisterConnectTimeoutEvent([w] {
    if (auto s = w.lock()) s->ConnectSeverTimeoutBroadcast();
  });
  // A broken stream gives no packet boundary to go on from: the link is closed, and its loss is
  // reported once, as false, by the receive thread.
  sh.framer->RegisterStreamBroken([w] {
    if (auto s = w.lock()) s->socket->Closed();
  });

  byteBuff = sh.buff;
  observers = sh.observers;
  Cache = sh.cache;
  fetchPackage = sh.framer;
  Client = sh.socket;
}

bool QZSocketTemplate::ConnectState() const { return shared_->ConnectState.load(); }
void QZSocketTemplate::SetConnectState(bool state) { shared_->ConnectState.store(state); }
uint32_t QZSocketTemplate::CheckCode() const { return shared_->CheckCode.load(); }
void QZSocketTemplate::SetCheckCode(uint32_t code) { shared_->CheckCode.store(code); }
bool QZSocketTemplate::isConnecting() const { return shared_->isConnecting.load(); }
QZSocketType QZSocketTemplate::Type() const { return shared_->type; }
uint32_t QZSocketTemplate::Heatbeat_MainID() const { return shared_->hbMain.load(); }
uint32_t QZSocketTemplate::Heatbeat_AssID() const { return shared_->hbAss.load(); }

void QZSocketTemplate::SetSeverAddress(const std::string& address, int port) {
  SeverAddress = address;
  SeverPort = port;
  Ready = true;
}

bool QZSocketTemplate::IsCorrectIP(const std::string& ip) { return ParseDottedIPv4(ip).has_value(); }

void QZSocketTemplate::ConnectSever(std::shared_ptr<const void> holdWhileLinked) {
  Shared& sh = *shared_;
  const std::string name = sh.TypeName();
  if (!Ready) {
    Warn(name + ":not ready to connect sever please set sever address and port first!");
    return;
  }
  if (sh.destroyed.load()) return;
  if (sh.socket->IsConnected()) {
    Warn(name + ":connect  is already created !");
    return;
  }
  {
    const uint64_t floor = sh.socket->LastAttempt();
    std::lock_guard lock(sh.state_mutex);
    if (sh.isConnecting.load()) {
      Warn(name + ":正在连接中。。。");
      return;
    }
    sh.attempt_floor = floor;
    sh.isConnecting.store(true);
    if (holdWhileLinked) sh.link_hold = std::move(holdWhileLinked);
  }
  {
    std::lock_guard lock(sh.self_mutex);
    if (sh.self.expired()) sh.self = weak_from_this();
  }
  std::string address = SeverAddress;
  int port = SeverPort;
  auto s = shared_;
  sh.StartWorker([s, address, port] {
    NameThisThread("QZSockConnWork");
    try {
      if (IsCorrectIP(address)) {
        Log("this.Client.ConnectWithIp(this.SeverAddress, this.SeverPort);" + address);
        s->socket->ConnectWithIp(address, port);
      } else {
        Log("this.Client.Connect(this.SeverAddress, this.SeverPort)" + address);
        s->socket->Connect(address, port);
      }
    } catch (const std::exception& e) {
      // A port the platform cannot take. Logged as a guarded worker logs what ends it, and the
      // attempt fails like any other instead of leaving the connection connecting for good.
      qz::engine::Log::Error(std::string(e.what()) + "\n\n");
      s->ConnectSeverFinishedBroadcast(Shared::kThisAttempt, false);
    }
  });
}

void QZSocketTemplate::Close() {
  if (Client) Client->Closed();
}

void QZSocketTemplate::DestroySelf() {
  auto sh = shared_;
  if (sh->destroyed.exchange(true)) return;
  {
    std::lock_guard lock(sh->send_mutex);
    sh->stop = true;
    sh->outbox.clear();
  }
  sh->send_cv.notify_all();
  std::shared_ptr<const void> released;
  {
    std::lock_guard lock(sh->state_mutex);
    released = std::move(sh->link_hold);
  }
  sh->socket->DestroySelf();
  sh->socket->WhenReceiveIdle([sh] {
    sh->observers->DestroySelf();
    sh->cache->DestroySelf();
    sh->framer->DestroySelf();
    sh->buff->DestroySelf();
    sh->socket->DestroySelf();
  });
  observers.reset();
  Cache.reset();
  fetchPackage.reset();
  byteBuff.reset();
  Client.reset();
}

bool QZSocketTemplate::isConnected() const { return Client && Client->IsConnected(); }

bool QZSocketTemplate::PackageIsAvailbe() {
  if (!Cache || shared_->destroyed.load()) return false;
  return shared_->PackageIsAvailbe();
}

void QZSocketTemplate::UpdateThread() {
  if (!shared_->destroyed.load()) shared_->UpdateThread();
}

void QZSocketTemplate::BroadcastPackage() {
  if (!Cache || !observers || shared_->destroyed.load()) return;
  shared_->BroadcastPackage();
}

void QZSocketTemplate::AddProcess(uint32_t MainID, uint32_t AssistantID, Common::PrecessPackage selector) {
  if (observers) observers->AddProcess(MainID, AssistantID, AdaptHandler(std::move(selector)));
}
void QZSocketTemplate::AddProcess(uint32_t MainID, Common::PrecessPackage selector) {
  if (observers) observers->AddProcess(MainID, AdaptHandler(std::move(selector)));
}
void QZSocketTemplate::RemoveProcess(uint32_t MainID, uint32_t AssistantID) {
  if (observers) observers->RemoveProcess(MainID, AssistantID);
}
void QZSocketTemplate::RemoveProcess(uint32_t MainID) {
  if (observers) observers->RemoveProcess(MainID);
}
void QZSocketTemplate::AddDefaultProcess(Common::PrecessPackage selector) {
  if (observers) observers->AddDefaultProcessEvent(AdaptHandler(std::move(selector)));
}
void QZSocketTemplate::RemoveDefaultProcess(Common::PrecessPackage selector) {
  if (observers) observers->RemoveDefaultProcessEvent(AdaptHandler(std::move(selector)));
}

void QZSocketTemplate::SendPacket(Common::ByteArray bytes) { shared_->Enqueue(shared_, std::move(bytes)); }

void QZSocketTemplate::SendRecord(uint32_t m, uint32_t a, uint32_t h, uint32_t r, const RecordBody& body) {
  SendPacket(WithBody(m, a, h, r, Common::ByteArray::CopyOf(body.bytes)));
}

void QZSocketTemplate::Respond(uint32_t m, uint32_t a, Common::PrecessPackage p) {
  // Registered after the packet was handed over; the handler tables' rules decide whether it stays.
  AddProcess(m, a, std::move(p));
}

void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID) {
  SendPacket(HeaderOnly(bMainID, bAssistantID, 0, CheckCode()));
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, Common::PrecessPackage p) {
  SendData(bMainID, bAssistantID);
  Respond(bMainID, bAssistantID, std::move(p));
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, const RecordBody& structobj) {
  SendRecord(bMainID, bAssistantID, 0, CheckCode(), structobj);
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, const RecordBody& structobj,
                                Common::PrecessPackage p) {
  SendRecord(bMainID, bAssistantID, 0, CheckCode(), structobj);
  Respond(bMainID, bAssistantID, std::move(p));
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, Common::ByteArray structobj) {
  SendPacket(WithBody(bMainID, bAssistantID, 0, CheckCode(), std::move(structobj)));
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode,
                                const RecordBody& structobj) {
  SendRecord(bMainID, bAssistantID, bHandleCode, CheckCode(), structobj);
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode,
                                const RecordBody& structobj, Common::PrecessPackage p) {
  SendRecord(bMainID, bAssistantID, bHandleCode, CheckCode(), structobj);
  Respond(bMainID, bAssistantID, std::move(p));
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode,
                                uint32_t inbReserve) {
  SendPacket(HeaderOnly(bMainID, bAssistantID, bHandleCode, inbReserve));
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                                const RecordBody& structobj) {
  SendRecord(bMainID, bAssistantID, bHandleCode, inbReserve, structobj);
}
void QZSocketTemplate::SendData(uint32_t bMainID, uint32_t bAssistantID, uint32_t bHandleCode, uint32_t inbReserve,
                                Common::ByteArray structobj) {
  SendPacket(WithBody(bMainID, bAssistantID, bHandleCode, inbReserve, std::move(structobj)));
}
void QZSocketTemplate::SendData(const Common::IProtocolPtr& package) {
  if (!package) throw std::invalid_argument("SendData: no packet");
  SendPacket(WithBody(package->MainID(), package->AssID(), 0, CheckCode(), package->GetData()));
}

void QZSocketTemplate::RegisterHeatBeat(uint32_t MainID, uint32_t AssID) {
  Shared& sh = *shared_;
  sh.hbMain.store(MainID);
  sh.hbAss.store(AssID);
  if (!observers) return;
  std::weak_ptr<Shared> w = shared_;
  // Answered on the receive thread, without scripts; a packet of an earlier pair is ignored.
  observers->AddProcess(MainID, AssID, Common::PrecessPackage([w](const Common::IProtocolPtr& p) {
                          auto s = w.lock();
                          if (!s || p->MainID() != s->hbMain.load() || p->AssID() != s->hbAss.load()) return;
                          s->Enqueue(s, HeaderOnly(s->hbMain.load(), s->hbAss.load(), 0, s->CheckCode.load()));
                          Log(s->TypeName() + ",HeartBeatMessage send !!!");
                        }));
}

}  // namespace Sockets
