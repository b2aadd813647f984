/*
 * Runs the frame loop and the life cycle of objects and components. Step advances time and then
 * runs the phases in a fixed order, from messages and input through starts, updates, coroutines
 * and invocations to end-of-frame work and destruction. User callbacks go through Barrier, so one
 * that throws does not end the frame. Destruction has two stages: DestroyNow clears the cell that
 * handles look through and moves the memory to a graveyard, which CollectGarbage frees only while
 * no snapshot of raw component pointers is being walked. SendMessage and Quit do not require the
 * main thread and hand over their data through a locked queue and an atomic.
 */
#include "engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "engine/application.h"
#include "engine/engine_state.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/scene_loader.h"
#include "engine/time.h"
#include "engine/time_control.h"

namespace qz::engine {
namespace {

constexpr int kMaxFixedStepsPerFrame = 8;
constexpr int kMaxInvokeRunsPerFrame = 64;
// OnDestroy callbacks may create or destroy further objects, so the destruction loops give up
// after this many rounds instead of hanging.
constexpr int kMaxDestroyRounds = 64;
constexpr float kMaxFrameDelta = 1.0f / 3.0f;  // the real-time driver never steps more than this
// Tolerance for comparing accumulated float frame times with due times.
constexpr double kTimeEpsilon = 1e-6;

// The signal that stopped the real-time loop (SIGINT or SIGTERM), 0 while none came.
std::atomic<int> gInterrupted{0};

// A signal handler may do little beyond a lock-free atomic store, so the real-time loop polls this
// value between frames.
extern "C" void OnSigint(int sig) { gInterrupted.store(sig); }

}  // namespace

void RequireMainThread(const char* what) {
  if (!detail::OnMainThread()) throw std::logic_error(std::string(what) + " must be called on the main thread");
}

EngineState& GetEngineState() { return *Engine::Get().state_; }

Engine::Engine() : state_(std::make_unique<EngineState>()) {}
Engine::~Engine() = default;

Engine& Engine::Get() {
  // Never destroyed: objects are destroyed explicitly (DestroyAllObjects / Reset), not by static
  // destruction whose order against other singletons is unknown.
  static Engine* engine = new Engine();
  return *engine;
}

bool Engine::IsMainThread() { return detail::OnMainThread(); }

// ---------------------------------------------------------------- EngineState

void EngineState::WakeAndEnable(Component& c) {
  if (c.owner_ != nullptr && c.owner_->isTemplate()) return;  // a template's components never run
  // Awake may destroy its own component, so the handle is tested again before OnEnable is
  // considered.
  Handle<Component> h = c.handle();
  if (!c.awoken_) {
    c.awoken_ = true;
    // Counts components that are awake but not started, which lets RunStarts skip its walk when
    // there are none.
    ++awaitingStart;
    Barrier([&] { c.Awake(); });
  }
  if (!h || c.destroying_ || c.pending_destroy_) return;
  if (c.enabled_ && !c.enable_sent_ && c.owner_ != nullptr && c.owner_->activeInHierarchy() &&
      !c.owner_->destroying_) {
    c.enable_sent_ = true;
    Barrier([&] { c.OnEnable(); });
  }
}

// OnDisable is sent only to balance an earlier OnEnable. The flag falls before the callback, so a
// nested call cannot send it twice.
void EngineState::SendDisable(Component& c) {
  if (!c.enable_sent_) return;
  c.enable_sent_ = false;
  Barrier([&] { c.OnDisable(); });
}

void EngineState::FinishCoroutines(Component& c) {
  for (auto& s : c.coroutines_) s->finished = true;
  // The counter covers list entries, including finished ones that RunCoroutines has not pruned
  // yet, so the whole list size is subtracted.
  coroutineStates -= c.coroutines_.size();
  c.coroutines_.clear();
}

// Entries are only marked here; RunInvocations passes over them and erases them at the end of its
// pass. A null method cancels everything the component has queued.
void EngineState::CancelInvocations(const Component& c, const std::string* method) {
  for (auto& inv : invocations) {
    if (inv.target.Identity() == c.cell().get() && (method == nullptr || inv.method == *method)) inv.cancelled = true;
  }
}

void EngineState::Resume(const std::shared_ptr<detail::CoroutineState>& state) {
  // Steps again at once when it waits for a coroutine that has already ended.
  for (bool again = true; again;) {
    again = false;
    if (state->finished || state->running) return;
    // Guards against re-entry: if the step itself leads back to this coroutine, the nested call
    // returns at the check above.
    state->running = true;
    Yield next = Yield::Done();
    const bool ok = Barrier([&] { next = state->routine->Resume(); });
    state->running = false;
    if (state->finished) return;  // stopped (or its component destroyed) during the step
    // A step that threw ends the coroutine just as Done does, so waiters are woken and not left
    // hanging.
    if (!ok) {
      state->finished = true;
      ResumeWaitersOf(state);
      return;
    }
    // RunCoroutines resumes only in a later frame than this one. A wait yielded in Update of frame
    // 7 is thus not picked up by the coroutine phase of frame 7, but in frame 8 at the earliest.
    state->yieldFrame = Time::frameCount();
    state->waiting = next.kind();
    switch (next.kind()) {
      case Yield::Kind::Done:
        state->finished = true;
        ResumeWaitersOf(state);
        break;
      case Yield::Kind::NextFrame:
        break;
      case Yield::Kind::EndOfFrame:
        endOfFrameWaits.push_back(state);
        break;
      case Yield::Kind::Seconds:
        state->resumeAt = Time::timeAsDouble() + static_cast<double>(next.seconds());
        break;
      case Yield::Kind::Nested: {
        // A nested routine is stored as a wait for its child, so the later checks need only one
        // case for both.
        state->waiting = Yield::Kind::Wait;
        // The child's first step runs inside StartCoroutine, before waitFor names the child. If it
        // ends there, ResumeWaitersOf does not find this parent, and the loop has to go round
        // again instead.
        Coroutine child = next.routine() ? state->owner->StartCoroutine(next.routine()) : Coroutine();
        state->waitFor = child.state();
        again = !child.running();
        break;
      }
      case Yield::Kind::Wait:
        state->waitFor = next.waited().state();
        again = !next.waited().running();
        break;
      case Yield::Kind::Until:
        state->operation = next.operation();
        break;
    }
  }
}

void EngineState::ResumeWaitersOf(const std::shared_ptr<detail::CoroutineState>& ended) {
  // A coroutine waiting on the same component resumes as soon as the one it waits for ends;
  // waiters on other components notice at their next check.
  Component* owner = ended->owner;
  if (owner == nullptr || !Live(*owner)) return;
  // A copy, because a resumed waiter may start or stop coroutines and so change the component's
  // list. The shared pointers also keep each state alive during the walk.
  auto states = owner->coroutines_;
  for (auto& s : states) {
    if (s->finished || s->running || s->waiting != Yield::Kind::Wait) continue;
    if (s->waitFor.lock() == ended) Resume(s);
  }
}

// Lists the components of active, non-template objects as raw pointers. The shared buffer saves an
// allocation per walk; a snapshot taken while another is in use falls back to its own list, so the
// outer walk is not overwritten.
EngineState::Snapshot::Snapshot(EngineState& s, bool skipPendingComponents) : s_(s), list_(&own_) {
  if (!s.snapshotBufferInUse) {
    s.snapshotBufferInUse = true;
    list_ = &s.snapshotBuffer;
  }
  list_->clear();
  try {
    for (const auto& o : s.objects) {
      if (o->pendingDestroy() || !o->activeInHierarchy() || o->isTemplate()) continue;
      if (!skipPendingComponents) {
        for (const auto& c : o->components_) list_->push_back(c.get());
        continue;
      }
      for (const auto& c : o->components_) {
        if (!c->pending_destroy_) list_->push_back(c.get());
      }
    }
  } catch (...) {
    // The destructor does not run when the constructor throws, so the shared buffer has to be
    // given back here. The callback depth has not been raised yet at this point.
    if (list_ == &s.snapshotBuffer) s.snapshotBufferInUse = false;
    throw;
  }
  ++s.callbackDepth;
}

// Lowering the depth lets a later CollectGarbage free what was destroyed during the walk. Clearing
// the buffer keeps its capacity for the next snapshot.
EngineState::Snapshot::~Snapshot() {
  --s_.callbackDepth;
  if (list_ == &s_.snapshotBuffer) {
    s_.snapshotBuffer.clear();
    s_.snapshotBufferInUse = false;
  }
}

// Reads the component itself, so its memory must still be held. During a walk the raised callback
// depth sees to that.
bool EngineState::IsGone(const Component& c) { return c.cell()->object.load(std::memory_order_acquire) == nullptr; }

void EngineState::NoLongerAwaitsStart(const Component& c) {
  if (c.awoken_ && !c.started_) --awaitingStart;
}

// The order matters. Within a batch, components are disabled before the first OnDestroy runs,
// children follow the object's own callbacks, and the cells are cleared only after that, so
// handles still work inside the callbacks. The object then moves to the graveyard and is not freed
// here, since code further up the stack may still hold raw pointers to it.
void EngineState::DestroyNow(Object* target) {
  if (auto* so = dynamic_cast<SceneObject*>(target)) {
    if (so->destroying_) return;
    so->destroying_ = true;
    so->pending_destroy_ = true;
    // Components added by a callback during destruction are destroyed too.
    for (bool more = true; more;) {
      // Handles are kept because a callback may destroy a later member of the batch, whose handle
      // then reads null.
      std::vector<Handle<Component>> batch;
      for (const auto& c : so->components_) {
        if (!c->destroying_) batch.push_back(c->handle());
      }
      more = !batch.empty();
      for (auto& h : batch) {
        if (Component* c = h.Get()) {
          NoLongerAwaitsStart(*c);
          c->destroying_ = true;
          c->pending_destroy_ = true;
          SendDisable(*c);
        }
      }
      for (auto& h : batch) {
        // A component that never received Awake gets no OnDestroy either.
        if (Component* c = h.Get(); c != nullptr && c->awoken_) Barrier([&] { c->OnDestroy(); });
      }
    }
    // The children go with it, after its own callbacks (which may still reach them); children
    // attached by those callbacks too.
    for (bool more = true; more;) {
      std::vector<ObjectHandle> kids;
      for (SceneObject* k : so->children_) {
        if (!k->destroying_) kids.push_back(k->handle());
      }
      more = !kids.empty();
      for (auto& h : kids) {
        if (SceneObject* k = h.Get()) DestroyNow(k);
      }
    }
    for (auto& c : so->components_) {
      // Waiters are not resumed here; a coroutine on another component finds these finished at its
      // next check.
      FinishCoroutines(*c);
      CancelInvocations(*c, nullptr);
      c->cell_->object.store(nullptr, std::memory_order_release);
    }
    so->transform_->cell_->object.store(nullptr, std::memory_order_release);
    so->cell_->object.store(nullptr, std::memory_order_release);
    // Left over only by a child whose own destruction is still running further up the stack.
    for (SceneObject* k : so->children_) k->parent_ = nullptr;
    so->children_.clear();
    so->Unlink();
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == so; });
    if (it != objects.end()) {
      graveyard.push_back(std::move(*it));
      objects.erase(it);
    }
    return;
  }
  auto* c = dynamic_cast<Component*>(target);
  // A Transform lives as long as its object, so a request to destroy one alone is ignored. The
  // flag test stops an OnDestroy that destroys its own component again.
  if (c == nullptr || c->destroying_ || dynamic_cast<Transform*>(c) != nullptr) return;
  NoLongerAwaitsStart(*c);
  c->destroying_ = true;
  c->pending_destroy_ = true;
  SendDisable(*c);
  if (c->awoken_) Barrier([&] { c->OnDestroy(); });
  FinishCoroutines(*c);
  CancelInvocations(*c, nullptr);
  c->cell_->object.store(nullptr, std::memory_order_release);
  // When the owner is being destroyed too, the component stays in the owner's list and is freed
  // along with it.
  if (SceneObject* owner = c->owner_; owner != nullptr && !owner->destroying_) {
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
      graveyard.push_back(std::move(*it));
      list.erase(it);
    }
  }
}

