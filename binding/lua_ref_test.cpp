/*
 * Exercises refs, tables and functions against a real Vm: which thread frees a slot, how long a Vm
 * lives, identity, call results, method lookup and field access. Object lifetime is observed
 * through a Lua table with weak values, Vm lifetime through a std::weak_ptr. Many cases end by
 * checking that lua_gettop is 0, which shows that the stack is restored after a result and after a
 * throw alike.
 */
#include "binding/lua_ref.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <tuple>
#include <unordered_set>

#include "binding/vm.h"

namespace {

using qz::lua::LuaError;
using qz::lua::LuaFunction;
using qz::lua::LuaRef;
using qz::lua::LuaTable;
using qz::lua::Vm;

// Expects the script to have set a global table "weak" whose entry 1 is the object watched. The
// collections run first, so an entry still present is held by something strong. The refs made here
// are temporaries dropped on return, so asking does not prolong the object's life.
bool Alive(Vm& vm) {
  vm.DoString("collectgarbage('collect'); collectgarbage('collect')");
  return vm.Globals().Get<LuaTable>("weak").Get<LuaRef>(1).IsTable();
}

TEST(LuaRef, DroppedOnWorkerThreadIsReleasedAtNextTick) {
  auto vm = Vm::Create();
  vm->DoString("weak = setmetatable({}, {__mode = 'v'}); local t = {}; weak[1] = t; held = t");
  LuaRef ref = *vm->Global("held");
  // From here the registry slot behind ref is the one strong hold on the table.
  vm->DoString("held = nil");
  ASSERT_TRUE(Alive(*vm));  // the ref keeps it

  // The ref is moved into the lambda, so this thread keeps no copy and the assignment in the
  // worker drops the last one there.
  std::thread worker([r = std::move(ref)]() mutable { r = LuaRef(); });
  worker.join();
  EXPECT_EQ(vm->PendingUnrefs(), 1u);
  EXPECT_TRUE(Alive(*vm));  // not yet released: only the VM's thread touches the state
  vm->Tick();
  EXPECT_EQ(vm->PendingUnrefs(), 0u);
  EXPECT_FALSE(Alive(*vm));
}

TEST(LuaRef, CopiesShareOneSlotAcrossThreads) {
  auto vm = Vm::Create();
  vm->DoString("weak = setmetatable({}, {__mode = 'v'}); local t = {}; weak[1] = t; held = t");
  LuaRef ref = *vm->Global("held");
  vm->DoString("held = nil");
  // Both copies die on the worker, but ref keeps the shared slot alive, so no release is queued
  // and the Tick below has nothing to free for it.
  std::thread worker([copy = ref]() {
    LuaRef another = copy;  // copying off the VM's thread is allowed
    EXPECT_EQ(another, copy);
  });
  worker.join();
  vm->Tick();
  EXPECT_TRUE(Alive(*vm));  // `ref` still holds it
  ref = LuaRef();           // dropped on the VM's thread: released at once
  EXPECT_EQ(vm->PendingUnrefs(), 0u);
  EXPECT_FALSE(Alive(*vm));
}

TEST(LuaRef, UseOffTheVmThreadThrows) {
  auto vm = Vm::Create();
  vm->DoString("function f() return 1 end");
  LuaFunction f = *vm->GlobalFunction("f");
  std::string error;
  // The exception is caught inside the worker because one that leaves a thread's function ends the
  // process. f is captured by reference, so no copy of the ref is involved, and error is read
  // after the join.
  std::thread worker([&] {
    try {
      f.Call<int>();
    } catch (const LuaError& e) {
      error = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(error, "the Lua VM was used off its own thread");
}

TEST(LuaRef, KeepsItsVmAlive) {
  auto vm = Vm::Create();
  vm->DoString("function f(a) return a * 3 end");
  LuaFunction f = *vm->GlobalFunction("f");
  std::weak_ptr<Vm> weak = vm;
  // The slot inside f now owns the Vm alone: the call still works, and emptying f ends the Vm.
  vm.reset();
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(f.Call<int>(4), 12);
  f = LuaFunction();
  EXPECT_TRUE(weak.expired());
}

TEST(LuaRef, LastRefDroppedOnWorkerClosesTheVm) {
  auto vm = Vm::Create();
  vm->DoString("t = {}");
  LuaRef ref = *vm->Global("t");
  std::weak_ptr<Vm> weak = vm;
  // With the test's own pointer gone, the moved ref is the last owner of the Vm. Dropping it on
  // the worker destroys the Vm there, with no later Tick needed.
  vm.reset();
  std::thread worker([r = std::move(ref)]() mutable { r = LuaRef(); });
  worker.join();
  EXPECT_TRUE(weak.expired());
}

TEST(LuaRef, EqualityIsIdentity) {
  auto vm = Vm::Create();
  vm->DoString("a = {}; b = {}; f = function() end; g = function() end; alias = a; s = 'x'");
  auto a1 = *vm->Global("a");
  auto a2 = *vm->Global("a");
  auto alias = *vm->Global("alias");
  struct Case {
    const char* x;
    const char* y;
    bool equal;
  } cases[] = {{"a", "a", true}, {"a", "alias", true}, {"a", "b", false},
               {"f", "f", true}, {"f", "g", false},     {"a", "f", false}};
  // Each Global call makes a new ref with its own slot, so equality here is decided by the
  // object's identity and not by a shared slot.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " vs " + c.y);
    EXPECT_EQ(*vm->Global(c.x) == *vm->Global(c.y), c.equal);
  }
  EXPECT_EQ(a1, a2);
  // Equal refs must hash alike for the unordered_set below to find alias under a1.
  EXPECT_EQ(qz::lua::LuaRefHash()(a1), qz::lua::LuaRefHash()(alias));
  std::unordered_set<LuaRef, qz::lua::LuaRefHash> set{a1};
  EXPECT_EQ(set.count(alias), 1u);
  EXPECT_EQ(LuaRef(), LuaRef());
  EXPECT_NE(LuaRef(), a1);
}

TEST(LuaRef, CallResults) {
  auto vm = Vm::Create();
  vm->DoString("function many() return 1, 'two', true end function none() end function str() return 'x' end");
  auto many = *vm->GlobalFunction("many");
  auto [i, s, b] = many.Call<std::tuple<int, std::string, bool>>();
  EXPECT_EQ(i, 1);
  EXPECT_EQ(s, "two");
  EXPECT_TRUE(b);
  EXPECT_EQ(many.Call<int>(), 1);  // extra results dropped
  // A call that asks for one result and gets none is padded with nil by Lua, which reads as an
  // empty optional or a nil ref.
  EXPECT_FALSE(vm->GlobalFunction("none")->Call<std::optional<int>>().has_value());
  EXPECT_TRUE(vm->GlobalFunction("none")->Call<LuaRef>().IsNil());
  try {
    // The string 'x' does not match int, so the call itself succeeds and the conversion throws.
    vm->GlobalFunction("str")->Call<int>();
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_EQ(std::string(e.what()), "bad result: int expected, got string");
  }
  EXPECT_EQ(lua_gettop(vm->L()), 0);
}

TEST(LuaRef, CallErrorCarriesTracebackAndLeavesStackClean) {
  auto vm = Vm::Create();
  vm->DoString("function fails(x) error('bad ' .. x) end", "lib");
  try {
    vm->GlobalFunction("fails")->Call("input");
    FAIL();
  } catch (const LuaError& e) {
    // error() adds the chunk name and line in front of the text, and the traceback has already
    // been split off into its own member.
    EXPECT_EQ(e.message(), "[string \"lib\"]:1: bad input");
    EXPECT_NE(e.traceback().find("fails"), std::string::npos) << e.traceback();
  }
  EXPECT_EQ(lua_gettop(vm->L()), 0);
}

TEST(LuaTable, CallMethodPassesTheTableFirst) {
  auto vm = Vm::Create();
  vm->DoString(R"(
    Plain = { n = 10 }
    function Plain.Add(self, x) return self.n + x end
    local Class = {}; Class.__index = Class
    function Class:Add(x) return self.n * 100 + x end
    Obj = setmetatable({ n = 2 }, Class)
    Callable = { Add = setmetatable({}, {__call = function(_, self, x) return self.n + x + 0.5 end}), n = 1 }
  )");
  // Plain gives 10 + 5 = 15, and Obj gives 2 * 100 + 5 = 205 through its class. Callable.Add is a
  // table, so __call receives that table first, then self and x: 1 + 1 + 0.5 = 2.5.
  EXPECT_EQ(vm->GlobalTable("Plain")->CallMethod<int>("Add", 5), 15);
  EXPECT_EQ(vm->GlobalTable("Obj")->CallMethod<int>("Add", 5), 205);  // found through the metatable
  EXPECT_EQ(vm->GlobalTable("Callable")->CallMethod<double>("Add", 1), 2.5);
}

// CallMethod finds the operation as `t.Name` in a script would, by a literal or by a runtime name,
// wherever it lives: in the table, up a chain of class tables (longer than the raw walk too), or
// behind an __index function; and it sees a change made between two calls.
TEST(LuaTable, CallMethodFindsTheOperationAsAScriptReadsIt) {
  auto vm = Vm::Create();
  // Chain(depth) puts depth class tables below top and an empty object below those. Chain(2)
  // reaches Op in three __index steps, within the raw walk's limit of 16; Chain(40) needs 41 and
  // so ends in the protected read. NonTable takes one raw step and then meets a function. Looping
  // uses up the raw walk, after which the VM reports the loop.
  vm->DoString(R"(
    function Chain(depth)
      local top = {Op = function(self) return "top" end}
      top.__index = top
      local t = top
      for i = 1, depth do local c = setmetatable({}, t); c.__index = c; t = c end
      return setmetatable({}, t)
    end
    Own = setmetatable({Op = function() return "own" end}, {__index = {Op = function() return "class" end}})
    Short = Chain(2)
    Long = Chain(40)
    ByFunction = setmetatable({}, {__index = function(t, k) return function() return "made " .. k end end})
    NonTable = setmetatable({}, {__index = setmetatable({}, {__index = function() return function() return "deep" end end})})
    Looping = {}; setmetatable(Looping, {__index = Looping})
    Failing = setmetatable({}, {__index = function() error("index failed") end})
  )");
  struct Case {
    const char* table;
    const char* expected;  // result, or the start of the error
    bool throws;
  };
  const Case cases[] = {
      {"Own", "own", false},
      {"Short", "top", false},
      {"Long", "top", false},
      {"ByFunction", "made Op", false},
      {"NonTable", "deep", false},
      {"Looping", "'__index' chain too long", true},
      {"Failing", "index failed", true},
  };
  const std::string runtimeName = "Op";
  for (const Case& c : cases) {
    for (bool literal : {true, false}) {
      SCOPED_TRACE(std::string(c.table) + (literal ? " by literal" : " by runtime name"));
      LuaTable t = *vm->GlobalTable(c.table);
      try {
        // The literal takes the const char* overload with the name cache, the std::string the
        // string_view one; both must agree on every table.
        const std::string got = literal ? t.CallMethod<std::string>("Op") : t.CallMethod<std::string>(runtimeName);
        EXPECT_FALSE(c.throws);
        EXPECT_EQ(got, c.expected);
      } catch (const LuaError& e) {
        EXPECT_TRUE(c.throws) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      }
      EXPECT_EQ(lua_gettop(vm->L()), 0);
    }
  }
  LuaTable shortChain = *vm->GlobalTable("Short");
  // Two metatables up from Short is the class just below top, so its new Op hides the one in top.
  vm->DoString("getmetatable(getmetatable(Short)).Op = function() return 'mid' end");
  EXPECT_EQ(shortChain.CallMethod<std::string>("Op"), "mid");
  vm->DoString("rawset(Short, 'Op', function() return 'now own' end)");
  EXPECT_EQ(shortChain.CallMethod<std::string>("Op"), "now own");
  // Removes Op from the object, the middle class and top, the three places that held it, so the
  // walk ends in nil and the call throws.
  vm->DoString("Short.Op = nil; getmetatable(getmetatable(Short)).Op = nil; getmetatable(getmetatable(getmetatable(Short))).Op = nil");
  EXPECT_THROW(shortChain.CallMethod("Op"), LuaError);
}

// The key of a name is remembered by the address of its text: new text at the same address (or
// a name longer than the remembered ones) is still the name called.
TEST(LuaTable, CallMethodByReusedTextCallsTheNameItHoldsNow) {
  auto vm = Vm::Create();
  std::string longName(100, 'x');
  vm->DoString("T = {}; for _, n in ipairs({'Aa', 'Bb', 'Cc', string.rep('x', 100)}) do T[n] = function() return n end end");
  LuaTable t = *vm->GlobalTable("T");
  // The names written here share one address and one length, so only their text tells them apart.
  char buffer[8] = "Aa";
  EXPECT_EQ(t.CallMethod<std::string>(static_cast<const char*>(buffer)), "Aa");
  std::strcpy(buffer, "Bb");
  EXPECT_EQ(t.CallMethod<std::string>(static_cast<const char*>(buffer)), "Bb");
  std::strcpy(buffer, "Cc");
  EXPECT_EQ(t.CallMethod<std::string>(static_cast<const char*>(buffer)), "Cc");
  // T has no Dd; a key left over from an earlier name would find a function and the call would not
  // throw.
  std::strcpy(buffer, "Dd");
  EXPECT_THROW(t.CallMethod(static_cast<const char*>(buffer)), LuaError);
  EXPECT_EQ(t.CallMethod<std::string>(longName.c_str()), longName);
  EXPECT_EQ(lua_gettop(vm->L()), 0);
}

TEST(LuaTable, MissingFunctionRaisesNoSuchFunction) {
  auto vm = Vm::Create();
  vm->DoString("T = { NotAFunction = 3 }");
  LuaTable t = *vm->GlobalTable("T");
  // An absent field and a number without __call are refused with the same message.
  for (const char* name : {"Missing", "NotAFunction"}) {
    SCOPED_TRACE(name);
    try {
      t.CallMethod(name);
      FAIL();
    } catch (const LuaError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("no such function ") + name);
    }
  }
  EXPECT_FALSE(t.HasFunction("Missing"));
  EXPECT_EQ(lua_gettop(vm->L()), 0);
}

TEST(LuaTable, InterfaceProperty) {
  auto vm = Vm::Create();
  vm->DoString("T = { Field = 4, scale = 3 }; function T:Computed() return self.scale * 2 end");
  LuaTable t = *vm->GlobalTable("T");
  // Field is a plain value and comes back as it is. Computed is a function, so it is called with T
  // and gives 3 * 2 = 6. Nothing is absent and reads as an empty optional.
  EXPECT_EQ(t.GetProperty<int>("Field"), 4);
  EXPECT_EQ(t.GetProperty<int>("Computed"), 6);
  EXPECT_FALSE(t.GetProperty<std::optional<int>>("Nothing").has_value());
}

TEST(LuaTable, GetAndSet) {
  auto vm = Vm::Create();
  LuaTable t = vm->NewTable();
  t.Set("name", "x");
  t.Set(1, 42);
  // The zero bytes, one of them last, show that the content is not cut at a zero.
  t.Set("bytes", std::vector<uint8_t>{0, 1, 0});
  EXPECT_EQ(t.Get<std::string>("name"), "x");
  EXPECT_EQ(t.Get<int>(1), 42);
  EXPECT_EQ(t.Get<std::vector<uint8_t>>("bytes"), (std::vector<uint8_t>{0, 1, 0}));
  // Only t[1] counts towards the length; the string keys lie outside the sequence.
  EXPECT_EQ(t.Length(), 1u);
  EXPECT_FALSE(t.Get<std::optional<int>>("missing").has_value());
  EXPECT_THROW(t.Get<int>("missing"), LuaError);
  // _VERSION is a string, so the LuaTable constructor refuses it.
  EXPECT_THROW(LuaTable(*vm->Global("_VERSION")), LuaError);
  EXPECT_EQ(lua_gettop(vm->L()), 0);
}

}  // namespace

namespace {

TEST(LuaTable, FailingMetamethodOnNonStringKeyThrowsAndVmGoesOn) {
  auto vm = qz::lua::Vm::Create();
  vm->DoString("T = setmetatable({}, {__index = function() error('no index') end})");
  qz::lua::LuaTable t = *vm->GlobalTable("T");
  try {
    // An integer key goes through ProtectedGetIndex and the string key further down through
    // ProtectedGetField, so both protected paths meet the failing __index.
    t.Get<int>(1);
    FAIL();
  } catch (const qz::lua::LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("no index"), std::string::npos) << e.what();
  }
  EXPECT_THROW(t.Get<int>("key"), qz::lua::LuaError);
  // Running another chunk and reading its result, 2, shows that the state still works after the
  // two caught errors.
  vm->DoString("x = 1 + 1");
  EXPECT_EQ(vm->Globals().Get<int>("x"), 2);
  EXPECT_EQ(lua_gettop(vm->L()), 0);
}

}  // namespace
