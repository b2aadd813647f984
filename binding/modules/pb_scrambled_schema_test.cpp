// The scrambled schema road as the game scripts walk it: in the script host's VM, a scrambled
// .proto buffer goes through LuaUsage.LuaEnvManager.wahaha2 and straight into pb.loadtext.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "binding/bindings.h"
#include "binding/modules/builtin_modules.h"
#include "binding/modules/module_test_support.h"
#include "binding/vm.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_host_lua.h"
#include "script_host/script_host_test_support.h"
#include "tools/scramble/scramble.h"

namespace qz::lua::modules {
namespace {

using testing::ReadFile;

// The scrambled file format as the scramble tool writes it, over Lua strings.
std::string Scramble(const std::string& payload, const std::string& key) {
  // The key must have at least k.size() characters, because copy_n reads exactly that many without
  // checking.
  qz::tools::ScrambleKey k{};
  std::copy_n(key.begin(), k.size(), k.begin());
  const auto out = qz::tools::Scramble({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()}, k);
  return {out.begin(), out.end()};
}

// Same .proto sources as the pb module tests use, read here as plain text and scrambled in memory.
const std::string kSrc = QZ_PB_TESTDATA_SRC;

// Adds nothing to the script host's fixture except a suite name of its own.
class PbScrambledSchemaTest : public LuaUsage::testing::ScriptHostTest {};

// Scrambles the two schema texts in C++, then lets Lua descramble, load and use them.
TEST_F(PbScrambledSchemaTest, ScrambledSchemasLoadThroughTheHostDescrambler) {
  struct Case {
    const char* name;
    std::string key;
  };
  // One key for each way of applying it, so both branches are walked with the same schemas.
  const std::vector<Case> cases = {
      {"key applied as stored", std::string("\x02\x11\x22\x33\x44\x55\x66\x77\x88\x99", 10)},
      {"key applied reversed", std::string("\x03\x11\x22\x33\x44\x55\x66\x77\x88\x9b", 10)},
  };
  // Both pointers are held for the whole loop, and the two cases share one VM.
  auto host = LuaUsage::LuaEnvManager::Instance();
  std::shared_ptr<Vm> vm = host->LuaEnv();
  ASSERT_TRUE(vm);
  // Because the VM is shared, the script starts with pb.clear(). Without it the second round would
  // find the first round's schemas, and loading the same text again would succeed without building
  // anything.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vm->SetGlobal("common_scrambled", Scramble(ReadFile(kSrc + "/common.proto"), c.key));
    vm->SetGlobal("all_scrambled", Scramble(ReadFile(kSrc + "/all_types.proto"), c.key));
    // A failed assert in the script reaches C++ as an exception. The descrambled text opens with a
    // line of 13 slashes plus CR LF, 15 characters in all, which the .proto parser skips as a
    // comment. The raw bytes are loaded under a name of their own, so the refusal comes from their
    // content and not from a clash with a loaded file.
    EXPECT_NO_THROW(vm->DoString(R"lua(
      local pb = require "pb"
      pb.clear()
      local wahaha2 = LuaUsage.LuaEnvManager.wahaha2
      local text = wahaha2(common_scrambled)
      assert(text:sub(1, 15) == "/////////////\r\n", text:sub(1, 15))
      assert(pb.loadtext(text, "common.proto"))
      assert(pb.loadtext(wahaha2(all_scrambled), "all_types.proto"))
      local value = { f_string = "\u{e9}", cards = { [3] = { suit = "CLUBS", rank = 1 } }, suit = "SPADES" }
      local back = pb.decode("qztest.AllTypes", pb.encode("qztest.AllTypes", value))
      assert(back.f_string == value.f_string and back.cards[3].suit == "CLUBS" and back.suit == "SPADES")
      -- The scrambled bytes themselves are refused by the parser, with a position.
      local ok, message = pb.loadtext(common_scrambled, "raw.proto")
      assert(ok == false and message:find("^raw%.proto:1:"), message)
    )lua",
                                 "road"));
  }
}

}  // namespace
}  // namespace qz::lua::modules
