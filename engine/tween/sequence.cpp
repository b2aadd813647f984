/*
 * Plays tweens and callbacks placed on one timeline. The building methods keep items_ sorted by
 * start time and track the total duration; they are refused once the sequence has started or is
 * nested. While playing, Apply turns eased progress into a timeline position, and MoveTo carries
 * the playhead there, firing the callbacks it passes and setting each nested tween to its local
 * time. Jump repositions without firing the sequence's callbacks, for restarts and loop changes. A
 * callback may re-enter the sequence, so generation_ marks each Apply and lets an overtaken one
 * stop.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace DG::Tweening {

namespace {

void CheckTime(float seconds, const char* what) {
  // NaN compares false with everything, so the finiteness test is what rejects it.
  if (!std::isfinite(seconds) || seconds < 0.0f) throw std::invalid_argument(std::string(what) + " must be 0 or more");
}

}  // namespace

// A sequence's own ease bends the whole timeline, so linear leaves every nested ease as it is.
Sequence::Sequence() : Tween(0.0f, Ease::Linear) {}

void Sequence::CheckOpen(const char* what) const {
  if (started_) throw std::logic_error(std::string(what) + ": the sequence has already started");
  if (IsNested()) throw std::logic_error(std::string(what) + ": the sequence is inside another sequence");
}

void Sequence::Place(Item item) {
  // upper_bound puts an item behind those with the same time, so items at equal times keep the
  // order they were added in.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                             [](float t, const Item& i) { return t < i.at; });
  items_.insert(at, std::move(item));
}

void Sequence::AddTween(float at, const std::shared_ptr<Tween>& tween) {
  if (!tween) throw std::invalid_argument("no tween to add to the sequence");
  if (tween.get() == this) throw std::logic_error("a sequence cannot contain itself");
  // Nesting comes before any change to the sequence, so a tween that refuses by throwing leaves
  // the timeline as it was.
  tween->Nest();
  Item item;
  item.at = at;
  item.span = tween->NestedSpan();
  item.tween = tween;
  // The duration only grows here: a 1 s tween inserted at 0 into a 5 s timeline leaves it at 5.
  duration_ = std::max(duration_, at + item.span);
  last_at_ = at;
  Place(std::move(item));
}

void Sequence::Append(const std::shared_ptr<Tween>& tween) {
  if (!IsActive()) return;
  CheckOpen("Append");
  AddTween(duration_, tween);
}

void Sequence::Join(const std::shared_ptr<Tween>& tween) {
  if (!IsActive()) return;
  CheckOpen("Join");
  // Joins the start of the tween added last, not its end. Callbacks leave last_at_ alone, so a
  // Join after AppendCallback still lines up with that tween.
  AddTween(last_at_, tween);
}

void Sequence::Insert(float atPosition, const std::shared_ptr<Tween>& tween) {
  if (!IsActive()) return;
  CheckOpen("Insert");
  CheckTime(atPosition, "Insert position");
  AddTween(atPosition, tween);
}

void Sequence::AppendInterval(float interval) {
  if (!IsActive()) return;
  CheckOpen("AppendInterval");
  CheckTime(interval, "interval");
  duration_ += interval;
}

void Sequence::PrependInterval(float interval) {
  if (!IsActive()) return;
  CheckOpen("PrependInterval");
  CheckTime(interval, "interval");
  // Every item moves by the same amount, so the sorted order holds without placing them again.
  for (Item& i : items_) i.at += interval;
  last_at_ += interval;
  duration_ += interval;
}

void Sequence::AppendCallback(Callback callback) {
  if (!IsActive()) return;
  CheckOpen("AppendCallback");
  Item item;
  item.at = duration_;
  item.callback = std::move(callback);
  Place(std::move(item));
}

void Sequence::InsertCallback(float atPosition, Callback callback) {
  if (!IsActive()) return;
  CheckOpen("InsertCallback");
  CheckTime(atPosition, "InsertCallback position");
  Item item;
  item.at = atPosition;
  item.callback = std::move(callback);
  duration_ = std::max(duration_, atPosition);
  Place(std::move(item));
}

void Sequence::Startup() {
  // Starting below 0 makes an item at time 0 count as passed on the first forward move.
  playhead_ = -1.0f;
  rendered_loop_ = 0;
}

// Walks the items backwards when rewinding, so that where tweens share a target the earlier one is
// applied last and its state remains.
void Sequence::Jump(float u) {
  const bool back = u < playhead_;
  const std::size_t n = items_.size();
  for (std::size_t k = 0; k < n && IsActive(); ++k) {
    Item& item = items_[back ? n - 1 - k : k];
    if (!item.tween) continue;
    // Local time is -1 before the item begins and stops at its span. For an item at 2 with span 3,
    // u = 1 gives -1, u = 4 gives 2 and u = 9 gives 3.
    const float l = u < item.at ? -1.0f : std::min(u - item.at, item.span);
    if (l == item.local) continue;
    item.local = l;
    item.tween->GotoNested(l, true);
  }
  playhead_ = u;
}

void Sequence::MoveTo(float u, bool silent) {
  const float prev = playhead_;
  if (u == prev) return;
  const bool forward = u > prev;
  playhead_ = u;
  const unsigned generation = generation_;
  auto self = shared_from_this();  // callbacks may drop the last other reference
  const std::size_t n = items_.size();
  for (std::size_t k = 0; k < n; ++k) {
    // By index and checked after each call: a callback may kill, restart or complete the sequence.
    if (!IsActive() || generation != generation_) return;
    Item& item = items_[forward ? k : n - 1 - k];
    if (!item.tween) {
      // The range leaves out prev and includes u, so a callback at 2 fires on the move from 1 to 2
      // and not again on the move from 2 to 3.
      const bool passed = forward ? (prev < item.at && item.at <= u) : (u <= item.at && item.at < prev);
      if (passed && !silent) Fire(item.callback);
      continue;
    }
    const float l = u < item.at ? -1.0f : std::min(u - item.at, item.span);
    if (l == item.local) continue;
    item.local = l;
    item.tween->GotoNested(l, silent);
  }
}

void Sequence::Apply(bool silent) {
  const float u = std::clamp(EasedProgress() * duration_, 0.0f, duration_);
  // A nested Apply, started from a callback, raises the number again; the outer one then sees a
  // mismatch and returns instead of overwriting the newer position.
  const unsigned generation = ++generation_;
  if (silent) {
    // Restart: every item back where the timeline puts it, and callbacks at 0 run again.
    Jump(u);
    // Puts the playhead before the start, so the next forward move passes the callbacks at 0.
    if (u == 0.0f) playhead_ = -1.0f;
    rendered_loop_ = loop_;
    return;
  }
  // Yoyo is excluded because its loops turn round at the ends, leaving no gap to jump. Otherwise,
  // in a 2 s timeline going from 1.5 to 0.5 of the next loop, MoveTo(2) fires what is left,
  // Jump(0) rewinds silently, and the last MoveTo plays 0 to 0.5.
  if (loop_ != rendered_loop_ && loop_type_ != LoopType::Yoyo) {
    if (loop_ > rendered_loop_) {
      MoveTo(duration_, false);  // finish the loop that ended
      if (!IsActive() || generation != generation_) return;
      Jump(0.0f);
      playhead_ = -1.0f;
    } else {
      // Going back a loop is the mirror image: play down to 0, then place everything at the end
      // and continue backwards from there.
      MoveTo(0.0f, false);  // back through the start into the end of the loop before
      if (!IsActive() || generation != generation_) return;
      Jump(duration_);
    }
  }
  rendered_loop_ = loop_;
  MoveTo(u, false);
}

void Sequence::Killed() {
  // Copies: a kill callback may touch the sequence.
  std::vector<Item> items = std::move(items_);
  // A moved-from vector is only guaranteed to be valid, so clear makes it certainly empty before
  // any kill callback can look at it.
  items_.clear();
  for (Item& i : items) {
    // Nested tweens end with the sequence that plays them; callback items have nothing to kill.
    if (i.tween) i.tween->KillNested();
  }
}

}  // namespace DG::Tweening
