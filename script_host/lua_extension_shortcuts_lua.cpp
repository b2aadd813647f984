// The LuaExtension shortcuts for skeletons, drop-down controls, legacy animations and pointer
// events, as extension methods and as statics of LuaUsage.LuaExtension.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "script_host/lua_extension.h"
#include "script_host/lua_extension_animation.h"
#include "script_host/lua_extension_dropdown.h"
#include "script_host/lua_extension_pointer.h"
#include "script_host/lua_extension_shortcuts_lua.h"
#include "script_host/lua_extension_skeleton.h"

namespace LuaUsage {

namespace {

using Spine::Unity::SkeletonAnimation;
using Spine::Unity::SkeletonGraphic;
using Skel = LuaExtensionSkeleton;
using Callback = std::optional<Skel::Callback>;

// A script's string[]: elements 1..#t, holes and non-texts as absent names.
std::optional<Skel::Names> NamesOf(const std::optional<qz::lua::LuaTable>& t) {
  // An absent list stays distinct from an empty one here, although PlayAnimations refuses both
  // with the same log line.
  if (!t) return std::nullopt;
  Skel::Names names;
  // Lua's # may stop at any hole in a list, so a name after a hole is read only when the length
  // reaches past it.
  const int n = t->Length();
  for (int i = 1; i <= n; ++i) {
    qz::lua::LuaRef v = t->Get<qz::lua::LuaRef>(i);
    // The type is tested before the conversion, so a number such as 5 becomes an absent name and
    // not the text "5". Its place is kept, which leaves the later names at their positions in the
    // sequence.
    names.push_back(v.Type() == LUA_TSTRING ? std::optional<std::string>(v.As<std::string>()) : std::nullopt);
  }
  return names;
}

// S fixes which overload of the play function is called. The optional parameters let a script
// leave out the callback and the track: no callback becomes an empty function, which the play code
// tests before using, and no track means track 0. A nil name also gets through, so it ends in the
// logged refusal.
template <class S>
auto PlayAnimation() {
  return [](S& skel, bool bActive, std::optional<std::string> aniNames, bool bLoop, Callback callback,
            std::optional<int> trackIdx) {
    return Skel::PlayAnimation(skel, bActive, aniNames, bLoop, callback.value_or(nullptr), trackIdx.value_or(0));
  };
}

template <class S>
auto PlayAnimations() {
  return [](S& skel, bool bActive, std::optional<qz::lua::LuaTable> aniNames, bool bLoop, Callback callback,
            std::optional<int> trackIdx) {
    // The table is turned into names before the play starts: {"deal", 5} arrives as "deal"
    // followed by an absent name.
    return Skel::PlayAnimations(skel, bActive, NamesOf(aniNames), bLoop, callback.value_or(nullptr),
                                trackIdx.value_or(0));
  };
}

}  // namespace

// Each shortcut is registered twice from the same function, so a new one needs an entry both under
// its type and among the statics to work in both call forms.
void RegisterLuaExtensionShortcutsLua(qz::lua::Registry& r) {
  using qz::lua::overloads;
  using qz::engine::Animation;
  using qz::engine::Dropdown;
  using qz::engine::RectTransform;

  r.Extend<SkeletonGraphic>()
      .Method("PlayAnimation", PlayAnimation<SkeletonGraphic>())
      .Method("PlayAnimations", PlayAnimations<SkeletonGraphic>());
  r.Extend<SkeletonAnimation>()
      .Method("PlayAnimation", PlayAnimation<SkeletonAnimation>())
      .Method("PlayAnimations", PlayAnimations<SkeletonAnimation>());
  // These functions take the control as their first parameter, so the same pointer serves as a
  // method, with the control as self, and as a static below.
  r.Extend<Dropdown>()
      .Method("AddOptionsData", &LuaExtensionDropdown::AddOptionsData)
      .Method("AddStringOptions", &LuaExtensionDropdown::AddStringOptions)
      .Method("AddSpriteOptions", &LuaExtensionDropdown::AddSpriteOptions);
  r.Extend<Animation>().Method("GetState", &LuaExtensionAnimation::GetState);
  r.Extend<RectTransform>()
      .Method("Point2World", &LuaExtensionPointer::Point2World)
      .Method("Point2Local", &LuaExtensionPointer::Point2Local);

  // The play shortcuts need overload sets here because one static name serves two skeleton
  // classes. The object's class picks the form, and an object of neither class raises an error in
  // the script.
  r.Namespace("LuaUsage")
      .Class<LuaExtension>("LuaExtension")
      .StaticMethod("PlayAnimation", overloads(PlayAnimation<SkeletonGraphic>(), PlayAnimation<SkeletonAnimation>()))
      .StaticMethod("PlayAnimations", overloads(PlayAnimations<SkeletonGraphic>(), PlayAnimations<SkeletonAnimation>()))
      .StaticMethod("AddOptionsData", &LuaExtensionDropdown::AddOptionsData)
      .StaticMethod("AddStringOptions", &LuaExtensionDropdown::AddStringOptions)
      .StaticMethod("AddSpriteOptions", &LuaExtensionDropdown::AddSpriteOptions)
      .StaticMethod("GetState", &LuaExtensionAnimation::GetState)
      .StaticMethod("Point2World", &LuaExtensionPointer::Point2World)
      .StaticMethod("Point2Local", &LuaExtensionPointer::Point2Local);
}

}  // namespace LuaUsage
