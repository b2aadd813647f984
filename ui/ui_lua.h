// Script bindings of the interface components: UtilsTool, the mesh effects (TextSpacing,
// LetterSpacing, LuaUsage.Gradient, CircleText, Line), BaseImage, CircleImage,
// LuaUsage.UICircle and PageView (each also under CS.). Add it once with
// qz::lua::Bindings::Add(&RegisterUiLua), after the engine's and the interface model's bindings.
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterUiLua(qz::lua::Registry& r);

// The pieces (each in its *_lua.cpp).
void RegisterUtilsToolLua(qz::lua::Registry& r);
void RegisterMeshEffectsLua(qz::lua::Registry& r);
void RegisterImagesLua(qz::lua::Registry& r);
void RegisterQZFlipCardLua(qz::lua::Registry& r);  // Tools.QZFlipCard
void RegisterQRCodeLua(qz::lua::Registry& r);
void RegisterScreenAdaptLua(qz::lua::Registry& r);
void RegisterSmallWidgetsLua(qz::lua::Registry& r);
void RegisterTweenComponentsLua(qz::lua::Registry& r);
// ReuseTableView and ReuseDataSources.
void RegisterReuseTableViewLua(qz::lua::Registry& r);
void RegisterPageViewLua(qz::lua::Registry& r);
