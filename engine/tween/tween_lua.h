// Script-facing tween runtime: DG.Tweening.DOTween (with Sequence()), Tween, Tweener,
// PathTweener, Sequence, Ease, LoopType, RotateMode, PathType, and the shortcuts on Transform
// (DOLocalMove, DOLocalMoveX/Y/Z, DOLocalRotate, DOScale, DOPath, DOLocalPath) and Graphic
// (DOFade, DOColor).
#pragma once

namespace qz::lua { class Registry; }

namespace DG::Tweening {

// Add with qz::lua::Bindings::Add(&RegisterTweenLua) after RegisterEngineUiLua.
void RegisterTweenLua(qz::lua::Registry& r);

}  // namespace DG::Tweening
