/*
 * Runs scripts against C++ functions bound into a Lua table and checks what comes back: which
 * overload was picked, which results were returned, and the text of the errors. The fixture
 * creates a new VM for each test and registers the functions under T. A test runs script text that
 * leaves its outcome in Lua globals, then reads them as strings through Eval. A global count of
 * live objects, zeroed in SetUp, shows whether the locals of a bound function were destroyed when
 * an error left it.
 */
#include "binding/callable.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/registry.h"

namespace {

using qz::lua::LuaError;
using qz::lua::LuaTable;
using qz::lua::Vm;

// Turns a Lua expression into a string by storing tostring(expr) in the global __result, so nil
// reads as "nil" and a boolean as "true" or "false". A call with several results yields only the
// first, because tostring ignores the rest. An error in the expression leaves DoString as a
// LuaError and fails the calling test.
std::string Eval(Vm& vm, const std::string& expr) {
  vm.DoString("__result = tostring(" + expr + ")");
  return vm.Globals().Get<std::string>("__result");
}

// Number of Tracker objects alive now. It is shared by all tests in the process, so SetUp must
// zero it before a test relies on it.
int g_live = 0;
struct Tracker {
  Tracker() { ++g_live; }
  ~Tracker() { --g_live; }
  // A copy would run the destructor without the counting constructor and push g_live below the
  // true number, so copying is ruled out.
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;
};

class Callable : public ::testing::Test {
 protected:
  void SetUp() override {
    g_live = 0;
    vm_ = Vm::Create();
    qz::lua::Registry r(*vm_);
    // Most of the functions return something that identifies the path taken: overloads return the
    // name of their own form, and Top mixes the stack height into its result. That lets the tests
    // compare plain strings.
    r.Namespace("T")
        .Function("Throws",
                  [](const std::string& what) -> int {
                    // Both this object and the heap string below are alive when the exception is
                    // thrown. If an error left the function without unwinding the C++ stack,
                    // g_live would stay at 1.
                    Tracker local;
                    std::string big(1000, 'x');
                    throw std::runtime_error(what);
                  })
        .Function("Live", [] { return g_live; })
        .Function("CallBack", [](const std::function<void()>& fn) { fn(); })
        .Function("TakesInt", [](int v) {
          Tracker local;
          return v;
        })
        .Function("Overloaded", qz::lua::overloads([](int) { return std::string("int"); },
                                                   [](double) { return std::string("double"); },
                                                   [](const std::string&) { return std::string("string"); },
                                                   [](LuaTable) { return std::string("table"); },
                                                   [](int, int) { return std::string("int,int"); },
                                                   [](int, const std::string&) { return std::string("int,string"); },
                                                   [](bool) { return std::string("bool"); }))
        .Function("Divide",
                  [](int a, int b, int& quotient, int& remainder) {
                    // Leaves quotient and remainder unwritten, so the script receives whatever
                    // they held before the call.
                    if (b == 0) return false;
                    quotient = a / b;
                    remainder = a % b;
                    return true;
                  })
        .Function("Lookup",
                  [](int key, std::string& out) {
                    // With any other key the out parameter keeps its starting value. The function
                    // returns void, so out is all the script can receive.
                    if (key == 1) out = "one";
                  })
        .Function("Optional", [](int a, std::optional<int> b) { return a + b.value_or(100); })
        .Function("Top", [](lua_State* L, int a) { return lua_gettop(L) * 10 + a; })
        .Function("Many", [](int a) { return std::make_tuple(a, a + 1, std::string("s")); })
        // The same two forms declared in both orders: the one taking exactly the given arguments
        // wins over the one that leaves its optional out.
        .Function("Get", qz::lua::overloads([](const std::string&, LuaTable) { return std::string("2"); },
                                            [](const std::string&, LuaTable, std::optional<std::string>) {
                                              // The returned digit is the number of parameters the
                                              // chosen form declares, here and in GetReversed.
                                              return std::string("3");
                                            }))
        .Function("GetReversed", qz::lua::overloads([](const std::string&, LuaTable, std::optional<std::string>) {
                                                      return std::string("3");
                                                    },
                                                    [](const std::string&, LuaTable) { return std::string("2"); }))
        .Function("Scheduler", qz::lua::overloads([](std::optional<std::string>) { return std::string("named"); },
                                                  [] { return std::string("plain"); }))
        .Function("IntOrString", qz::lua::overloads([](int) { return std::string("int"); },
                                                    [](const std::string&) { return std::string("string"); }))
        .Function("IntOrRef", qz::lua::overloads([](int) { return std::string("int"); },
                                                 [](qz::lua::LuaRef) { return std::string("ref"); }))
        .Function("Small", [](int8_t v) { return v; })
        .Function("OptSmall", [](std::optional<uint16_t> v) { return v.value_or(7); });
  }
  std::shared_ptr<Vm> vm_;
};

TEST_F(Callable, ThrowingFunctionBecomesLuaErrorAfterItsLocalsAreGone) {
  // The message handler runs where the error is raised: by then the bound function's locals
  // must already be destroyed.
  vm_->DoString(R"(
    ok, err = xpcall(T.Throws, function(e) liveAtRaise = T.Live(); return e end, "boom")
  )");
  EXPECT_EQ(Eval(*vm_, "ok"), "false");
  // The handler recorded this value before xpcall returned, so 0 proves the Tracker was gone when
  // the error was raised. The g_live check that follows sees only the state after everything has
  // finished and could not show that order.
  EXPECT_EQ(Eval(*vm_, "liveAtRaise"), "0");
  EXPECT_EQ(g_live, 0);
  EXPECT_NE(Eval(*vm_, "err").find("boom"), std::string::npos);
}

TEST_F(Callable, ErrorMessageCarriesTheScriptPosition) {
  vm_->DoString("ok, err = pcall(function()\n T.Throws('bad thing')\n end)", "caller");
  EXPECT_EQ(Eval(*vm_, "err"), "[string \"caller\"]:2: bad thing");
}

// A script error that passes through a bound function keeps its own position only, as an error
// through a standard function (table.sort's comparator) does.
TEST_F(Callable, AScriptErrorThroughABoundFunctionKeepsOnePosition) {
  vm_->DoString("ok, err = pcall(function()\n T.CallBack(function()\n error('inner')\n end)\n end)", "caller");
  EXPECT_EQ(Eval(*vm_, "err"), "[string \"caller\"]:3: inner");
  vm_->DoString("ok, err = pcall(function()\n T.CallBack(function()\n T.Throws('deep')\n end)\n end)", "caller");
  EXPECT_EQ(Eval(*vm_, "err"), "[string \"caller\"]:3: deep");
}

TEST_F(Callable, ThrowReachesCppCallerAsLuaError) {
  try {
    // No pcall surrounds the call, so the error crosses from the bound function through Lua and
    // out of DoString. FAIL is reached only if DoString returns normally.
    vm_->DoString("T.Throws('from C++')");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_NE(e.message().find("from C++"), std::string::npos);
  }
  EXPECT_EQ(g_live, 0);
  EXPECT_EQ(Eval(*vm_, "1 + 1"), "2");  // the VM goes on
}

TEST_F(Callable, ArgumentErrorsDestroyLocalsToo) {
  // The function value goes straight to pcall, so no script function calls it. The message must
  // still give the argument number and both types.
  vm_->DoString("ok, err = pcall(T.TakesInt, 'not a number')");
  EXPECT_EQ(Eval(*vm_, "ok"), "false");
  EXPECT_EQ(g_live, 0);
  EXPECT_NE(Eval(*vm_, "err").find("bad argument #1"), std::string::npos) << Eval(*vm_, "err");
  EXPECT_NE(Eval(*vm_, "err").find("integer expected, got string"), std::string::npos) << Eval(*vm_, "err");
}

// Every form of T.Overloaded returns its own signature, so the result names the winner.
// Declaration order does not decide: true picks the bool form although it is declared last, after
// the int and double forms. The '\\0' case reaches Lua as the escape \0, a string of one zero
// byte.
TEST_F(Callable, OverloadResolution) {
  struct Case {
    const char* args;
    const char* chosen;
  } cases[] = {
      {"1", "int"},
      {"1.5", "double"},
      {"2.0", "double"},  // a float stays a number even when integral
      {"'x'", "string"},
      {"'\\0'", "string"},
      {"{}", "table"},
      {"nil", "table"},  // nil fits only the table (as an empty table ref) loosely
      {"true", "bool"},
      {"1, 2", "int,int"},
      {"1, 'a'", "int,string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Eval(*vm_, std::string("T.Overloaded(") + c.args + ")"), c.chosen);
  }
}

// T.Scheduler() fits both of its forms, since the optional name may be omitted; the form without
// parameters wins although it is declared second. Get and GetReversed must agree for the same
// arguments, which shows that the order of declaration has no influence.
TEST_F(Callable, ExactArityWinsOverOmittedOptional) {
  struct Case {
    const char* call;
    const char* chosen;
  } cases[] = {
      {"T.Get('u', {})", "2"},
      {"T.Get('u', {}, 'text/plain')", "3"},
      {"T.Get('u', {}, nil)", "3"},  // an explicit nil is an argument
      {"T.GetReversed('u', {})", "2"},
      {"T.GetReversed('u', {}, 'text/plain')", "3"},
      {"T.Scheduler()", "plain"},
      {"T.Scheduler('pool')", "named"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Eval(*vm_, c.call), c.chosen);
  }
}

// The first table holds calls that succeed, some at the very edge of a type, such as -128 for
// int8_t and 65535 for uint16_t. The second holds calls that must fail with a precise reason.
TEST_F(Callable, NumbersOutsideAnIntegerParameter) {
  // A number an integer parameter cannot take goes to another overload that fits it; when none
  // does, the integer overload is chosen to say why.
  struct Case {
    // 2^31 is a float in Lua with the value 2147483648, one more than an int can hold, so the
    // double form takes it, while 2147483647 still goes to int. 1 << 40 is a Lua integer but far
    // too large for int, and ends at double as well.
    const char* call;
    const char* chosen;
  } cases[] = {
      {"T.Overloaded(1 << 40)", "double"},
      {"T.Overloaded(2^31)", "double"},
      {"T.Overloaded(2147483647)", "int"},
      {"T.IntOrRef(1.5)", "ref"},
      {"T.IntOrRef(2^31)", "ref"},
      {"T.IntOrRef(3)", "int"},
      {"T.Small(-128)", "-128"},
      {"T.OptSmall()", "7"},
      {"T.OptSmall(65535)", "65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Eval(*vm_, c.call), c.chosen);
  }
  // Two reasons are kept apart: 0.5 has no integer form at all, while 2^31 has one that lies
  // outside the range. IntOrString offers no other form that accepts a number, so the error speaks
  // for its int form. The Divide text stops before the limits, which is enough for a substring
  // search.
  struct Refused {
    const char* call;
    const char* error;
  } refused[] = {
      {"T.IntOrString(2^31)", "bad argument #1 to 'IntOrString' (value 2147483648 out of range -2147483648..2147483647)"},
      {"T.IntOrString(0.5)", "bad argument #1 to 'IntOrString' (number has no integer representation)"},
      {"T.TakesInt(-2147483649)", "bad argument #1 to 'TakesInt' (value -2147483649 out of range -2147483648..2147483647)"},
      {"T.Small(128)", "bad argument #1 to 'Small' (value 128 out of range -128..127)"},
      {"T.OptSmall(-1)", "bad argument #1 to 'OptSmall' (value -1 out of range 0..65535)"},
      {"T.Optional(1, 2^31)", "bad argument #2 to 'Optional' (value 2147483648 out of range -2147483648..2147483647)"},
      {"T.Divide(1, 2^40)", "bad argument #2 to 'Divide' (value 1099511627776 out of range"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.call);
    // The call is wrapped in a function so that pcall also catches errors raised while its
    // arguments are evaluated, and ok and err stay readable as globals.
    vm_->DoString(std::string("ok, err = pcall(function() return ") + c.call + " end)");
    EXPECT_EQ(Eval(*vm_, "ok"), "false");
    EXPECT_NE(Eval(*vm_, "err").find(c.error), std::string::npos) << Eval(*vm_, "err");
  }
  EXPECT_EQ(g_live, 0);
}

TEST_F(Callable, ArgumentErrorsNameTheFunction) {
  // Also when Lua itself cannot tell the name: a function called through pcall or a local.
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"return pcall(T.TakesInt, 'x')", "bad argument #1 to 'TakesInt' (integer expected, got string)"},
      {"local f = T.TakesInt; return pcall(function() return f({}) end)",
       "bad argument #1 to 'TakesInt' (integer expected, got table)"},
      {"return pcall(T.Optional, 1, 'x')", "bad argument #2 to 'Optional' (integer expected, got string)"},
      {"return pcall(T.Overloaded, 1, {})", "no overload of 'Overloaded' matches the arguments (number, table)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Each code string is a complete function body with its own return and perhaps a local.
    // Wrapping it in a function that is called at once keeps that local out of the globals and
    // passes both pcall results to ok and err.
    vm_->DoString(std::string("ok, err = (function() ") + c.code + " end)()");
    EXPECT_EQ(Eval(*vm_, "ok"), "false");
    EXPECT_NE(Eval(*vm_, "err").find(c.error), std::string::npos) << Eval(*vm_, "err");
  }
}

// Wrong types and a wrong number of arguments end in the same message. It lists Lua type names, so
// 1, 2, 3 appears as three times "number", and a call without arguments shows empty parentheses.
TEST_F(Callable, NoMatchingOverload) {
  struct Case {
    const char* args;
    const char* error;
  } cases[] = {
      {"1, {}", "no overload of 'Overloaded' matches the arguments (number, table)"},
      {"1, 2, 3", "no overload of 'Overloaded' matches the arguments (number, number, number)"},
      {"", "no overload of 'Overloaded' matches the arguments ()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    vm_->DoString(std::string("ok, err = pcall(function() return T.Overloaded(") + c.args + ") end)");
    EXPECT_EQ(Eval(*vm_, "ok"), "false");
    EXPECT_NE(Eval(*vm_, "err").find(c.error), std::string::npos) << Eval(*vm_, "err");
  }
}

// Extra arguments are refused, unlike in a function written in Lua, which drops them. A trailing
// optional widens the accepted count to a range: Optional(int, optional) takes 1 to 2.
TEST_F(Callable, ArityOfASingleFunction) {
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      {"T.TakesInt()", "'TakesInt' takes 1 argument(s), got 0"},
      {"T.TakesInt(1, 2)", "'TakesInt' takes 1 argument(s), got 2"},
      {"T.Optional()", "'Optional' takes 1 to 2 arguments, got 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    vm_->DoString(std::string("ok, err = pcall(function() return ") + c.call + " end)");
    EXPECT_NE(Eval(*vm_, "err").find(c.error), std::string::npos) << Eval(*vm_, "err");
  }
}

TEST_F(Callable, OutParametersComeBackAfterTheResult) {
  // The return value comes first, then the reference parameters in declared order: 17 / 5 gives
  // true, 3 and 2. Scripts pass only a and b, never the out parameters.
  vm_->DoString("ok, q, r = T.Divide(17, 5); bad, q0, r0 = T.Divide(1, 0); none, other = T.Lookup(1)");
  EXPECT_EQ(Eval(*vm_, "ok"), "true");
  EXPECT_EQ(Eval(*vm_, "q"), "3");
  EXPECT_EQ(Eval(*vm_, "r"), "2");
  EXPECT_EQ(Eval(*vm_, "bad"), "false");
  // Divide returned before writing the quotient, so 0 is the value the out parameter started with.
  EXPECT_EQ(Eval(*vm_, "q0"), "0");
  EXPECT_EQ(Eval(*vm_, "none"), "one");  // void: the out value is the only result
  EXPECT_EQ(Eval(*vm_, "other"), "nil");
}

// Optional adds 100 when b has no value: 1 + 100 = 101. An explicit nil counts as no value here,
// the same as leaving the argument out.
TEST_F(Callable, TrailingOptionalMayBeLeftOut) {
  EXPECT_EQ(Eval(*vm_, "T.Optional(1)"), "101");
  EXPECT_EQ(Eval(*vm_, "T.Optional(1, nil)"), "101");
  EXPECT_EQ(Eval(*vm_, "T.Optional(1, 2)"), "3");
}

TEST_F(Callable, StateParameterAndSeveralResults) {
  // The lua_State* parameter is filled in by the binding and uses up no script argument. One value
  // is on the stack when the body runs, so the result is 1 * 10 + 7 = 17.
  EXPECT_EQ(Eval(*vm_, "T.Top(7)"), "17");
  vm_->DoString("a, b, c = T.Many(4)");
  // The tuple (4, 5, "s") arrives as three separate results, not as one table; joined they read
  // "45s".
  EXPECT_EQ(Eval(*vm_, "a .. b .. c"), "45s");
}

}  // namespace