void EngineState::CollectGarbage() {
  // Inside a walk nothing is freed; the dead objects wait for a call made when the depth is back
  // to zero, such as the one at the end of Step.
  if (callbackDepth != 0) return;
  // Freeing may run destructors that destroy more; loop until nothing is left.
  while (!graveyard.empty()) {
    std::vector<std::unique_ptr<Object>> dead;
    // Swapping first means that destructors which fill the graveyard again do not touch the vector
    // being cleared.
    dead.swap(graveyard);
    dead.clear();
  }
}

void EngineState::DeliverMessages() {
  // The atomic count spares frames without messages the lock.
  if (messageCount.load(std::memory_order_acquire) == 0) return;
  std::vector<PendingMessage> batch;
  {
    std::lock_guard lock(messagesMutex);
    // Only the swap happens under the lock. A receiver can therefore call SendMessage without a
    // deadlock, and its message is delivered in the next frame.
    batch.swap(messages);
    messageCount.store(0, std::memory_order_release);
  }
  Engine& engine = Engine::Get();
  for (const auto& m : batch) {
    ObjectHandle target = engine.Find(m.object);
    if (!target) {
      Log::Warning("SendMessage: object " + m.object + " not found");
      continue;
    }
    bool received = false;
    for (const auto& h : target->components()) {
      Component* c = h.Get();
      if (c == nullptr || c->pending_destroy_) continue;
      auto it = c->messages_.find(m.method);
      if (it == c->messages_.end()) continue;
      received = true;
      auto fn = it->second;  // a copy: the receiver may redefine its messages
      Barrier([&] { fn(m.text); });
    }
    if (!received) Log::Warning("SendMessage " + m.method + " has no receiver on " + m.object);
  }
}

