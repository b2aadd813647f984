// The value types as scripts see them: constructors, fields, operators, statics, tostring, and
// how they cross the binder (copies, scoring against overloads, argument errors).
#include "engine/math/value_types_lua.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/bindings.h"
#include "binding/lua_error.h"
#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "binding/vm.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/engine_vm_test_support.h"

namespace qz::engine {
namespace {

// C++ functions taking and giving value types, as engine bindings do.
void RegisterProbeLua(qz::lua::Registry& r) {
  using qz::lua::overloads;
  // Each Echo function reads its argument through Stack::Get and returns it through Stack::Push,
  // so its result shows a full round trip. In `Which` the order of the overloads matters: Vector2
  // comes first and wins when both score the same.
  r.Namespace("Probe")
      .Function("Echo3", [](Vector3 v) { return v; })
      .Function("Echo2", [](Vector2 v) { return v; })
      .Function("EchoColor", [](Color c) { return c; })
      .Function("EchoColor32", [](Color32 c) { return c; })
      .Function("EchoRect", [](Rect rect) { return rect; })
      .Function("EchoRay", [](Ray ray) { return ray; })
      .Function("EchoQuaternion", [](Quaternion q) { return q; })
      .Function("EchoPlane", [](Plane plane) { return plane; })
      .Function("Which", overloads([](Vector2) { return std::string("Vector2"); },
                                   [](Vector3) { return std::string("Vector3"); }));
}

// Gives each test a VM in which the `Probe` functions are registered beside the engine's own
// bindings.
class ValueTypesLuaTest : public testing::EngineVmTest {
 protected:
  // The base fixture is set up before the VM is started with the extra registration function.
  void SetUp() override {
    EngineVmTest::SetUp();
    StartVm({&RegisterProbeLua});
  }
  // The message of the error that `code` raises ("" when it raises none).
  std::string ErrorOf(const std::string& code) { return LuaErrorOf(code, ""); }
};

// One row of a table-driven test: a Lua expression and the text its value must print as. Comparing
// text also checks tostring and the number of decimals.
struct ExprCase {
  const char* expr;
  const char* shown;
};

// Several rows are worked by hand. MoveTowards goes 2 along a vector of length 5, so (3, 4) is
// scaled by 2/5 to (1.2, 1.6). ClampMagnitude scales the same vector by 2.5/5 to (1.5, 2). Lerp
// limits t = 1.5 to 1 and stops at 10, while LerpUnclamped goes on to 15. A vector as short as
// 0.000001 normalises to zero instead of being blown up to length 1.
TEST_F(ValueTypesLuaTest, VectorsConstructComputeAndPrint) {
  const ExprCase cases[] = {
      {"Vector3(1, 2, 3)", "(1.00, 2.00, 3.00)"},
      {"Vector3.New(1, 2)", "(1.00, 2.00, 0.00)"},
      {"CS.Vector3(1, 2, 3)", "(1.00, 2.00, 3.00)"},
      // Fields are floats, as the host pushes them, whatever the script wrote.
      {"math.type(Vector3(1, 2, 3).x) .. math.type(Vector3.zero.y) .. math.type(Color(1, 0, 0).a)", "floatfloatfloat"},
      {"math.type(Color32(255, 0, 0, 255).r)", "integer"},
      {"Vector3(1, 2, 3) + Vector3(1, 1, 1)", "(2.00, 3.00, 4.00)"},
      {"Vector3(1, 2, 3) - Vector3(1, 1, 1)", "(0.00, 1.00, 2.00)"},
      {"-Vector3(1, 2, 3)", "(-1.00, -2.00, -3.00)"},
      {"Vector3(1, 2, 3) * 2", "(2.00, 4.00, 6.00)"},
      {"2 * Vector3(1, 2, 3)", "(2.00, 4.00, 6.00)"},
      {"Vector3(1, 2, 3) / 4", "(0.25, 0.50, 0.75)"},
      {"Vector3(3, 4, 12).magnitude", "13.0"},
      {"Vector3(3, 4, 12).sqrMagnitude", "169.0"},
      {"Vector3(0, 0, 5).normalized", "(0.00, 0.00, 1.00)"},
      {"Vector3(0.000001, 0, 0).normalized", "(0.00, 0.00, 0.00)"},
      {"Vector3.Cross(Vector3.right, Vector3.up)", "(0.00, 0.00, 1.00)"},
      {"Vector3.Dot(Vector3(1, 2, 3), Vector3(4, 5, 6))", "32.0"},
      {"Vector3.Distance(Vector3(1, 1, 1), Vector3(4, 5, 1))", "5.0"},
      {"Vector3.Lerp(Vector3.zero, Vector3(10, 0, 0), 1.5)", "(10.00, 0.00, 0.00)"},
      {"Vector3.LerpUnclamped(Vector3.zero, Vector3(10, 0, 0), 1.5)", "(15.00, 0.00, 0.00)"},
      {"Vector3.Angle(Vector3.right, Vector3(1, 1, 0))", "45.0"},
      {"Vector3.Scale(Vector3(1, 2, 3), Vector3(2, 2, -1))", "(2.00, 4.00, -3.00)"},
      {"Vector3.ClampMagnitude(Vector3(3, 4, 0), 2.5)", "(1.50, 2.00, 0.00)"},
      {"Vector3.MoveTowards(Vector3.zero, Vector3(3, 4, 0), 2)", "(1.20, 1.60, 0.00)"},
      {"Vector3.Normalize(Vector3(0, 3, 0))", "(0.00, 1.00, 0.00)"},
      {"Vector3.Max(Vector3(1, 5, 3), Vector3(4, 2, 6))", "(4.00, 5.00, 6.00)"},
      {"Vector3.forward + Vector3.back + Vector3.left + Vector3.down", "(-1.00, -1.00, 0.00)"},
      {"Vector2(1, 2)", "(1.00, 2.00)"},
      {"Vector2(2, 3) * Vector2(4, 5)", "(8.00, 15.00)"},  // component-wise for Vector2
      {"Vector2(3, 4).magnitude", "5.0"},
      {"Vector4(1, 2, 3, 4) * 2", "(2.00, 4.00, 6.00, 8.00)"},
      {"Vector4.Dot(Vector4.one, Vector4(1, 2, 3, 4))", "10.0"},
  };
  // The expression is streamed into the failure message, since all rows share this one assertion
  // and its line would not tell them apart.
  for (const auto& c : cases) EXPECT_EQ(Str(c.expr), c.shown) << c.expr;
}

// For vectors a difference of 0.000009 still counts as equal and 0.00002 does not. Lua calls
// `__eq` for any two distinct tables, so the metamethod itself has to turn down a Vector3 against
// a Vector2; against nil Lua answers false without calling it. For quaternions, 0.01 degrees
// passes and a whole degree fails.
TEST_F(ValueTypesLuaTest, EqualityUsesTheEngineTolerance) {
  const ExprCase cases[] = {
      {"Vector3(1, 2, 3) == Vector3(1, 2, 3.000009)", "true"},
      {"Vector3(1, 2, 3) == Vector3(1, 2, 3.00002)", "false"},
      {"Vector3(1, 2, 3) ~= Vector3(1, 2, 3.00002)", "true"},
      {"Vector2(1, 2) == Vector2(1.000009, 2)", "true"},
      {"Vector3(1, 2, 0) == Vector2(1, 2)", "false"},  // different types never compare equal
      {"Vector3.zero == nil", "false"},
      {"Quaternion.Euler(10, 20, 30) == Quaternion.Euler(10, 20, 30.01)", "true"},
      {"Quaternion.Euler(10, 20, 30) == Quaternion.Euler(10, 20, 31)", "false"},
      {"Color(0.5, 0.5, 0.5) == Color(0.500009, 0.5, 0.5, 1)", "true"},
      {"Color32(1, 2, 3, 4) == Color32(1, 2, 3, 4)", "true"},
      {"Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1.000001)", "false"},  // rectangles compare exactly
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.expr), c.shown) << c.expr;
}

// Values such as Vector3.zero are mutable tables. If reads shared one table, a script writing to
// it would change the constant for all later readers.
TEST_F(ValueTypesLuaTest, StaticValuesAreFreshOnEveryRead) {
  // Writes both through a local and directly on the read result, for a vector, a colour and a
  // quaternion, so that a cached table in any of these would show up below.
  vm->DoString(R"(
    local z = Vector3.zero
    z.x = 5
    Vector3.one.y = 9
    Color.white.r = 0
    Quaternion.identity.w = 0
  )");
  EXPECT_EQ(Str("Vector3.zero"), "(0.00, 0.00, 0.00)");
  EXPECT_EQ(Str("Vector3.one"), "(1.00, 1.00, 1.00)");
  EXPECT_EQ(Str("Color.white"), "RGBA(1.000, 1.000, 1.000, 1.000)");
  EXPECT_EQ(Str("Quaternion.identity"), "(0.00000, 0.00000, 0.00000, 1.00000)");
  // rawequal is needed here: `==` goes through the tolerant metamethod and would be true for two
  // separate tables with the same fields.
  EXPECT_EQ(Str("rawequal(Vector3.up, Vector3.up)"), "false");
}

// Each change is a statement, so it is wrapped in a function called on the spot to make it an
// expression. Setting xMin to 3 on Rect(1, 2, 10, 4) keeps the right edge at 11, which leaves a
// width of 8. A turn of 90 degrees about y gives y and w the sine and cosine of 45 degrees, both
// 0.70711.
TEST_F(ValueTypesLuaTest, InstancesCanBeChangedInPlace) {
  const ExprCase cases[] = {
      {"(function() local v = Vector3(1, 2, 3); v:Set(4, 5, 6); return v end)()", "(4.00, 5.00, 6.00)"},
      {"(function() local v = Vector3(0, 0, 9); v:Normalize(); return v end)()", "(0.00, 0.00, 1.00)"},
      {"(function() local v = Vector3(1, 2, 3); v.y = 7; return v end)()", "(1.00, 7.00, 3.00)"},
      {"(function() local r = Rect(1, 2, 10, 4); r.xMin = 3; return r end)()", "(x:3.00, y:2.00, width:8.00, height:4.00)"},
      {"(function() local q = Quaternion.identity; q.eulerAngles = Vector3(0, 90, 0); return q end)()",
       "(0.00000, 0.70711, 0.00000, 0.70711)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.expr), c.shown) << c.expr;
  // `magnitude` is computed from the fields, so assigning to it must raise an error and not
  // quietly store a field of that name in the table.
  EXPECT_NE(ErrorOf("local v = Vector3(1, 2, 3); v.magnitude = 2").find("cannot set 'magnitude' of Vector3"),
            std::string::npos);
  // Vector3 has no component-wise `*`, unlike Vector2; Vector3.Scale does that job.
  EXPECT_NE(ErrorOf("local v = Vector3(1, 2, 3) * Vector3(1, 1, 1)").find("Vector3 * Vector3 is not defined"),
            std::string::npos);
  // Calling the type directly reports its errors under the name `Vector3.New`.
  EXPECT_NE(ErrorOf("local v = Vector3('a', 2, 3)").find("Vector3.New: x must be a number"), std::string::npos);
}

// Euler angles read back within a full turn: -10 comes out as 350, and 765 as 765 - 720 = 45.
// Quaternion.Angle measures the shorter way round, so a turn of 270 degrees is 90 from identity.
// Rows that end in `==` lean on the tolerant comparison, as the products carry rounding errors.
TEST_F(ValueTypesLuaTest, QuaternionsFollowTheEngineConventions) {
  const ExprCase cases[] = {
      {"Quaternion.Euler(0, 90, 0) * Vector3.forward", "(1.00, 0.00, 0.00)"},
      {"Quaternion.Euler(Vector3(90, 0, 0)) * Vector3.up", "(0.00, 0.00, 1.00)"},
      // z first, then x, then y: right -> up -> forward -> right.
      {"Quaternion.Euler(90, 90, 90) * Vector3.right", "(1.00, 0.00, 0.00)"},
      {"Quaternion.Euler(-10, -20, -30).eulerAngles", "(350.00, 340.00, 330.00)"},
      {"Quaternion.Euler(0, 765, 0).eulerAngles", "(0.00, 45.00, 0.00)"},
      {"Quaternion.AngleAxis(90, Vector3.up) == Quaternion.Euler(0, 90, 0)", "true"},
      {"Quaternion.LookRotation(Vector3.right) * Vector3.forward == Vector3.right", "true"},
      {"Quaternion.LookRotation(Vector3.forward, Vector3.right) * Vector3.up == Vector3.right", "true"},
      {"Quaternion.Slerp(Quaternion.identity, Quaternion.Euler(0, 90, 0), 0.5).eulerAngles", "(0.00, 45.00, 0.00)"},
      {"Quaternion.Angle(Quaternion.identity, Quaternion.Euler(0, 270, 0))", "90.0"},
      {"(Quaternion.Euler(0, 90, 0) * Quaternion.Inverse(Quaternion.Euler(0, 90, 0))) == Quaternion.identity", "true"},
      {"Quaternion.Euler(0, 90, 0) * Quaternion.Euler(0, 90, 0) * Vector3.forward", "(0.00, 0.00, -1.00)"},
      {"Quaternion.FromToRotation(Vector3.up, Vector3.right) * Vector3.up", "(1.00, 0.00, 0.00)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.expr), c.shown) << c.expr;
  // Both names are globals on purpose: `angle` is read from C++ through Globals() and `axis` by a
  // separate Str call, and locals would be gone by then.
  vm->DoString("angle, axis = Quaternion.AngleAxis(120, Vector3.up):ToAngleAxis()");
  // The angle has been through float trigonometry, so it is compared with a margin and not
  // exactly.
  EXPECT_NEAR(vm->Globals().Get<double>("angle"), 120.0, 1e-3);
  EXPECT_EQ(Str("axis"), "(0.00, 1.00, 0.00)");
}

// Colour arithmetic includes alpha and does not clamp: red + blue has alpha 1 + 1 = 2. Color32's
// constructor rounds halves to the even neighbour (2.5 to 2, 3.5 to 4), while its Lerp drops the
// fraction (127.5 to 127, 1.5 to 1). A plane through (0, 2, 0) facing up has distance -2, so a
// point at height 5 lies 5 - 2 = 3 above it. Raycast returns hit and then enter, which is why
// select(2, ...) picks out the distance.
TEST_F(ValueTypesLuaTest, ColoursAndRects) {
  const ExprCase cases[] = {
      {"Color(1, 0.5, 0)", "RGBA(1.000, 0.500, 0.000, 1.000)"},
      {"Color.Lerp(Color.black, Color.white, 0.25)", "RGBA(0.250, 0.250, 0.250, 1.000)"},
      {"Color.red * 0.5", "RGBA(0.500, 0.000, 0.000, 0.500)"},
      {"Color.red + Color.blue", "RGBA(1.000, 0.000, 1.000, 2.000)"},
      {"Color.clear", "RGBA(0.000, 0.000, 0.000, 0.000)"},
      {"Color32(255, 128, 0, 255)", "RGBA(255, 128, 0, 255)"},
      {"Color32(2.5, 3.5, -7, 300.2)", "RGBA(2, 4, 0, 255)"},  // rounded as the host rounds, clamped
      {"Color32.Lerp(Color32(0, 0, 0, 0), Color32(255, 10, 3, 100), 0.5)", "RGBA(127, 5, 1, 50)"},
      {"Rect(0, 0, 10, 5).center", "(5.00, 2.50)"},
      {"Rect(1, 2, 10, 5).xMax", "11.0"},
      {"Rect(0, 0, 10, 5):Contains(Vector2(10, 2))", "false"},
      {"Rect(0, 0, 10, 5):Contains(Vector3(0, 0, 7))", "true"},
      {"Rect.MinMaxRect(1, 2, 4, 8)", "(x:1.00, y:2.00, width:3.00, height:6.00)"},
      {"Ray(Vector3.zero, Vector3(0, 0, 5)):GetPoint(2)", "(0.00, 0.00, 2.00)"},
      {"Plane(Vector3(0, 5, 0), Vector3(0, 2, 0))", "(normal:(0.00, 1.00, 0.00), distance:-2.00)"},
      {"Plane(Vector3.up, Vector3(0, 2, 0)):GetDistanceToPoint(Vector3(7, 5, 1))", "3.0"},
      {"Plane(Vector3.zero, Vector3.forward, Vector3.right).normal", "(0.00, 1.00, 0.00)"},
      {"select(2, Plane(Vector3.up, Vector3(0, 2, 0)):Raycast(Ray(Vector3(0, 5, 0), Vector3.down)))", "3.0"},
      {"Plane(Vector3.up, Vector3(0, 2, 0)):Raycast(Ray(Vector3(0, 5, 0), Vector3.up))", "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.expr), c.shown) << c.expr;
}

// The metatable row shows that values pushed from C++ share the prelude's metatable, without which
// operators would fail on them. Converting Color32 to Color divides by 255, so 51 becomes 0.2; the
// other way 0.5 * 255 = 127.5 becomes 128. In a plain table for Color32, 300 and -4 are clamped to
// 255 and 0, and 1.6 rounds to 2. A plain colour table without `a` gets alpha 1.
TEST_F(ValueTypesLuaTest, CrossingTheBinderCopies) {
  const ExprCase cases[] = {
      {"Probe.Echo3(Vector3(1, 2, 3))", "(1.00, 2.00, 3.00)"},
      {"getmetatable(Probe.Echo3(Vector3(1, 2, 3))) == getmetatable(Vector3.zero)", "true"},
      {"Probe.Echo3({x = 1, y = 2, z = 3})", "(1.00, 2.00, 3.00)"},  // a plain table with the fields
      {"Probe.Echo3(Vector2(1, 2))", "(1.00, 2.00, 0.00)"},          // implicit conversion
      {"Probe.Echo2(Vector3(1, 2, 3))", "(1.00, 2.00)"},
      {"Probe.EchoColor(Color32(255, 0, 51, 255))", "RGBA(1.000, 0.000, 0.200, 1.000)"},
      {"Probe.EchoColor({r = 1, g = 0, b = 0})", "RGBA(1.000, 0.000, 0.000, 1.000)"},
      {"Probe.EchoColor32(Color(1, 0.5, 0.2, 1))", "RGBA(255, 128, 51, 255)"},
      {"Probe.EchoColor32({r = 300, g = -4, b = 1.6, a = 255})", "RGBA(255, 0, 2, 255)"},
      {"Probe.EchoRect(Rect(1, 2, 3, 4))", "(x:1.00, y:2.00, width:3.00, height:4.00)"},
      {"Probe.EchoRay(Ray(Vector3.one, Vector3(0, 2, 0))).direction", "(0.00, 1.00, 0.00)"},
      {"Probe.EchoQuaternion(Quaternion.Euler(0, 90, 0))", "(0.00000, 0.70711, 0.00000, 0.70711)"},
      {"Probe.EchoPlane(Plane(Vector3.up, 3))", "(normal:(0.00, 1.00, 0.00), distance:3.00)"},
      // Overloads: a table of the type itself wins; a convertible one comes last.
      {"Probe.Which(Vector2(1, 2))", "Vector2"},
      {"Probe.Which(Vector3(1, 2, 3))", "Vector3"},
      {"Probe.Which(Vector4(1, 2, 3, 4))", "Vector2"},  // both convert; the first declared wins
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.expr), c.shown) << c.expr;
  // Get copies the fields out and Push builds a new table, so `w` is not `v` and writing to it
  // must leave `v` as it was.
  vm->DoString("v = Vector3(1, 2, 3); w = Probe.Echo3(v); w.x = 9");
  EXPECT_EQ(Str("v"), "(1.00, 2.00, 3.00)");
}

// An array-style table fails because its keys are 1 to 3, not x, y and z. A Quaternion does have
// x, y and z, but a tagged table is judged by its kind alone and its fields are not looked at. An
// empty table given for the optional `up` is an error and is not treated as a missing argument.
TEST_F(ValueTypesLuaTest, BadTablesAreArgumentErrorsNamingTheFunction) {
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
      {"Probe.Echo3({1, 2, 3})", "bad argument #1 to 'Echo3' (Vector3 expected, got table)"},
      {"Probe.Echo3({x = 1, y = 2})", "bad argument #1 to 'Echo3' (Vector3 expected, got table)"},
      {"Probe.Echo3({x = 1, y = 2, z = 'three'})", "bad argument #1 to 'Echo3' (Vector3 expected, got table)"},
      {"Probe.Echo3(Color.red)", "bad argument #1 to 'Echo3' (Vector3 expected, got Color)"},
      {"Probe.Echo3(Quaternion.identity)", "bad argument #1 to 'Echo3' (Vector3 expected, got Quaternion)"},
      {"Probe.Echo3(5)", "bad argument #1 to 'Echo3' (Vector3 expected, got number)"},
      {"Probe.EchoColor(Vector3.one)", "bad argument #1 to 'EchoColor' (Color expected, got Vector3)"},
      {"Probe.Which('x')", "no overload of 'Which' matches the arguments (string)"},
      {"Quaternion.LookRotation(Vector3.forward, {})", "bad argument #2 to 'LookRotation' (Vector3 expected, got table)"},
  };
  // Searches for the message within the error, so text that Lua puts around it does not matter.
  for (const auto& c : cases) EXPECT_NE(ErrorOf(c.code).find(c.message), std::string::npos) << c.code << ": " << ErrorOf(c.code);
}

}  // namespace
}  // namespace qz::engine
