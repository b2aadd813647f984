#include "binding/modules/builtin_modules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "binding/builtins.h"
#include "binding/vm.h"

namespace qz::lua::modules {
namespace {

class BuiltinModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinModules();
    RegisterBuiltinModules();  // a second call changes nothing
  }
};

TEST_F(BuiltinModulesTest, EveryVmFindsPbAndTheSocketModule) {
  auto paths = Builtins::Paths();
  EXPECT_EQ(std::count(paths.begin(), paths.end(), std::string(kLuaSocketScriptDir) + "/?.lua"), 1);

  auto vm = Vm::Create();
  EXPECT_NO_THROW(vm->DoString(R"lua(
    assert(not package.path:find("%./") and not package.cpath:find("%./"), package.path)
    -- Only package.preload can find pb, socket.core and mime.core: no file is searched for them.
    local searchers = package.searchers
    package.searchers = { searchers[1] }
    local pb = require "pb"
    assert(type(pb.encode) == "function" and pb.loadproto == pb.loadtext)
    assert(type(require("socket.core").tcp) == "function" and require("mime.core"))
    package.searchers = searchers
    local socket = require "socket"
    assert(socket.tcp and require("socket.http").request and require("ltn12") and require("mime").b64)
  )lua"));
}

TEST_F(BuiltinModulesTest, EachVmHasItsOwnSchemas) {
  auto first = Vm::Create();
  auto second = Vm::Create();
  first->DoString(R"lua(
    local pb = require "pb"
    assert(pb.loadtext("syntax = 'proto3'; package v; message M { int32 x = 1; }", "v.proto"))
  )lua");
  EXPECT_NO_THROW(second->DoString(R"lua(
    local pb = require "pb"
    assert(pb.type("v.M") == nil)
    assert(pb.loadtext("syntax = 'proto3'; package v; message M { string x = 1; }", "v.proto"))
  )lua"));
  EXPECT_NO_THROW(first->DoString(R"lua(
    local pb = require "pb"
    assert(pb.decode("v.M", pb.encode("v.M", { x = 5 })).x == 5)
  )lua"));
}

TEST_F(BuiltinModulesTest, ModuleErrorsReachTheCallerAsLuaErrors) {
  auto vm = Vm::Create();
  try {
    vm->DoString("require('pb').decode('no.Such', '')", "bad_decode");
    FAIL() << "expected a LuaError";
  } catch (const LuaError& e) {
    EXPECT_NE(std::string(e.what()).find("pb.decode: unknown message type 'no.Such'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qz::lua::modules