void EngineState::RunStarts() {
  if (awaitingStart == 0) return;
  // Components added by a Start callback are not in the snapshot and get their own Start in the
  // next frame.
  Snapshot snapshot(*this, false);  // the walk tests Live
  for (Component* c : snapshot.components()) {
    if (!Live(*c) || !c->enabled_ || !c->awoken_ || c->started_) continue;
    // Set before the call, so a Start that throws is not tried again and the component still
    // receives its updates.
    c->started_ = true;
    --awaitingStart;
    Barrier([&] { c->Start(); });
  }
}

void EngineState::RunEach(void (Component::*callback)()) {
  Snapshot snapshot(*this, false);  // the walk tests Live
  for (Component* c : snapshot.components()) {
    // Requiring started_ keeps a component that wakes in mid-frame from being updated before its
    // Start.
    if (!Live(*c) || !c->enabled_ || !c->started_) continue;
    Barrier([&] { (c->*callback)(); });
  }
}

void EngineState::RunFixedUpdates() {
  const double step = Time::fixedDeltaTime();
  // Unused time carries over to the next frame: with a step of 0.02 s and a frame of 0.05 s, two
  // steps run and 0.01 s stays.
  fixedAccumulator += Time::deltaTime();
  int steps = 0;
  while (fixedAccumulator + kTimeEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
    RunEach(&Component::FixedUpdate);
    fixedAccumulator -= step;
    ++steps;
  }
  // Whole steps beyond the cap are dropped so that a slow frame does not burden the next ones.
  // With a step of 0.02 s, a frame of 0.25 s runs 8 steps, and the remaining 0.09 s shrinks to
  // 0.01 s.
  if (fixedAccumulator >= step) fixedAccumulator = std::fmod(fixedAccumulator, step);
  // The tolerance may let a step run slightly early, which leaves a tiny negative rest.
  if (fixedAccumulator < 0) fixedAccumulator = 0;
}

