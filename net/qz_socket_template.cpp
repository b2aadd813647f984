#include "net/qz_socket_template.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "foundation/qz_logger.h"
#include "net/join_workers.h"
#include "net/protocol_package.h"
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

  std::mutex send_mutex;  // guards outbox, stop, sender_running, workers
  std::condition_variable send_cv;
  std::deque<Common::ByteArray> outbox;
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

  void ConnectSeverFinishedBroadcast(bool state) {
    bool wasConnecting = isConnecting.exchange(false);
    bool previous = ConnectState.exchange(state);
    if (wasConnecting || previous != state) Notify(state);
  }

  void ConnectSeverTimeoutBroadcast() {
    Log("ConnectSeverTimeoutBroadcast");
    isConnecting.store(false);
    ConnectState.store(false);
    Notify(false);
  }

  // ---- receive pump (receive thread) ----

  bool PackageIsAvailbe() {
    framer->TryFetchPackage();
    return cache->Havedata();
  }

  void BroadcastPackage() {
    if (auto package = cache->GetPackage()) observers->broadcast(package);
  }

  void UpdateThread() {
    for (;;) {
      while (!destroyed.load() && PackageIsAvailbe()) BroadcastPackage();
      // What the cache still counts is held back only while another connection's cache is adding;
      // it goes out, in order, as soon as that add is done, without waiting for more data.
      if (destroyed.load() || cache->Count() <= 0) return;
      std::this_thread::yield();
    }
  }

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
    {
      std::lock_guard lock(send_mutex);
      if (stop) return;
      outbox.push_back(std::move(bytes));
      if (!sender_running) {
        sender_running = true;
        start = true;
      }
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
      }
      AsyncSendData(bytes);
    }
  }

  void AsyncSendData(const Common::ByteArray& data) {
    const std::string name = TypeName();
    if (!socket->IsConnected()) {
      Log(name + ",服务器处于断线状态,中止发送数据");
      return;
    }
    for (int i = 0; i < 3 && isConnecting.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!socket->IsConnected()) {
      Log(name + ",服务器处于断线状态,中止发送数据");
      return;
    }
    Log(name + ",发送" + std::to_string(data.size()) + " 字节");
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
  sh.cache = std::make_shared<QZMessageCache>();
  sh.framer = std::make_shared<QZFetchPackage>(sh.type);
  sh.framer->RegisterByteBuff(sh.buff);
  sh.framer->RegisterPackageCache(sh.cache);
  sh.socket = std::make_shared<QZSocket>(aliveCheck, maxAliveTime);
  sh.socket->RegisterByteBuff(sh.buff);
  sh.socket->SetSocketName(sh.type);

  std::weak_ptr<Shared> w = shared_;
  sh.socket->RegisterConnectEvent([w](bool state) {
    if (auto s = w.lock()) s->ConnectSeverFinishedBroadcast(state);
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

void QZSocketTemplate::ConnectSever() {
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
  bool expected = false;
  if (!sh.isConnecting.compare_exchange_strong(expected, true)) {
    Warn(name + ":正在连接中。。。");
    return;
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
      s->ConnectSeverFinishedBroadcast(false);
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
  if (!Cache) return false;
  if (fetchPackage) fetchPackage->TryFetchPackage();
  return Cache->Havedata();
}

void QZSocketTemplate::UpdateThread() {
  while (PackageIsAvailbe()) BroadcastPackage();
}

void QZSocketTemplate::BroadcastPackage() {
  if (!Cache || !observers) return;
  if (auto package = Cache->GetPackage()) observers->broadcast(package);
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
