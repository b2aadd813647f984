/*
 * Exercises Vm through its public calls: running and loading chunks, looking up globals, finding
 * modules, collecting garbage and closing. Each test creates its own VM, so script globals and
 * package settings do not carry over, while Builtins and Bindings are filled without a VM. Results
 * mostly come back through Eval as strings; failures come back as LuaError, whose text is
 * compared. The module tests use searchers that return bytes from memory, or files in a temporary
 * folder.
 */
#include "binding/vm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "binding/bindings.h"
#include "binding/builtins.h"
#include "binding/registry.h"

namespace {

using qz::lua::LuaError;
using qz::lua::Vm;

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The value travels through the global __result, which each call overwrites. tostring lets nil,
// booleans and numbers be compared as text, so a missing field reads as "nil". The text goes
// inside a call, so it must be an expression, not a statement.
std::string Eval(Vm& vm, const std::string& expr) {
  vm.DoString("__result = tostring(" + expr + ")");
  return vm.Globals().Get<std::string>("__result");
}

TEST(Vm, RuntimeErrorThrowsWithMessageAndTraceback) {
  auto vm = Vm::Create();
  try {
    vm->DoString("local function inner() error('boom') end\ninner()", "mychunk");
    FAIL() << "no throw";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "[string \"mychunk\"]:1: boom");
    EXPECT_EQ(e.traceback().rfind("stack traceback:", 0), 0u) << e.traceback();
    EXPECT_NE(e.traceback().find("inner"), std::string::npos) << e.traceback();
    EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
  }
}

// Lua compiles a whole chunk before running it, so the syntax error in the second statement keeps
// the valid first one from setting ran.
TEST(Vm, SyntaxErrorThrowsWithoutRunning) {
  auto vm = Vm::Create();
  EXPECT_THROW(vm->DoString("x = 1 +"), LuaError);
  EXPECT_THROW(vm->DoString("ran = true; x = = 2"), LuaError);
  EXPECT_FALSE(vm->Global("ran").has_value());
}

TEST(Vm, NonStringErrorValuesAreDescribed) {
  auto vm = Vm::Create();
  try {
    vm->DoString("error({})");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "(error object is a table value)");
  }
  try {
    vm->DoString("error(setmetatable({}, {__tostring = function() return 'custom' end}))");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "custom");
  }
}

// Tries each chunk form against each mode. The dumped function and the text both return 42, so one
// expected value serves every row that loads.
TEST(Vm, LoadModes) {
  auto vm = Vm::Create();
  vm->DoString("__bin = string.dump(function() return 42 end)");
  std::string binary = vm->Globals().Get<std::string>("__bin");
  std::string text = "return 42";
  struct Case {
    const std::string* code;
    const char* mode;
    bool loads;
  } cases[] = {
      {&text, "t", true},  {&text, "b", false},  {&text, "bt", true},
      {&binary, "t", false}, {&binary, "b", true}, {&binary, "bt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code == &text ? "text" : "binary") + " mode " + c.mode);
    if (c.loads) {
      EXPECT_EQ(vm->LoadBuffer(Bytes(*c.code), "m", c.mode).Call<int>(), 42);
    } else {
      EXPECT_THROW(vm->LoadBuffer(Bytes(*c.code), "m", c.mode), LuaError);
    }
  }
}

TEST(Vm, ChunkNameAppearsInErrors) {
  auto vm = Vm::Create();
  try {
    vm->DoString("\n\nerror('x')", "boot");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "[string \"boot\"]:3: x");
  }
}