void EngineState::RunCoroutines() {
  if (coroutineStates == 0) return;
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  Snapshot snapshot(*this, false);  // the walk tests Live
  for (Component* c : snapshot.components()) {
    if (!Live(*c) || c->coroutines_.empty()) continue;
    const Handle<Component> h = c->handle();
    // Steps may start new coroutines on this component; they go into its own list and not into
    // this copy, so they are not visited in this pass.
    auto states = c->coroutines_;
    for (auto& s : states) {
      // An earlier step in this loop may have destroyed the component.
      if (!h) break;
      if (s->finished || s->running || frame <= s->yieldFrame) continue;
      bool due = false;
      switch (s->waiting) {
        case Yield::Kind::NextFrame: due = true; break;
        case Yield::Kind::Seconds: due = now + kTimeEpsilon >= s->resumeAt; break;
        case Yield::Kind::Wait: {
          auto w = s->waitFor.lock();
          // A state that is no longer held anywhere counts as ended.
          due = !w || w->finished;
          break;
        }
        case Yield::Kind::Until: due = !s->operation || s->operation->isDone(); break;
        // End-of-frame waits are left to RunEndOfFrame.
        default: break;
      }
      if (due) Resume(s);
    }
    if (Component* still = h.Get()) {
      auto& v = still->coroutines_;
      const auto kept = std::remove_if(v.begin(), v.end(), [](const auto& s) { return s->finished; });
      // The counter must fall by exactly the number of entries removed, or the early return at the
      // top would stop matching the lists.
      coroutineStates -= static_cast<std::size_t>(v.end() - kept);
      v.erase(kept, v.end());
    }
  }
}

void EngineState::RunInvocations() {
  if (invocations.empty()) return;
  const double now = Time::timeAsDouble();
  const std::uint64_t limit = nextInvocationSeq;  // invocations made during this phase wait
  for (auto& inv : invocations) inv.runsThisFrame = 0;
  for (;;) {
    // The earliest due entry is searched anew after each run, because the run moved its own due
    // time and its callback may have added or cancelled entries. This interleaves repeating
    // methods by time instead of running each one's backlog in turn.
    std::size_t best = invocations.size();
    for (std::size_t i = 0; i < invocations.size(); ++i) {
      const Invocation& inv = invocations[i];
      if (inv.cancelled || inv.seq >= limit || inv.due > now + kTimeEpsilon) continue;
      if (inv.runsThisFrame >= kMaxInvokeRunsPerFrame) continue;
      if (best == invocations.size() || inv.due < invocations[best].due ||
          (inv.due == invocations[best].due && inv.seq < invocations[best].seq)) {
        best = i;
      }
    }
    if (best == invocations.size()) break;
    Invocation& inv = invocations[best];
    // Copied out because the callback may queue invocations, and a growing vector would leave the
    // reference dangling.
    Handle<Component> target = inv.target;
    std::string method = inv.method;
    if (inv.repeating) {
      ++inv.runsThisFrame;
      // The next run counts from the due time and not from now, so late frames cause no drift. It
      // is set before the callback, so a throw does not stop the repetition.
      inv.due += inv.rate;
      if (inv.runsThisFrame >= kMaxInvokeRunsPerFrame && inv.due <= now + kTimeEpsilon) {
        // Skip the periods beyond the cap: the next run is the first period after now.
        const double missed = std::floor((now + kTimeEpsilon - inv.due) / inv.rate) + 1.0;
        // Example: after 64 runs at a rate of 1/1024 the due time is 0.0625. With now at 1.0, 960
        // whole periods fit in between, so missed is 961 and the next run is due at 1025/1024, one
        // period after now.
        inv.due += missed * inv.rate;
      }
    } else {
      inv.cancelled = true;
    }
    Component* c = target.Get();
    // Only destruction ends an invocation here; whether the component is enabled or its object
    // active is not tested.
    if (c == nullptr || c->pending_destroy_ || c->owner_ == nullptr || c->owner_->pendingDestroy()) {
      invocations[best].cancelled = true;
      continue;
    }
    auto it = c->methods_.find(method);
    if (it == c->methods_.end()) continue;
    // A copy, since the method may redefine itself while it runs.
    auto fn = it->second;
    Barrier([&] { fn(); });
  }
  invocations.erase(std::remove_if(invocations.begin(), invocations.end(), [](const Invocation& i) { return i.cancelled; }),
                    invocations.end());
}

