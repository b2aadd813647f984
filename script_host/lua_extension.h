// LuaExtension: the shortcuts scripts call as methods of tweens, components, graphics, drop-down
// controls, skeletons and rectangles (tw:LESetEase(...), comp:LEDoKill(false)). Each family of
// shortcuts lives in its own file and registers itself both as extension methods of its types
// and as static functions of this class, so LuaExtension.LEDoKill(comp, false) works as well.
#pragma once

namespace LuaUsage {

class LuaExtension {
 public:
  LuaExtension() = delete;
};

}  // namespace LuaUsage
