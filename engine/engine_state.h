// Engine internals shared by engine.cpp, scene_object.cpp, component.cpp and scene_loader.cpp.
// Everything here is main-thread state except the message queue and the quit request.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/phase_hook.h"
#include "engine/scene_object.h"
#include "engine/screen.h"

namespace qz::engine {

namespace detail {
struct CoroutineState {
  Component* owner = nullptr;  // valid while !finished: the owner finishes its coroutines first
  std::shared_ptr<Routine> routine;
  Yield::Kind waiting = Yield::Kind::NextFrame;
  int yieldFrame = 0;
  double resumeAt = 0.0;
  std::weak_ptr<CoroutineState> waitFor;
  std::shared_ptr<AsyncOperation> operation;
  bool finished = false;
  bool running = false;  // inside Resume
};
}  // namespace detail

struct Invocation {
  Handle<Component> target;
  std::string method;
  double due = 0.0;
  double rate = 0.0;
  bool repeating = false;
  bool cancelled = false;
  std::uint64_t seq = 0;
  int runsThisFrame = 0;
};

struct DelayedDestroy {
  Handle<Object> target;
  double due = 0.0;
};

struct PhaseHookEntry {
  std::uint64_t id = 0;
  int order = 0;
  std::function<void()> run;
  bool removed = false;  // set when dropped while a phase's snapshot still holds it
};

constexpr std::size_t kFramePhaseCount = 5;

struct PendingMessage {
  std::string object;
  std::string method;
  std::string text;
};

struct EngineState {
  // --- main thread ---
  std::vector<std::unique_ptr<SceneObject>> objects;  // creation order
  std::vector<std::unique_ptr<Object>> graveyard;     // destroyed, freed once no callback runs
  int callbackDepth = 0;  // callbacks running, and phases walking a snapshot: nothing is freed meanwhile
  // Components awoken and neither started nor destroyed: while none is, a frame skips the start scan.
  std::size_t awaitingStart = 0;
  // Coroutine states held in the components' lists: while none is, a frame skips the coroutine scan.
  std::size_t coroutineStates = 0;
  // Reused by the per-frame snapshots (a snapshot taken while another is walked gets its own).
  std::vector<Component*> snapshotBuffer;
  bool snapshotBufferInUse = false;
  bool inStep = false;
  std::vector<Invocation> invocations;
  std::uint64_t nextInvocationSeq = 1;
  std::vector<Handle<Object>> endOfFrameDestroys;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<std::weak_ptr<detail::CoroutineState>> endOfFrameWaits;
  std::vector<std::pair<QuittingId, std::function<void()>>> quitting;
  QuittingId nextQuittingId = 1;
  bool quitSent = false;
  double fixedAccumulator = 0.0;
  // Per phase, by order then id. Shared so a running phase's snapshot outlives a removal.
  std::array<std::vector<std::shared_ptr<PhaseHookEntry>>, kFramePhaseCount> phaseHooks;
  std::uint64_t nextPhaseHookId = 1;
  Screen screen;
  Input input;

  // --- any thread ---
  std::mutex messagesMutex;  // guards messages
  std::vector<PendingMessage> messages;
  std::atomic<std::size_t> messageCount{0};  // mirrors messages.size(): an idle frame takes no lock
  // 0 = no request; else (1 << 32) | (uint32 of the code). The first request wins.
  std::atomic<std::uint64_t> quitRequest{0};

  // Runs one callback behind the barrier: an escaping exception becomes an exception entry.
  // Returns false when it threw.
  template <class F>
  bool Barrier(F&& fn) {
    struct Depth {
      int& d;
      explicit Depth(int& x) : d(x) { ++d; }
      ~Depth() { --d; }
    } depth(callbackDepth);
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Exception("unknown exception", "");
    }
    return false;
  }

  // Not destroyed or waiting for it, on an object active in the hierarchy.
  static bool Live(const Component& c) {
    return c.owner_ != nullptr && !c.pending_destroy_ && !c.owner_->pendingDestroy() && c.owner_->activeInHierarchy();
  }
  void WakeAndEnable(Component& c);
  void SendDisable(Component& c);
  // Destroyed (what a handle to it tests); a snapshot's entry stays readable until it is walked.
  static bool IsGone(const Component& c);
  // Keeps awaitingStart: c is being destroyed.
  void NoLongerAwaitsStart(const Component& c);
  void FinishCoroutines(Component& c);
  void CancelInvocations(const Component& c, const std::string* method);
  void Resume(const std::shared_ptr<detail::CoroutineState>& state);
  void ResumeWaitersOf(const std::shared_ptr<detail::CoroutineState>& ended);
  void DestroyNow(Object* target);
  void CollectGarbage();
  // The components that may run this phase, in object creation order then component order,
  // taken when the phase begins: components added while it runs wait for the next one. Walking it
  // holds off freeing (callbackDepth), so an entry destroyed meanwhile is still readable and tests
  // as pending destruction (Live is false); no handle is copied per component. A walk that tests
  // Live anyway takes the components waiting for destruction too (it skips them without the
  // snapshot reading every component first).
  class Snapshot {
   public:
    Snapshot(EngineState& s, bool skipPendingComponents);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<Component*>& components() const { return *list_; }

   private:
    EngineState& s_;
    std::vector<Component*> own_;
    std::vector<Component*>* list_;
  };

  void DeliverMessages();
  void RunStarts();
  void RunFixedUpdates();
  void RunEach(void (Component::*callback)());
  void RunCoroutines();
  void RunInvocations();
  void RunEndOfFrame();
  void RunDestructions();
  void RunPhase(FramePhase phase);
};

EngineState& GetEngineState();
void RequireMainThread(const char* what);

}  // namespace qz::engine