void EngineState::RunEndOfFrame() {
  if (endOfFrameWaits.empty()) return;
  std::vector<std::weak_ptr<detail::CoroutineState>> batch;
  // Swapped out first, so a coroutine that yields EndOfFrame again during this pass lands in the
  // new list and waits for the next frame.
  batch.swap(endOfFrameWaits);
  for (auto& w : batch) {
    auto s = w.lock();
    if (!s || s->finished || s->waiting != Yield::Kind::EndOfFrame) continue;
    if (s->owner == nullptr || !Live(*s->owner)) continue;
    Resume(s);
  }
}

void EngineState::RunPhase(FramePhase phase) {
  // A copy of the list, so hooks may add or remove hooks while the phase runs. Added ones first
  // run the next time the phase does.
  const auto snapshot = phaseHooks[static_cast<std::size_t>(phase)];
  const bool withInput = phase == FramePhase::Input;
  bool inputApplied = false;
  for (const auto& hook : snapshot) {
    // Queued input is applied between the hooks of negative order and the rest. With orders -1, 0
    // and 5, the first hook can still queue input for this frame and the other two see it applied.
    if (withInput && !inputApplied && hook->order >= 0) {
      Barrier([&] { input.ApplyQueued(); });
      inputApplied = true;
    }
    if (!hook->removed) Barrier([&] { hook->run(); });
  }
  if (withInput && !inputApplied) Barrier([&] { input.ApplyQueued(); });
}

void EngineState::RunDestructions() {
  const double now = Time::timeAsDouble();
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    std::vector<Handle<Object>> batch;
    // Destructions requested by the callbacks of this round go into the emptied list and are taken
    // up by the next round.
    batch.swap(endOfFrameDestroys);
    for (auto it = delayedDestroys.begin(); it != delayedDestroys.end();) {
      if (it->due <= now + kTimeEpsilon) {
        batch.push_back(it->target);
        it = delayedDestroys.erase(it);
      } else {
        ++it;
      }
    }
    if (batch.empty()) return;
    for (auto& h : batch) {
      if (Object* o = h.Get()) DestroyNow(o);
    }
  }
}

// ---------------------------------------------------------------- Engine

void Engine::Reset() {
  // The calling thread becomes the main thread first, since DestroyAllObjects below insists on
  // being called there.
  detail::SetMainThreadToCurrent();
  Engine& e = Get();
  EngineState& s = *e.state_;
  e.DestroyAllObjects();
  // The queues are cleared after the objects are destroyed, because OnDestroy callbacks may still
  // have added to them. Phase hooks are not touched and outlast a reset.
  s.invocations.clear();
  s.endOfFrameDestroys.clear();
  s.delayedDestroys.clear();
  s.endOfFrameWaits.clear();
  s.quitting.clear();
  s.quitSent = false;
  s.fixedAccumulator = 0.0;
  s.awaitingStart = 0;
  s.coroutineStates = 0;
  s.quitRequest.store(0);
  {
    std::lock_guard lock(s.messagesMutex);
    s.messages.clear();
    s.messageCount.store(0);
  }
  s.CollectGarbage();
  Log::ResetForTests();
  detail::ResetTime();
  Application::ResetForTests();
  s.screen.Reset();
  s.input.Reset();
}

Screen& Engine::screen() {
  RequireMainThread("Screen");
  return state_->screen;
}

Input& Engine::input() {
  RequireMainThread("Input");
  return state_->input;
}

