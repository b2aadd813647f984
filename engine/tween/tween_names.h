// The names scripts and scene files give the tween runtime's enums (DG.Tweening.Ease.OutQuad,
// "loopType": "Yoyo"). One table per enum, shared by the Lua binding and the scene-file registry.
#pragma once

#include <span>
#include <utility>

#include "engine/tween/ease.h"
#include "engine/tween/path_tweener.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweener.h"

namespace DG::Tweening {

template <class E>
using EnumNames = std::span<const std::pair<const char*, E>>;

EnumNames<Ease> EaseNames();
EnumNames<LoopType> LoopTypeNames();
EnumNames<RotateMode> RotateModeNames();
EnumNames<PathType> PathTypeNames();

// Makes the enums above known to scene files. Safe to call more than once.
void RegisterTweenClasses();

}  // namespace DG::Tweening
