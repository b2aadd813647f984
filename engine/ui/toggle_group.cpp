/*
 * Keeps a list of handles to toggles and switches the others off when one goes on. Toggle::Set and
 * NotifyToggleOn call into each other: a toggle stores its new value first, then the group turns
 * the rest off through the same setters. Loops that switch members run over the vector toggles()
 * returns, so a listener that registers or unregisters a toggle does not disturb the iteration.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene_object.h"
#include "engine/ui/toggle.h"

namespace qz::engine {

namespace {
bool Is(const Handle<Toggle>& h, const Toggle& t) { return h && h.Get() == &t; }
}  // namespace

void ToggleGroup::RegisterToggle(Toggle& t) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Handle<Toggle>& h) { return Is(h, t); })) {
    toggles_.push_back(Handle<Toggle>::From(&t));
  }
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
  // Handles that test false are swept out here as well, not only the one for t.
  std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || Is(h, t); });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const Handle<Toggle>& h : toggles_) {
    if (h) out.push_back(h.Get());
  }
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& t, bool sendCallback) {
  const std::vector<Toggle*> members = toggles();
  if (std::find(members.begin(), members.end(), &t) == members.end()) {
    const std::string name = t.gameObject() ? t.gameObject()->name() : std::string("?");
    const std::string group = gameObject() ? gameObject()->name() : std::string("?");
    throw std::invalid_argument("Toggle " + name + " is not part of ToggleGroup " + group);
  }
  for (Toggle* other : members) {
    // t should already be on: a member's switch-off is refused by its own active group when
    // AnyTogglesOn finds nobody on.
    if (other == &t) continue;
    if (sendCallback) {
      other->SetIsOn(false);
    } else {
      other->SetIsOnWithoutNotify(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  const std::vector<Toggle*> members = toggles();
  return std::any_of(members.begin(), members.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles()) {
    if (t->isOn()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool keep = allow_switch_off_;
  allow_switch_off_ = true;  // so that the last one may go off too
  for (Toggle* t : toggles()) {
    if (sendCallback) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allow_switch_off_ = keep;
}

void ToggleGroup::EnsureValidState() {
  if (allow_switch_off_) return;
  const std::vector<Toggle*> members = toggles();
  if (members.empty()) return;
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.empty()) {
    members.front()->SetIsOn(true);
  } else if (on.size() > 1) {
    // The list follows registration order, so its front is the earliest registered. That one is on
    // already and hears no callback, while those switched off do.
    NotifyToggleOn(*on.front());
  }
}

}  // namespace qz::engine