PhaseHook Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
  RequireMainThread("AddPhaseHook");
  if (!hook) throw std::invalid_argument("AddPhaseHook needs a function");
  const auto index = static_cast<std::size_t>(phase);
  if (index >= kFramePhaseCount) throw std::invalid_argument("AddPhaseHook: unknown phase");
  auto entry = std::make_shared<PhaseHookEntry>();
  entry->id = state_->nextPhaseHookId++;
  entry->order = order;
  entry->run = std::move(hook);
  auto& list = state_->phaseHooks[index];
  // After every hook of a lower or equal order: equal orders keep the order they were added in.
  auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const auto& e) { return o < e->order; });
  list.insert(at, entry);
  return PhaseHook(entry->id);
}

void Engine::RemovePhaseHook(std::uint64_t id) noexcept {
  for (auto& list : state_->phaseHooks) {
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e->id == id; });
    // A running phase walks its own copy of the list, so the removed flag, and not the erase,
    // keeps the hook from running later in that pass.
    if (it != list.end()) {
      (*it)->removed = true;
      list.erase(it);
      return;
    }
  }
}

PhaseHook& PhaseHook::operator=(PhaseHook&& other) noexcept {
  if (this != &other) {
    Remove();
    id_ = other.id_;
    // The id now has a single owner; a zero id makes Remove do nothing.
    other.id_ = 0;
  }
  return *this;
}

void PhaseHook::Remove() noexcept {
  if (id_ == 0) return;
  Engine::Get().RemovePhaseHook(id_);
  id_ = 0;
}

ObjectHandle Engine::CreateObject(std::string name) {
  RequireMainThread("CreateObject");
  state_->objects.push_back(std::make_unique<SceneObject>(std::move(name)));
  return state_->objects.back()->handle();
}

// The first match in list order wins when names repeat. Inactive objects are found too, while
// templates and objects marked for destruction are passed over.
ObjectHandle Engine::Find(std::string_view name) const {
  RequireMainThread("Find");
  for (const auto& o : state_->objects) {
    if (!o->pendingDestroy() && o->name_ == name && !o->isTemplate()) return o->handle();
  }
  return {};
}

