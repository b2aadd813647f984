// Script-facing skeletal animation runtime.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "binding/delegate.h"
#include "binding/registry.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_classes.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/graphic.h"

namespace Spine::Unity {

namespace {

using EntryRef = std::shared_ptr<TrackEntry>;
using EventRef = std::shared_ptr<Spine::Event>;

// entry:Complete("+", fn) / entry:Complete("-", fn), as scripts reach an event of the runtime.
template <class Ev, class... A>
auto EventMember(Ev& (TrackEntry::*event)()) {
  using Fn = qz::lua::Delegate<void(A...)>;
  // The returned function captures only the accessor and looks the event up on the entry it is
  // called with, so one function serves every entry.
  return [event](TrackEntry& e, const std::string& op, Fn fn) {
    // Checked before the operation, so a missing function is reported first even when op is wrong
    // too.
    if (!fn) throw std::invalid_argument("the listener must be a function");
    Ev& ev = (e.*event)();
    if (op == "+") {
      ev.AddListener(std::move(fn));
    } else if (op == "-") {
      // Listeners are stored type-erased and can't be compared directly. The predicate therefore
      // asks each one for the script delegate inside it and compares that with fn.
      ev.RemoveListenerIf([&fn](const typename Ev::Listener& l) {
        const auto* held = l.template target<Fn>();
        // target gives null when the listener holds some other type, such as one added from C++;
        // that listener stays.
        return held != nullptr && *held == fn;
      });
    } else {
      // Anything but the two exact strings ends here, so "+=" is an error and not taken for "+".
      throw std::invalid_argument("event operation must be \"+\" or \"-\", not \"" + op + "\"");
    }
  };
}

// For the events whose listeners get the entry alone; Event also passes the keyed event and uses
// EventMember directly.
auto EntryEvent(TrackEntryEvent& (TrackEntry::*event)()) { return EventMember<TrackEntryEvent, EntryRef>(event); }

}  // namespace

void RegisterSkeletonLua(qz::lua::Registry& r) {
  // Makes the component classes known before their script bindings. Start-up code may have done
  // this already, since a repeated call changes nothing.
  RegisterSkeletonClasses();
  auto spine = r.Namespace("Spine");
  spine.Class<Animation>("Animation")
      .Property("Name", [](const Animation& a) { return a.Name; })
      .Property("Duration", [](const Animation& a) { return a.Duration; });

  spine.Class<EventData>("EventData")
      .Property("Name", [](const EventData& d) { return d.Name; })
      .Property("Int", [](const EventData& d) { return d.Int; })
      .Property("Float", [](const EventData& d) { return d.Float; })
      .Property("String", [](const EventData& d) { return d.String; });
  // Int, Float and String are read from the event itself, not from its Data. ToString goes through
  // Data, so an event needs one to have a name.
  spine.Class<Spine::Event>("Event")
      .Property("Data", [](const Spine::Event& e) { return e.Data; })
      .Property("Time", [](const Spine::Event& e) { return e.Time; })
      .Property("Int", [](const Spine::Event& e) { return e.Int; })
      .Property("Float", [](const Spine::Event& e) { return e.Float; })
      .Property("String", [](const Spine::Event& e) { return e.String; })
      .Method("ToString", [](const Spine::Event& e) { return e.Data->Name; });

  using E = TrackEntry;
  // Properties given a single accessor have no setter here. The setters for Delay, TrackTime and
  // TimeScale throw on bad numbers: a TrackTime of -1 is refused, while a Delay of -1 passes
  // because it only has to be finite.
  spine.Class<E>("TrackEntry")
      .Property("Animation", [](const E& e) { return e.animation(); })
      .Property("TrackIndex", &E::trackIndex)
      .Property("Loop", &E::loop, &E::SetLoop)
      .Property("Delay", &E::delay, &E::SetDelay)
      .Property("TrackTime", &E::trackTime, &E::SetTrackTime)
      .Property("TimeScale", &E::timeScale, &E::SetTimeScale)
      .Property("Next", [](const E& e) { return e.next(); })
      .Property("IsComplete", &E::isComplete)
      .Method("Start", EntryEvent(&E::Start))
      .Method("Interrupt", EntryEvent(&E::Interrupt))
      .Method("End", EntryEvent(&E::End))
      .Method("Complete", EntryEvent(&E::Complete))
      .Method("Event", EventMember<TrackEntryEventEvent, EntryRef, EventRef>(&E::Event));

  using S = AnimationState;
  // Update and TimeScale here act on the state directly. A script that calls Update on the state
  // passes by the component's freeze and timeScale, which are applied only in the component's own
  // update.
  spine.Class<S>("AnimationState")
      .Method("SetAnimation", &S::SetAnimation)
      .Method("AddAnimation", &S::AddAnimation)
      .Method("ClearTracks", &S::ClearTracks)
      .Method("ClearTrack", &S::ClearTrack)
      .Method("GetCurrent", &S::GetCurrent)
      .Method("Update", &S::Update)
      .Property("TimeScale", &S::timeScale, &S::SetTimeScale);

  using G = SkeletonGraphic;
  using Data = std::shared_ptr<qz::engine::SkeletonData>;
  // The data setter takes an optional so that nil clears the asset; the present state stays until
  // the next Initialize. Initialize without an argument means overwrite = false. Update is
  // overloaded, and the lambda picks the version that takes a time step, which still obeys freeze.
  r.Class<G, qz::engine::MaskableGraphic>("SkeletonGraphic")
      .Property("skeletonDataAsset", [](const G& g) { return g.skeletonDataAsset(); },
                [](G& g, std::optional<Data> d) { g.SetSkeletonDataAsset(d.value_or(nullptr)); })
      .Property("AnimationState", [](const G& g) { return g.animationState(); })
      .Property("freeze", &G::freeze, &G::SetFreeze)
      .Property("timeScale", &G::timeScale, &G::SetTimeScale)
      .Method("Initialize", [](G& g, std::optional<bool> overwrite) { g.Initialize(overwrite.value_or(false)); })
      .Method("Update", [](G& g, float dt) { g.Update(dt); })
      .Method("IsValid", &G::IsValid);
  // Gives the class its second name. It is the same type, so both names must yield the same class
  // in scripts, and members are added only once, above.
  r.Namespace("Spine.Unity").Class<G>("SkeletonGraphic");

  using A = SkeletonAnimation;
  // Bound like the graphic but without freeze, on Component as its base. AnimationState and state
  // return the same object, so a script may use either name.
  r.Class<A, qz::engine::Component>("SkeletonAnimation")
      .Property("skeletonDataAsset", [](const A& a) { return a.skeletonDataAsset(); },
                [](A& a, std::optional<Data> d) { a.SetSkeletonDataAsset(d.value_or(nullptr)); })
      .Property("AnimationState", [](const A& a) { return a.animationState(); })
      .Property("state", [](const A& a) { return a.animationState(); })
      .Property("timeScale", &A::timeScale, &A::SetTimeScale)
      .Method("Initialize", [](A& a, std::optional<bool> overwrite) { a.Initialize(overwrite.value_or(false)); })
      .Method("Update", [](A& a, float dt) { a.Update(dt); })
      .Method("IsValid", &A::IsValid);
  r.Namespace("Spine.Unity").Class<A>("SkeletonAnimation");
}

}  // namespace Spine::Unity
