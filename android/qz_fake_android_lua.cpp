// QZFake.Android: the scripts' control surface of the fake Android side (tests and qzhost only).
#include <lua.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "android/android_lua.h"
#include "android/android_player.h"
#include "android/fake_android_side.h"
#include "android/java_value_lua.h"
#include "binding/registry.h"
#include "binding/vm.h"

namespace QZFake {
// The class table QZFake.Android; every member is static.
class Android {};
}  // namespace QZFake

namespace qz::android {
namespace {

using qz::lua::LuaRef;
using Side = FakeAndroidSide;

// The one fake side that the functions below act on, so definitions and the journal last until
// reset or cleared.
Side& S() { return Side::Instance(); }

// Keeps the order of the names, which is the parameter order; an unknown name throws from
// ParseJavaType.
std::vector<JavaType> Types(const std::vector<std::string>& names) {
  std::vector<JavaType> out;
  for (const auto& n : names) out.push_back(ParseJavaType(n));
  return out;
}

JavaValue FromRef(lua_State* L, const LuaRef& v, std::optional<JavaType> target = std::nullopt) {
  // The value pushed below is not popped by hand; the guard restores the stack, also when
  // LuaToJava throws.
  qz::lua::detail::StackGuard guard(L);
  v.Push(L);
  return LuaToJava(L, -1, target);
}

// A Lua function answers a Java call: it is called with the call's arguments on the VM's thread
// and its result is shaped to the method's result type. Any other value is a fixed answer.
FakeAnswer LuaAnswer(lua_State* L, const LuaRef& answer, JavaType result) {
  if (answer.IsFunction()) {
    // The lambda runs later, so it holds its own LuaRef to keep the function alive and does not
    // capture L, which may be a coroutine that has ended by then.
    return FakeAnswer::With([fn = answer, result](const FakeCall& call) {
      lua_State* S = fn.vm_ptr()->L();
      qz::lua::detail::StackGuard guard(S);
      // The message handler must lie beneath the function and its arguments, so it is pushed
      // first.
      const int msgh = qz::lua::detail::PushTraceback(S);
      fn.Push(S);
      for (const auto& a : call.args) PushJava(S, a);
      qz::lua::detail::ProtectedCall(S, static_cast<int>(call.args.size()), 1, msgh);
      // Whatever a void method's function returns is ignored. Otherwise a function returning
      // nothing gives nil, which becomes a Java null.
      if (result == JavaType::Void) return JavaValue();
      return LuaToJava(S, -1, result);
    });
  }
  // A fixed answer is converted now, so a value that cannot be shaped fails in the script that
  // sets it, not in a later call. For a void method the value is not looked at.
  return FakeAnswer::Value(result == JavaType::Void ? JavaValue() : FromRef(L, answer, result));
}

// Answer and AnswerQueue take no result type from the script, so it is read from the method's
// earlier definition; a method not yet defined is an error.
JavaType ExistingResult(const std::string& cls, const std::string& method) {
  auto t = S().ResultType(cls, method);
  if (!t) throw std::invalid_argument("the fake class " + cls + " has no method " + method);
  return *t;
}

Side::Thread ThreadOf(const std::optional<std::string>& name) {
  // Leaving the name out means the caller's thread; the names are matched exactly, including case.
  if (!name || *name == "caller") return Side::Thread::Caller;
  if (*name == "worker") return Side::Thread::Worker;
  throw std::invalid_argument("thread must be \"caller\" or \"worker\", not \"" + *name + "\"");
}

// Builds a Lua sequence with one table per journal entry, in journal order. The entries are read
// from a copy, so calls recorded afterwards do not alter a result already returned.
LuaRef Calls(lua_State* L) {
  const auto journal = S().Journal();
  lua_createtable(L, static_cast<int>(journal.size()), 0);
  lua_Integer i = 1;
  for (const auto& e : journal) {
    // Sized for the seven fields set below; adjust it when a field is added. Each lua_setfield
    // pops the value just pushed, leaving the entry table on top.
    lua_createtable(L, 0, 7);
    lua_pushinteger(L, static_cast<lua_Integer>(e.seq));
    lua_setfield(L, -2, "seq");
    qz::lua::Push(L, e.kind);
    lua_setfield(L, -2, "kind");
    qz::lua::Push(L, e.className);
    lua_setfield(L, -2, "class");
    lua_pushinteger(L, static_cast<lua_Integer>(e.object));
    lua_setfield(L, -2, "object");
    qz::lua::Push(L, e.member);
    lua_setfield(L, -2, "method");
    lua_createtable(L, static_cast<int>(e.args.size()), 0);
    for (std::size_t a = 0; a < e.args.size(); ++a) {
      // Arguments go through PushJava, so a script compares them as Lua values; int and long look
      // the same here.
      PushJava(L, e.args[a]);
      lua_rawseti(L, -2, static_cast<lua_Integer>(a + 1));
    }
    lua_setfield(L, -2, "args");
    // A null argument is pushed as nil and leaves a hole in args, so its length is unreliable. For
    // ("a", null) args[2] is nil while n is 2.
    lua_pushinteger(L, static_cast<lua_Integer>(e.args.size()));
    lua_setfield(L, -2, "n");
    lua_rawseti(L, -2, i++);
  }
  // The reference keeps the table alive, and the pop then leaves the stack as it was found.
  LuaRef r = LuaRef::FromStack(L, -1);
  lua_pop(L, 1);
  return r;
}

}  // namespace

void RegisterQZFakeAndroidLua(qz::lua::Registry& r) {
  r.Namespace("QZFake")
      .Class<QZFake::Android>("Android")
      .StaticProperty("PlayerClass", [] { return AndroidPlayer::ClassName(); })
      .StaticProperty("GameClass", [] { return std::string(Side::kGameActivityClass); })
      .StaticMethod("Reset", [] { S().Reset(); })
      .StaticMethod("Define", [](const std::string& cls, std::optional<bool> ctor) {
        // The constructor is present unless the script passes false.
        S().Define(cls).Ctor(ctor.value_or(true));
      })
      .StaticMethod("Undefine", [](const std::string& cls) { S().Undefine(cls); })
      .StaticMethod("StaticField", [](lua_State* L, const std::string& cls, const std::string& field,
                                      const std::string& type, LuaRef value) {
        // The value is shaped to the declared type, so 5 given as "long" is stored as an int64 and
        // not as an int.
        S().Define(cls).StaticField(field, FromRef(L, value, ParseJavaType(type)));
      })
      .StaticMethod("StaticObject", [](const std::string& cls, const std::string& field,
                                       std::optional<std::string> objectClass) {
        S().Define(cls).StaticObject(field, objectClass.value_or(""));
      })
      .StaticMethod("Method", [](lua_State* L, const std::string& cls, const std::string& name,
                                 std::vector<std::string> params, const std::string& result, LuaRef answer) {
        // Parsed once and used twice: as the method's declared result and as the shape its answer
        // is converted to.
        const JavaType rt = ParseJavaType(result);
        S().Define(cls).Method(name, Types(params), rt, LuaAnswer(L, answer, rt));
      })
      .StaticMethod("StaticMethod", [](lua_State* L, const std::string& cls, const std::string& name,
                                       std::vector<std::string> params, const std::string& result, LuaRef answer) {
        const JavaType rt = ParseJavaType(result);
        S().Define(cls).StaticMethod(name, Types(params), rt, LuaAnswer(L, answer, rt));
      })
      .StaticMethod("Answer", [](lua_State* L, const std::string& cls, const std::string& name, LuaRef answer) {
        S().Define(cls).Answer(name, LuaAnswer(L, answer, ExistingResult(cls, name)));
      })
      .StaticMethod("AnswerQueue", [](lua_State* L, const std::string& cls, const std::string& name,
                                      qz::lua::LuaTable answers) {
        // Looked up before any answer is read, so an unknown method is reported ahead of a bad
        // value.
        const JavaType rt = ExistingResult(cls, name);
        std::vector<JavaValue> values;
        // Lua positions start at 1. Each answer is converted right away, so {1, 2} for a "double"
        // method is queued as 1.0 and 2.0; functions are not accepted here, unlike in Answer.
        for (std::size_t i = 1; i <= answers.Length(); ++i) values.push_back(FromRef(L, answers.Get(static_cast<lua_Integer>(i)), rt));
        S().Define(cls).Answer(name, FakeAnswer::Queue(std::move(values)));
      })
      .StaticMethod("Throw", [](const std::string& cls, const std::string& name, const std::string& text) {
        S().Define(cls).Throw(name, text);
      })
      .StaticMethod("Calls", &Calls)
      .StaticMethod("ClearCalls", [] { S().ClearJournal(); })
      .StaticMethod("LiveReferences", [] { return static_cast<lua_Integer>(S().LiveReferences()); })
      .StaticMethod("SetReplyTarget", [](const std::string& name) { S().SetReplyTarget(name); })
      .StaticMethod("Reply", [](const std::string& cmd, std::optional<std::string> value) { S().Reply(cmd, value); })
      .StaticMethod("ReplyRaw", [](const std::string& text) { S().ReplyRaw(text); })
      .StaticMethod("CallProxy", [](lua_State* L, std::shared_ptr<JavaProxy> proxy, LuaRef value,
                                    std::optional<std::string> thread) {
        // Shorthand for a one-argument callback with a fixed method name. No target is given, so
        // the Lua value picks the Java type: 5 arrives as an int, 5.0 as a double.
        S().InvokeProxy(proxy, "OnResultCallBack", {FromRef(L, value)}, ThreadOf(thread));
      })
      .StaticMethod("InvokeProxy", [](std::shared_ptr<JavaProxy> proxy, const std::string& method,
                                      std::vector<JavaValue> args, std::optional<std::string> thread) {
        // The general form: the arguments were already converted without a target by the binding,
        // and the proxy's result goes back to the script through PushJava.
        return S().InvokeProxy(proxy, method, std::move(args), ThreadOf(thread));
      });
}

}  // namespace qz::android