// "A" matches an object at any depth, "/A" only a root, and "A/B" or "/A/B" a child B of a root A.
// An empty path or a lone "/" finds nothing.
ObjectHandle Engine::FindPath(std::string_view path) const {
  RequireMainThread("Find");
  const bool fromRoot = !path.empty() && path.front() == '/';
  if (fromRoot) path.remove_prefix(1);
  if (path.empty()) return {};
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // Every root of that name may hold the rest of the path (names need not be unique).
  for (const auto& o : state_->objects) {
    if (o->name_ != first || o->pendingDestroy() || o->isTemplate()) continue;
    if (o->parent_ != nullptr && (fromRoot || slash != std::string_view::npos)) continue;
    if (slash == std::string_view::npos) return o->handle();
    ObjectHandle at = o->handle();
    std::string_view rest = path.substr(slash + 1);
    while (at && !rest.empty()) {
      const auto next = rest.find('/');
      at = at->FindChild(rest.substr(0, next));
      rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    if (at) return at;
  }
  return {};
}

std::vector<ObjectHandle> Engine::Objects(bool includeHidden) const {
  RequireMainThread("Objects");
  std::vector<ObjectHandle> out;
  for (const auto& o : state_->objects) {
    // Tests destroying_ and not the pending mark, so an object that waits for its end-of-frame
    // destruction is still listed here although Find no longer returns it.
    if (!o->destroying_ && (includeHidden || !o->hidden_) && !o->isTemplate()) out.push_back(o->handle());
  }
  return out;
}

namespace {
// A transform lives and dies with its object; destroying it alone is refused with a log entry.
bool RefuseTransform(const Object* o) {
  if (dynamic_cast<const Transform*>(o) == nullptr) return false;
  Log::Error("Can't destroy Transform component of '" + o->name() +
             "'. If you want to destroy the game object, please call 'Destroy' on the game object instead. "
             "Destroying the transform component is not allowed.");
  return true;
}
}  // namespace

void Engine::Destroy(const Handle<Object>& target, float delay) {
  RequireMainThread("Destroy");
  Object* o = target.Get();
  if (o == nullptr || RefuseTransform(o)) return;
  // A delayed target is not marked and goes on running until it falls due. A zero, negative,
  // infinite or NaN delay means the end of the frame.
  if (std::isfinite(delay) && delay > 0.0f) {
    state_->delayedDestroys.push_back({target, Time::timeAsDouble() + static_cast<double>(delay)});
    return;
  }
  if (auto* so = dynamic_cast<SceneObject*>(o)) {
    // The mark takes effect at once for lookups, messages and invocations, while handles remain
    // valid until RunDestructions.
    so->pending_destroy_ = true;
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    c->pending_destroy_ = true;
  }
  state_->endOfFrameDestroys.push_back(target);
}

void Engine::DestroyImmediate(const Handle<Object>& target) {
  RequireMainThread("DestroyImmediate");
  if (Object* o = target.Get(); o != nullptr && !RefuseTransform(o)) {
    state_->DestroyNow(o);
    // Frees nothing when called from a callback within a walk; the memory then waits for a later
    // collection.
    state_->CollectGarbage();
  }
}

void Engine::LoadScene(const std::filesystem::path& sceneFile) { LoadSceneFile(sceneFile); }

void Engine::LoadScene(const std::string& sceneJson, const std::string& sourceName) { LoadSceneJson(sceneJson, sourceName); }

void Engine::UnloadSceneObjects() {
  RequireMainThread("UnloadSceneObjects");
  std::vector<ObjectHandle> doomed;
  // Whole trees by their root's flag.
  for (const auto& o : state_->objects) {
    if (o->parent_ == nullptr && !o->survive_scene_ && !o->template_) doomed.push_back(o->handle());
  }
  // Callbacks of one root may destroy another in the list, whose handle then reads null.
  for (auto& h : doomed) {
    if (SceneObject* o = h.Get()) state_->DestroyNow(o);
  }
  state_->CollectGarbage();
}

void Engine::DestroyAllObjects() {
  RequireMainThread("DestroyAllObjects");
  // OnDestroy may create new objects, so the list is collected again until it is empty or the
  // rounds run out.
  for (int round = 0; round < kMaxDestroyRounds && !state_->objects.empty(); ++round) {
    std::vector<ObjectHandle> doomed;
    for (const auto& o : state_->objects) doomed.push_back(o->handle());
    for (auto& h : doomed) {
      if (SceneObject* o = h.Get()) state_->DestroyNow(o);
    }
  }
  state_->CollectGarbage();
}

void Engine::Step(float dt) {
  RequireMainThread("Step");
  EngineState& s = *state_;
  if (s.inStep) throw std::logic_error("Step must not be called from inside a frame");
  // An unusable delta gives a frame of zero length, in which the phases still run.
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  s.inStep = true;
  // Done in a destructor so that an exception leaving the frame cannot keep inStep set, which
  // would make every later Step throw.
  struct Leave {
    EngineState& s;
    ~Leave() {
      s.inStep = false;
      s.CollectGarbage();
    }
  } leave{s};
  detail::AdvanceFrame(dt);
  Log::DeliverPending();
  s.DeliverMessages();
  s.RunPhase(FramePhase::Input);
  // Runs ahead of the updates, so an enabled component that is awake by now gets Start and its
  // first Update in the same frame.
  s.RunStarts();
  s.RunFixedUpdates();
  s.RunEach(&Component::Update);
  s.RunCoroutines();
  s.RunInvocations();
  s.RunPhase(FramePhase::AfterUpdate);
  s.RunEach(&Component::LateUpdate);
  s.RunPhase(FramePhase::Canvas);
  s.RunPhase(FramePhase::Gui);
  s.RunEndOfFrame();
  s.RunPhase(FramePhase::EndOfFrame);
  s.RunDestructions();
  if (IsQuitRequested()) ApplicationQuit();
}

RunResult Engine::RunRealTime(const RunOptions& opts) {
  RequireMainThread("RunRealTime");
  // Written as a negated comparison so that NaN is rejected as well.
  if (!(opts.fps > 0.0) || !std::isfinite(opts.fps)) throw std::invalid_argument("fps must be above 0");
  using Clock = std::chrono::steady_clock;
  struct sigaction previous {};
  struct sigaction previousTerm {};
  if (opts.handleSigint) {
    // Forgets a signal left over from an earlier run, which would otherwise stop this one before
    // its first frame.
    gInterrupted.store(0);
    struct sigaction sa {};
    sa.sa_handler = OnSigint;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &previous);
    // A polite stop (kill, timeout, a service manager) ends the run as cleanly as Ctrl-C.
    sigaction(SIGTERM, &sa, &previousTerm);
  }
  struct SteadyRealClock {
    SteadyRealClock() { detail::UseSteadyRealClock(true); }
    ~SteadyRealClock() { detail::UseSteadyRealClock(false); }
  } steadyRealClock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / opts.fps));
  const auto start = Clock::now();
  auto last = start;
  auto next = start;
  RunResult result{RunResult::Reason::Quit, 0, 0, 0};
  for (bool first = true;; first = false) {
    // The stop conditions are tested before each frame, so a frame limit of 0 runs none. When
    // several hold at once, the first one tested gives the reason.
    if (opts.handleSigint && gInterrupted.load() != 0) {
      result.reason = RunResult::Reason::Interrupted;
      result.signal = gInterrupted.load();
      break;
    }
    if (IsQuitRequested()) {
      result.reason = RunResult::Reason::Quit;
      break;
    }
    if (opts.maxFrames && result.frames >= *opts.maxFrames) {
      result.reason = RunResult::Reason::FrameLimit;
      break;
    }
    const auto now = Clock::now();
    if (opts.maxSeconds && std::chrono::duration<double>(now - start).count() >= *opts.maxSeconds) {
      result.reason = RunResult::Reason::TimeLimit;
      break;
    }
    // The first frame has no predecessor to measure from and takes the nominal period, 0.02 s at
    // 50 fps. After a stall of 2 s the frame still advances by only a third of a second.
    float dt = first ? static_cast<float>(1.0 / opts.fps) : std::chrono::duration<float>(now - last).count();
    last = now;
    Step(std::min(dt, kMaxFrameDelta));
    ++result.frames;
    next += period;
    const auto after = Clock::now();
    // A late frame restarts the schedule from now, so there is no burst of frames to catch up.
    // With a period of 20 ms, a first frame that takes 50 ms moves the next one to 50 ms.
    if (next < after) next = after;
    std::this_thread::sleep_until(next);
  }
  if (opts.handleSigint) {
    sigaction(SIGINT, &previous, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
  }
  // Also announces the end when a limit or a signal stopped the loop. If Step has already sent it,
  // quitSent makes this call do nothing.
  ApplicationQuit();
  result.quitCode = QuitCode();
  return result;
}

