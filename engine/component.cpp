/*
 * Carries out what a component does on request: switching on and off, running methods by name,
 * timed invocations and coroutines. The named methods and coroutine states belong to the
 * component, while the invocation queue and the count of coroutine states are shared in
 * EngineState. Stopping a coroutine only sets a flag on its state.
 */
#include "engine/component.h"

#include <cmath>

#include "engine/engine_state.h"
#include "engine/log.h"
#include "engine/time.h"

namespace qz::engine {

// A state can be shared beyond this component, so it is marked finished before the owner goes. The
// stop methods leave states in the list, so its size is what the shared count must lose.
Component::~Component() {
  for (auto& s : coroutines_) s->finished = true;
  GetEngineState().coroutineStates -= coroutines_.size();
}

ObjectHandle Component::gameObject() const {
  if (owner_ == nullptr || !handle()) return {};
  return owner_->handle();
}

std::string Component::name() const { return owner_ != nullptr ? owner_->name() : std::string(); }

// The flag changes before any callback, so OnEnable and OnDisable see the new value. Before Awake,
// or when enabling under an inactive object, only the flag is stored.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_ == nullptr || !awoken_ || destroying_) return;
  EngineState& s = GetEngineState();
  if (enabled) {
    if (owner_->activeInHierarchy() && !owner_->destroying_) s.WakeAndEnable(*this);
  } else {
    s.SendDisable(*this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ != nullptr && owner_->activeInHierarchy(); }

void Component::DefineMethod(std::string name, std::function<void()> method) { methods_[std::move(name)] = std::move(method); }

void Component::DefineMessage(std::string name, std::function<void(const std::string&)> method) {
  messages_[std::move(name)] = std::move(method);
}

bool Component::HasMethod(std::string_view name) const { return methods_.find(name) != methods_.end(); }
bool Component::HasMessage(std::string_view name) const { return messages_.find(name) != messages_.end(); }

bool Component::CallMethod(std::string_view name) {
  auto it = methods_.find(name);
  if (it == methods_.end()) return false;
  // Runs a copy, so the method may redefine its own name without replacing the function being
  // executed.
  auto fn = it->second;
  fn();
  return true;
}

bool Component::CallMessage(std::string_view name, const std::string& text) {
  auto it = messages_.find(name);
  if (it == messages_.end()) return false;
  auto fn = it->second;
  fn(text);
  return true;
}

void Component::Invoke(std::string name, float delay) { InvokeRepeating(std::move(name), delay, 0.0f); }

void Component::InvokeRepeating(std::string name, float delay, float rate) {
  RequireMainThread("Invoke");
  // The name is checked when scheduling, and an unknown one is logged rather than thrown.
  if (!HasMethod(name)) {
    Log::Error("Trying to Invoke method: " + className() + "." + name + " couldn't be called.");
    return;
  }
  if (destroying_ || pending_destroy_) return;
  EngineState& s = GetEngineState();
  Invocation inv;
  inv.target = handle();
  inv.method = std::move(name);
  // At time 12, a delay of 1.5 is due at 13.5, while a zero, negative or non-finite delay is due
  // at 12.
  inv.due = Time::timeAsDouble() + (std::isfinite(delay) && delay > 0.0f ? static_cast<double>(delay) : 0.0);
  inv.repeating = std::isfinite(rate) && rate > 0.0f;
  inv.rate = inv.repeating ? static_cast<double>(rate) : 0.0;
  // Keeps the order of scheduling on record even between equal due times.
  inv.seq = s.nextInvocationSeq++;
  s.invocations.push_back(std::move(inv));
}

void Component::CancelInvoke() { GetEngineState().CancelInvocations(*this, nullptr); }

void Component::CancelInvoke(std::string_view name) {
  const std::string n(name);
  GetEngineState().CancelInvocations(*this, &n);
}

bool Component::IsInvoking() const {
  for (const auto& inv : GetEngineState().invocations) {
    // Cancelled entries may still be in the queue, so they must be skipped.
    if (!inv.cancelled && inv.target.Identity() == cell().get()) return true;
  }
  return false;
}

bool Component::IsInvoking(std::string_view name) const {
  for (const auto& inv : GetEngineState().invocations) {
    if (!inv.cancelled && inv.target.Identity() == cell().get() && inv.method == name) return true;
  }
  return false;
}

Coroutine Component::StartCoroutine(std::shared_ptr<Routine> routine) {
  RequireMainThread("StartCoroutine");
  if (!routine || destroying_ || pending_destroy_) return {};
  if (owner_ == nullptr || !owner_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  auto state = std::make_shared<detail::CoroutineState>();
  state->owner = this;
  state->routine = std::move(routine);
  // Listed and counted before the first resume, so code run by it can already stop this coroutine.
  coroutines_.push_back(state);
  ++GetEngineState().coroutineStates;
  GetEngineState().Resume(state);
  return Coroutine(state);
}

void Component::StopCoroutine(const Coroutine& coroutine) {
  auto s = coroutine.state().lock();
  // A handle whose state is gone, or that belongs to another component, is ignored.
  if (!s || s->owner != this) return;
  s->finished = true;
}

void Component::StopCoroutine(const Routine* routine) {
  if (routine == nullptr) return;
  for (auto& s : coroutines_) {
    if (s->routine.get() == routine) s->finished = true;
  }
}

void Component::StopAllCoroutines() {
  for (auto& s : coroutines_) s->finished = true;
}

}  // namespace qz::engine
