// The tween shortcuts of LuaUsage.LuaExtension for scripts: extension methods of Tween (so of
// Tweener, Sequence and PathTweener), PathTweener (LESetLookAt), Component (LEDoKill) and Graphic
// (LEDoFade, so Image, RawImage, Text and the ui/ images), and the same as static functions of
// LuaUsage.LuaExtension.
#pragma once

namespace qz::lua {
class Registry;
}

namespace LuaUsage {

// Add with qz::lua::Bindings::Add(&RegisterLuaExtensionTweensLua) after RegisterTweenLua.
void RegisterLuaExtensionTweensLua(qz::lua::Registry& r);

}  // namespace LuaUsage
