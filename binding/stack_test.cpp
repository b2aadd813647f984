#include "binding/stack.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "binding/registry.h"

namespace {

using qz::lua::Vm;

class StackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = Vm::Create();
    qz::lua::Registry r(*vm_);
    r.Namespace("S")
        .Function("Bytes", [](const std::vector<uint8_t>& b) { return b; })
        .Function("Span", [](std::span<const uint8_t> b) { return std::vector<uint8_t>(b.begin(), b.end()); })
        .Function("Size", [](std::span<const uint8_t> b) { return b.size(); })
        .Function("Str", [](const std::string& s) { return s; })
        .Function("U32", [](uint32_t v) { return v; })
        .Function("U8", [](uint8_t v) { return v; })
        .Function("I64", [](int64_t v) { return v; })
        .Function("Dbl", [](double v) { return v; })
        .Function("Flag", [](bool v) { return v; })
        .Function("Opt", [](std::optional<std::string> v) { return v; })
        .Function("Sum", [](const std::vector<int>& v) {
          int s = 0;
          for (int x : v) s += x;
          return s;
        })
        .Function("Seq", [](int n) { return std::vector<std::string>(static_cast<size_t>(n), "x"); })
        .Function("Map", [](const std::map<std::string, int>& m) { return m; });
  }
  std::string Eval(const std::string& expr) {
    vm_->DoString("__result = tostring(" + expr + ")");
    return vm_->Globals().Get<std::string>("__result");
  }
  std::shared_ptr<Vm> vm_;
};

TEST_F(StackTest, ByteStringsKeepEveryByte) {
  struct Case {
    const char* lua;
    std::size_t size;
  } cases[] = {{"''", 0}, {"'\\0'", 1}, {"'a\\0b\\0'", 4}, {"'\\255\\0\\1'", 3}, {"string.rep('\\0', 70000)", 70000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lua);
    EXPECT_EQ(Eval(std::string("S.Bytes(") + c.lua + ") == " + c.lua), "true");
    EXPECT_EQ(Eval(std::string("S.Span(") + c.lua + ") == " + c.lua), "true");
    EXPECT_EQ(Eval(std::string("S.Size(") + c.lua + ")"), std::to_string(c.size));
    EXPECT_EQ(Eval(std::string("S.Str(") + c.lua + ") == " + c.lua), "true");
    // The same bytes as a System.Bytes value: taken by byte parameters, read back as the string.
    EXPECT_EQ(Eval(std::string("S.Bytes(System.Bytes(") + c.lua + ")) == " + c.lua), "true");
    EXPECT_EQ(Eval(std::string("S.Size(System.Bytes(") + c.lua + "))"), std::to_string(c.size));
    EXPECT_EQ(Eval(std::string("tostring(System.Bytes(") + c.lua + ")) == " + c.lua), "true");
    EXPECT_EQ(Eval(std::string("#System.Bytes(") + c.lua + ")"), std::to_string(c.size));
    EXPECT_EQ(Eval(std::string("System.Bytes(System.Bytes(") + c.lua + ")) == System.Bytes(" + c.lua + ")"), "true");
  }
}

TEST_F(StackTest, ByteArrayValue) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"System.Bytes == CS.System.Bytes", "true"},
      {"System.Bytes('ab') == System.Bytes('ab')", "true"},
      {"System.Bytes('ab') == System.Bytes('a\\0')", "false"},
      {"System.Bytes('ab') == 'ab'", "false"},  // a value of its own, not a string
      {"type(System.Bytes('ab'))", "userdata"},
      {"getmetatable(System.Bytes(''))", "false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
  struct Refused {
    const char* call;
    const char* error;
  } refused[] = {
      {"S.Str(System.Bytes('x'))", "bad argument #1 to 'Str' (string expected, got System.Bytes)"},
      {"System.Bytes(1)", "bad argument #1 to 'System.Bytes' (string expected, got number)"},
      {"System.Bytes()", "bad argument #1 to 'System.Bytes' (string expected, got no value)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.call);
    vm_->DoString(std::string("ok, err = pcall(function() return ") + c.call + " end)");
    EXPECT_EQ(Eval("ok"), "false");
    EXPECT_NE(Eval("err").find(c.error), std::string::npos) << Eval("err");
  }
}

TEST_F(StackTest, Numbers) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"S.U32(0)", "0"},
      {"S.U32(4294967295)", "4294967295"},
      {"S.U8(255)", "255"},
      {"S.I64(math.maxinteger)", "9223372036854775807"},
      {"S.I64(math.mininteger)", "-9223372036854775808"},
      {"S.U32(2^32 - 1)", "4294967295"},
      {"S.U32(3.0)", "3"},  // an integral float is accepted for an integer
      {"math.type(S.U32(3.0))", "integer"},
      {"S.Dbl(2)", "2.0"},
      {"S.Dbl(0.25)", "0.25"},
      {"S.Flag(true)", "true"},
      {"S.Flag(nil)", "false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
}

TEST_F(StackTest, RefusedValues) {
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      // A number outside the parameter's type is refused, not wrapped.
      {"S.U32(-1)", "bad argument #1 to 'U32' (value -1 out of range 0..4294967295)"},
      {"S.U32(2^32)", "bad argument #1 to 'U32' (value 4294967296 out of range 0..4294967295)"},
      {"S.U8(256)", "bad argument #1 to 'U8' (value 256 out of range 0..255)"},
      // As Lua's own functions say it for a float with no integer value.
      {"S.U32(1.5)", "bad argument #1 to 'U32' (number has no integer representation)"},
      {"S.I64(2^63)", "bad argument #1 to 'I64' (number has no integer representation)"},
      {"S.U32(0/0)", "bad argument #1 to 'U32' (number has no integer representation)"},
      {"S.U32('1')", "integer expected, got string"},
      {"S.Dbl('1')", "number expected, got string"},
      {"S.Str(1)", "string expected, got number"},
      {"S.Bytes({})", "string expected, got table"},
      {"S.Flag(0)", "boolean expected, got number"},
      {"S.Sum({1, 'x'})", "table of matching elements expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    vm_->DoString(std::string("ok, err = pcall(function() return ") + c.call + " end)");
    EXPECT_EQ(Eval("ok"), "false");
    EXPECT_NE(Eval("err").find(c.error), std::string::npos) << Eval("err");
  }
}

TEST_F(StackTest, OptionalAndContainers) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"S.Opt(nil)", "nil"},
      {"S.Opt()", "nil"},
      {"S.Opt('v')", "v"},
      {"S.Sum({1, 2, 3})", "6"},
      {"S.Sum({})", "0"},
      {"#S.Seq(3)", "3"},
      {"S.Seq(2)[2]", "x"},
      {"S.Map({a = 1, b = 2}).b", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
}

}  // namespace
