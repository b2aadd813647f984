// The tween shortcuts of LuaExtension (lua_extension.h): tween state, kill and settings on any
// tween (tweener, sequence, path tweener), the look-ahead of a path tweener, kill-all-tweens of a
// component and the fade of an interface graphic.
//
// An absent tween is harmless everywhere: the queries give false, the kills do nothing
// (LETryKillTweener says false), and the chainable settings give it back (nil to scripts).
// Main thread only, like the tween runtime.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween/dotween.h"
#include "engine/ui/graphic.h"

namespace LuaUsage {

using TweenRef = std::shared_ptr<DG::Tweening::Tween>;

bool LEIsActive(const TweenRef& tw);
bool LEIsBackwards(const TweenRef& tw);
bool LEIsComplete(const TweenRef& tw);
// Pauses the tween, then kills it without completing it (OnKill only).
void LEKillTweener(const TweenRef& tw);
// False for an absent or no longer alive tween; otherwise kills it without completing it: true.
bool LETryKillTweener(const TweenRef& tw);

// Chainable: each gives back its tween. Errors are the runtime's (a negative delay, an unknown
// ease, loops below -1: std::invalid_argument).
TweenRef LEDelay(const TweenRef& tw, float delay);
TweenRef LEOnComplete(const TweenRef& tw, DG::Tweening::Tween::Callback call);
TweenRef LESetEase(const TweenRef& tw, DG::Tweening::Ease ease);
TweenRef LESetLoops(const TweenRef& tw, int loops, DG::Tweening::LoopType loopType);
// The target looks ahead along the path by `type` (a fraction of the path) with world up.
std::shared_ptr<DG::Tweening::PathTweener> LESetLookAt(const std::shared_ptr<DG::Tweening::PathTweener>& tw, int type);

// Kills every tween of the component, completing each first when isComplete; the count killed
// (0 for an absent or destroyed component).
int LEDoKill(const qz::engine::Handle<qz::engine::Component>& t, bool isComplete);
// The runtime's fade of the graphic's alpha to `t1` over `t2` seconds (the default ease).
std::shared_ptr<DG::Tweening::Tweener> LEDoFade(qz::engine::Graphic& t, float t1, float t2);

}  // namespace LuaUsage