// A path resolves when its last step holds anything but nil, so the false in Frame.sub.f is found.
// A step into nil or into the number 5, and an empty step as in "Frame..sub" or "Frame.", gives no
// value and does not throw.
TEST(Vm, DottedPathLookup) {
  auto vm = Vm::Create();
  vm->DoString(R"(
    Frame = { MessageToLua = function() end, num = 5, sub = { leaf = "v", f = false } }
  )");
  struct Case {
    const char* path;
    bool found;
    int type;
  } cases[] = {
      {"Frame", true, LUA_TTABLE},
      {"Frame.MessageToLua", true, LUA_TFUNCTION},
      {"Frame.sub.leaf", true, LUA_TSTRING},
      {"Frame.sub.f", true, LUA_TBOOLEAN},
      {"Frame.missing", false, 0},
      {"Frame.missing.deeper", false, 0},
      {"Frame.num.x", false, 0},
      {"Frame.sub.leaf.x", false, 0},
      {"Nothing.At.All", false, 0},
      {"", false, 0},
      {"Frame..sub", false, 0},
      {"Frame.", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = vm->Global(c.path);
    ASSERT_EQ(r.has_value(), c.found);
    if (c.found) {
      EXPECT_EQ(r->Type(), c.type);
    }
  }
  EXPECT_TRUE(vm->GlobalFunction("Frame.MessageToLua").has_value());
  EXPECT_FALSE(vm->GlobalFunction("Frame.sub").has_value());
  EXPECT_TRUE(vm->GlobalTable("Frame.sub").has_value());
  EXPECT_FALSE(vm->GlobalTable("Frame.MessageToLua").has_value());
}

// Lookup honours metamethods, so a script error raised in __index comes out as LuaError and is not
// taken for a missing name.
TEST(Vm, PathLookupThroughFailingIndexThrows) {
  auto vm = Vm::Create();
  vm->DoString("Bad = setmetatable({}, {__index = function() error('no way') end})");
  EXPECT_THROW(vm->Global("Bad.x"), LuaError);
}

// A module opener in the C form require expects. lua_setfield pops the string and leaves the table
// on top, and returning 1 hands that table over as the module's value.
int OpenTestBuiltin(lua_State* L) {
  lua_newtable(L);
  lua_pushliteral(L, "builtin");
  lua_setfield(L, -2, "name");
  return 1;
}

TEST(Vm, BuiltinsGoIntoPreload) {
  // Add takes no VM and comes before Create, whose preload table is then checked; RegisterBuiltin
  // below touches just the VM it is called on.
  qz::lua::Builtins::Add("qz_test_builtin", &OpenTestBuiltin);
  auto vm = Vm::Create();
  EXPECT_EQ(Eval(*vm, "type(package.preload.qz_test_builtin)"), "function");
  EXPECT_EQ(Eval(*vm, "require('qz_test_builtin').name"), "builtin");

  auto other = Vm::Create();
  other->RegisterBuiltin("qz_only_here", &OpenTestBuiltin);
  EXPECT_EQ(Eval(*other, "require('qz_only_here').name"), "builtin");
  EXPECT_EQ(Eval(*vm, "package.preload.qz_only_here"), "nil");
}

// Stock Lua search paths contain "./" entries, which tie module lookup to the process's current
// folder; a new VM must have none.
TEST(Vm, SearchPathsAreExplicit) {
  auto vm = Vm::Create();
  std::string path = Eval(*vm, "package.path");
  std::string cpath = Eval(*vm, "package.cpath");
  EXPECT_EQ(path.find("./"), std::string::npos) << path;
  EXPECT_EQ(cpath.find("./"), std::string::npos) << cpath;
  vm->AddPath("/nonexistent/?.lua");
  vm->AddCPath("/nonexistent/?.so");
  EXPECT_NE(Eval(*vm, "package.path").find("/nonexistent/?.lua"), std::string::npos);
  EXPECT_NE(Eval(*vm, "package.cpath").find("/nonexistent/?.so"), std::string::npos);
}

TEST(Vm, ModuleInWorkingFolderDoesNotLoad) {
  auto dir = std::filesystem::temp_directory_path() / "qz_binding_cwd_test";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "stray_mod.lua") << "return 'stray'"; }
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto vm = Vm::Create();
  // A flag in place of FAIL, which would return from the test at once and leave the process in the
  // changed folder with the files still there.
  bool loaded = true;
  try {
    vm->DoString("require 'stray_mod'");
  } catch (const LuaError& e) {
    loaded = false;
    EXPECT_NE(e.message().find("module 'stray_mod' not found"), std::string::npos) << e.message();
  }
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(loaded);
}