void Engine::Quit(int code) {
  std::uint64_t expected = 0;
  // Bit 32 marks that a request exists, which tells Quit(0) from no request at all. The code fills
  // the low 32 bits, so -1 is stored as 0x1ffffffff and QuitCode turns it back into -1.
  const std::uint64_t request = (std::uint64_t{1} << 32) | static_cast<std::uint32_t>(code);
  // The exchange succeeds only while no request is stored, so the first exit code wins.
  state_->quitRequest.compare_exchange_strong(expected, request);
}

bool Engine::IsQuitRequested() const { return state_->quitRequest.load() != 0; }

int Engine::QuitCode() const { return static_cast<int>(static_cast<std::uint32_t>(state_->quitRequest.load() & 0xffffffffu)); }

void Engine::ApplicationQuit() {
  RequireMainThread("ApplicationQuit");
  EngineState& s = *state_;
  if (s.quitSent) return;
  s.quitSent = true;
  std::vector<Handle<Component>> all;
  for (const auto& o : s.objects) {
    for (const auto& c : o->components_) {
      // Neither the enabled nor the active state matters here; having received Awake is enough.
      if (c->awoken_ && !c->destroying_) all.push_back(c->handle());
    }
  }
  for (auto& h : all) {
    if (Component* c = h.Get()) s.Barrier([&] { c->OnApplicationQuit(); });
  }
  // A copy, so handlers may add or remove entries; one removed during this pass still runs in it.
  auto handlers = s.quitting;
  for (auto& entry : handlers) s.Barrier([&] { entry.second(); });
  s.CollectGarbage();
}

QuittingId Engine::AddQuitting(std::function<void()> handler) {
  RequireMainThread("AddQuitting");
  QuittingId id = state_->nextQuittingId++;
  state_->quitting.emplace_back(id, std::move(handler));
  return id;
}

void Engine::RemoveQuitting(QuittingId id) {
  RequireMainThread("RemoveQuitting");
  auto& v = state_->quitting;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id; }), v.end());
}

void Engine::ApplicationPause(bool paused) {
  RequireMainThread("ApplicationPause");
  EngineState::Snapshot snapshot(*state_, true);
  for (Component* c : snapshot.components()) {
    // The snapshot left out components already marked for destruction; this check catches those an
    // earlier callback has destroyed since.
    if (!EngineState::IsGone(*c) && c->awoken_) state_->Barrier([&] { c->OnApplicationPause(paused); });
  }
}

void Engine::ApplicationFocus(bool focused) {
  RequireMainThread("ApplicationFocus");
  EngineState::Snapshot snapshot(*state_, true);
  for (Component* c : snapshot.components()) {
    if (!EngineState::IsGone(*c) && c->awoken_) state_->Barrier([&] { c->OnApplicationFocus(focused); });
  }
}

void Engine::SendMessage(std::string objectName, std::string methodName, std::string text) {
  EngineState& s = *state_;
  std::lock_guard lock(s.messagesMutex);
  s.messages.push_back({std::move(objectName), std::move(methodName), std::move(text)});
  // Updated under the same lock as the queue, so the count matches the queue whenever the lock is
  // free. Delivery waits for the start of the next Step.
  s.messageCount.store(s.messages.size(), std::memory_order_release);
}

}  // namespace qz::engine
