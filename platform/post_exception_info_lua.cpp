// LuaUsage.PostExceptionInfo for scripts: a plain record, every member readable and writable.
#include "binding/registry.h"
#include "platform/platform_crash_lua.h"
#include "platform/post_exception_info.h"

// The constructor takes no arguments, so a script starts from the struct's own defaults and
// overwrites what it needs. A member added to the struct stays invisible to scripts until it gets
// a Field line here.
void RegisterPostExceptionInfoLua(qz::lua::Registry& r) {
  using LuaUsage::PostExceptionInfo;
  r.Namespace("LuaUsage")
      .Class<PostExceptionInfo>("PostExceptionInfo")
      .Constructor<>()
      .Field("cmd", &PostExceptionInfo::cmd)
      .Field("method", &PostExceptionInfo::method)
      .Field("type", &PostExceptionInfo::type)
      .Field("name", &PostExceptionInfo::name)
      .Field("reason", &PostExceptionInfo::reason)
      .Field("stack", &PostExceptionInfo::stack)
      .Field("kv", &PostExceptionInfo::kv);
}