TEST(Vm, SearcherOrder) {
  auto dir = std::filesystem::temp_directory_path() / "qz_binding_path_test";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "both.lua") << "return 'path'"; }
  { std::ofstream(dir / "pathonly.lua") << "return 'path'"; }

  auto vm = Vm::Create();
  vm->AddPath((dir / "?.lua").string());
  vm->RegisterBuiltin("pre", &OpenTestBuiltin);
  std::vector<std::string> asked;
  // Bytes mean the module was found; nullopt passes the request on to the next searcher. The log
  // in asked shows who was consulted, not just who won.
  vm->AddSearcher([&asked](const std::string& m) -> std::optional<std::vector<uint8_t>> {
    asked.push_back("first:" + m);
    if (m == "pre" || m == "both" || m == "first") return Bytes("return 'first'");
    return std::nullopt;
  });
  vm->AddSearcher([&asked](const std::string& m) -> std::optional<std::vector<uint8_t>> {
    asked.push_back("second:" + m);
    if (m == "first" || m == "second") return Bytes("return 'second'");
    return std::nullopt;
  });
  struct Case {
    const char* module;
    const char* result;
  } cases[] = {
      {"pre", "table"},  // preload wins over every searcher
      {"first", "first"},
      {"second", "second"},
      {"both", "first"},  // host searchers before package.path
      {"pathonly", "path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    // The builtin's value is a table, whose tostring holds an address, so the wrapper replaces it
    // with the fixed word 'table'.
    std::string r = Eval(*vm, std::string("(function(v) return type(v) == 'table' and 'table' or v end)(require('") +
                                  c.module + "'))");
    EXPECT_EQ(r, c.result);
  }
  // Zero calls show that the search stops at the first hit: preload answered pre, and the first
  // searcher answered first.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "first:pre"), 0);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "second:first"), 0);
  std::filesystem::remove_all(dir);
}

TEST(Vm, SearcherChunkIsNamedAfterModuleAndGetsItsName) {
  auto vm = Vm::Create();
  vm->AddSearcher([](const std::string& m) -> std::optional<std::vector<uint8_t>> {
    if (m == "a.b") return Bytes("local name = ...\nif name ~= 'a.b' then error('got ' .. tostring(name)) end\nerror('inside')");
    return std::nullopt;
  });
  try {
    vm->DoString("require 'a.b'");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_NE(e.message().find("[string \"a.b\"]:3: inside"), std::string::npos) << e.message();
  }
}

