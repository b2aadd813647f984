// LuaUsage.LuaCallBack: holds one script function for the scripts' own use; nothing here calls it.
#pragma once

#include "binding/lua_ref.h"
#include "engine/component.h"

namespace LuaUsage {

class LuaCallBack : public qz::engine::Component {
 public:
  qz::lua::LuaFunction callback;
};

}  // namespace LuaUsage
