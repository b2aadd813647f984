// Script-facing LuaExtension shortcuts for skeletons, drop-down controls, legacy animations and
// pointer events. Each is an extension method of its types and a static function of the class
// LuaUsage.LuaExtension (also CS.LuaUsage.LuaExtension):
//   skel:PlayAnimation(bActive, aniNames, bLoop [, callback [, trackIdx]]) -> Spine.TrackEntry or nil
//   skel:PlayAnimations(bActive, {names}, bLoop [, callback [, trackIdx]]) -> {entries} or nil
//       on SkeletonGraphic and SkeletonAnimation (lua_extension_skeleton.h)
//   dropdown:AddOptionsData({Dropdown.OptionData...}), AddStringOptions({texts}),
//       AddSpriteOptions({sprites}) on Dropdown
//   animation:GetState(stateName) -> AnimationState or nil on Animation
//   rectTrans:Point2World(pointer) -> Vector3, rectTrans:Point2Local(pointer) -> Vector2 on
//       RectTransform (pointer: a PointerEventData)
// Register after the classes they extend (the interface model, the skeleton runtime).
#pragma once

namespace qz::lua {
class Registry;
}

namespace LuaUsage {

void RegisterLuaExtensionShortcutsLua(qz::lua::Registry& r);

}  // namespace LuaUsage
