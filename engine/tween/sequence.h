// Sequence: a timeline of tweens, intervals and callbacks played as one tween (DOTween.Sequence()).
//
// Building: Append places a tween at the end of the timeline, Join at the start of the item added
// last (so both play together), Insert at a given time; AppendInterval adds empty time at the end,
// PrependInterval at the start (moving everything later); AppendCallback / InsertCallback put a
// call at the end / at a time. A tween takes delay + duration x loops of the timeline (endless
// loops play once) and belongs to the sequence from then on (see tween.h "Nested"). Adding is
// allowed until the sequence starts (its first advance after its delay); later adds, adding a
// tween that has played, is killed or already belongs to a sequence, the sequence itself, or a
// negative time raise std::logic_error / std::invalid_argument.
//
// Playing: the sequence is a Tween whose duration is the timeline's length; delay, loops
// (Restart and Yoyo; Incremental plays like Restart), ease (Linear unless set: it bends the time
// of the whole timeline), time scale, callbacks and control are those of every tween. Each frame
// the playhead moves to its new time: every item whose part of the timeline changed is rendered,
// in time order (reverse order when the playhead goes back), so a later item wins a value that
// two items change. A tween starts up (reads its start value) when the playhead first reaches it.
// A callback runs when the playhead arrives at or passes its time, either way (not again at the
// point it leaves from); a nested tween's OnStepComplete / OnComplete run as the playhead passes
// its loop ends going forward. A new loop of a Restart sequence first plays to the end, then puts
// every item back to its start without callbacks. Restart puts them back without callbacks too.
// Complete plays to the end with the callbacks it passes. Killing the sequence kills its tweens
// (their OnKill, then the sequence's). A nested tween whose target is destroyed is skipped.
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace DG::Tweening {

class Sequence : public Tween {
 public:
  Sequence();

  // Each returns nothing; scripts chain through the bindings.
  void Append(const std::shared_ptr<Tween>& tween);
  void Join(const std::shared_ptr<Tween>& tween);
  void Insert(float atPosition, const std::shared_ptr<Tween>& tween);
  void AppendInterval(float interval);
  void PrependInterval(float interval);
  void AppendCallback(Callback callback);
  void InsertCallback(float atPosition, Callback callback);

  // The number of tweens and callbacks on the timeline.
  int ItemCount() const { return static_cast<int>(items_.size()); }

 protected:
  void Startup() override;
  void Apply(bool silent) override;
  void Killed() override;

 private:
  struct Item {
    float at = 0.0f;
    float span = 0.0f;
    std::shared_ptr<Tween> tween;  // or a callback
    Callback callback;
    float local = -1.0f;  // the time last rendered into the tween (-1: never)
  };

  void CheckOpen(const char* what) const;
  void Place(Item item);
  void AddTween(float at, const std::shared_ptr<Tween>& tween);
  // Moves the playhead to u (seconds of the timeline), rendering and calling what it passes.
  void MoveTo(float u, bool silent);
  // Renders every item at u without callbacks; the playhead is then before u (a callback at u
  // runs on the next forward move).
  void Jump(float u);

  std::vector<Item> items_;  // by `at`; equal times in the order added
  float last_at_ = 0.0f;     // where the item added last starts (Join)
  float playhead_ = -1.0f;   // timeline time last rendered (-1: before the start)
  int rendered_loop_ = 0;
  unsigned generation_ = 0;  // counts renders: a callback that re-renders ends the older one
};

}  // namespace DG::Tweening