TEST(Vm, MissingModuleNamesEverySearcher) {
  auto vm = Vm::Create();
  vm->AddSearcher([](const std::string&) { return std::optional<std::vector<uint8_t>>(); });
  try {
    vm->DoString("require 'nowhere'");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_NE(e.message().find("module 'nowhere' not found"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("no field package.preload['nowhere']"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("no module 'nowhere' from the host's searcher"), std::string::npos) << e.message();
  }
}

// The file searchers speak only of places they searched: with package.path or package.cpath
// empty they say nothing; once a place is given, it is listed.
TEST(Vm, MissingModuleListsOnlyThePlacesSearched) {
  auto vm = Vm::Create();
  // Empty templates, from an empty path or from bare semicolons, must add no line to the error.
  // The true passed to find turns off patterns, so dots and brackets match literally.
  vm->DoString(R"(
    package.path, package.cpath = "", ""
    local ok, err = pcall(require, "gone.away")
    assert(not ok and err:find("module 'gone.away' not found", 1, true), err)
    assert(err:find("no field package.preload['gone.away']", 1, true), err)
    assert(not err:find("no file", 1, true), err)
    package.path, package.cpath = ";;", ";"
    ok, err = pcall(require, "gone.away")
    assert(not err:find("no file", 1, true), err)
    package.path, package.cpath = "", ""
  )");
  // The dot in gone.away becomes a slash in both paths. Lua also tries a C library named after the
  // root, which is why gone.so is expected besides gone/away.so.
  vm->AddPath("/nonexistent/?.lua");
  vm->AddCPath("/nonexistent/?.so");
  vm->DoString(R"(
    local ok, err = pcall(require, "gone.away")
    assert(not ok and err:find("no file '/nonexistent/gone/away.lua'", 1, true), err)
    assert(err:find("no file '/nonexistent/gone/away.so'", 1, true), err)
    assert(err:find("no file '/nonexistent/gone.so'", 1, true), err)
    assert(not err:find("no file ''", 1, true), err)
  )");
}

TEST(Vm, SearcherFailureIsAScriptError) {
  auto vm = Vm::Create();
  vm->AddSearcher([](const std::string&) -> std::optional<std::vector<uint8_t>> {
    throw std::runtime_error("cannot read file x.luac");
  });
  vm->DoString("ok, err = pcall(require, 'x')");
  EXPECT_EQ(Eval(*vm, "ok"), "false");
  EXPECT_NE(Eval(*vm, "err").find("cannot read file x.luac"), std::string::npos);
}

TEST(Vm, SearcherBuffersLoadAsTextUnlessBinaryAllowed) {
  auto vm = Vm::Create();
  vm->DoString("__bin = string.dump(function() return 'from binary' end)");
  auto binary = vm->Globals().Get<std::vector<uint8_t>>("__bin");
  vm->AddSearcher([&binary](const std::string& m) -> std::optional<std::vector<uint8_t>> {
    if (m == "bin1" || m == "bin2") return binary;
    return std::nullopt;
  });
  EXPECT_FALSE(vm->BinaryModulesAllowed());
  try {
    vm->DoString("require 'bin1'");
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_NE(e.message().find("attempt to load a binary chunk"), std::string::npos) << e.message();
  }
  vm->SetBinaryModulesAllowed(true);
  EXPECT_EQ(Eval(*vm, "require 'bin2'"), "from binary");
}

struct Counted {
  static int live;
  Counted() { ++live; }
  ~Counted() { --live; }
};
int Counted::live = 0;

void RegisterCounted(qz::lua::Registry& r) { r.Namespace("VmTest").Class<Counted>("Counted").Constructor<>(); }

TEST(Vm, BindingSetsApplyToEveryNewVm) {
  qz::lua::Bindings::Add(&RegisterCounted);
  qz::lua::Bindings::Add(&RegisterCounted);  // once only
  auto vm = Vm::Create();
  EXPECT_EQ(Eval(*vm, "type(VmTest.Counted)"), "table");
  EXPECT_EQ(Eval(*vm, "CS.VmTest.Counted == VmTest.Counted"), "true");
}

TEST(Vm, CloseRunsFinalizersAndKillsRefs) {
  Counted::live = 0;
  auto vm = Vm::Create();
  qz::lua::Registry r(*vm);
  RegisterCounted(r);
  // The global keep holds the object, so it cannot be collected early; the count falls to 0 when
  // Close runs its finalizer.
  vm->DoString("keep = VmTest.Counted(); f = function() return 1 end");
  auto f = *vm->GlobalFunction("f");
  EXPECT_EQ(Counted::live, 1);
  vm->Close();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_TRUE(vm->IsClosed());
  try {
    f.Call<int>();
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_STREQ(e.what(), "the Lua VM is closed");
  }
  EXPECT_THROW(vm->DoString("x = 1"), LuaError);
}

TEST(Vm, TickRunsGarbageCollection) {
  auto vm = Vm::Create();
  // With the collector stopped only Tick's steps can free the table.
  vm->DoString("collectgarbage('stop'); weak = setmetatable({}, {__mode = 'v'}); weak[1] = {}");
  // The number of steps a collection cycle takes is not fixed, so the loop ticks until the weak
  // entry is cleared, with 10000 as a bound that keeps a failure from hanging.
  for (int i = 0; i < 10000 && Eval(*vm, "weak[1]") != "nil"; ++i) vm->Tick();
  EXPECT_EQ(Eval(*vm, "weak[1]"), "nil");
}

}  // namespace

namespace {

// An object living in Lua that holds a script function of the same VM: a cycle only Close breaks.
struct Holder {
  qz::lua::LuaFunction fn;
};

// The ring runs from the VM to the userdata h, to its Holder, to fn, and from fn back to the VM.
// Dropping the test's own pointer therefore frees nothing until Close destroys h.
TEST(Vm, CloseBreaksCycleThroughBoundObjects) {
  auto vm = qz::lua::Vm::Create();
  qz::lua::Registry r(*vm);
  r.Namespace("Cyc").Class<Holder>("Holder").Constructor<>().Field("fn", &Holder::fn);
  vm->DoString("h = Cyc.Holder(); h.fn = function() return h end");
  std::weak_ptr<qz::lua::Vm> weak = vm;
  // Owns nothing: it is valid as long as the cycle keeps the VM alive and must not be used after
  // Close.
  qz::lua::Vm* raw = vm.get();
  vm.reset();
  ASSERT_FALSE(weak.expired());  // kept by the cycle
  raw->Close();                  // the finalizer drops the last owner while closing
  EXPECT_TRUE(weak.expired());
}

}  // namespace
