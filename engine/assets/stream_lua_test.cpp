/*
 * Runs Lua scripts against the bound streams and checks the globals they set, then the error texts
 * for a missing file, a buffer that is too small, an unknown origin and a closed stream. Scripts
 * find the fixture's folder in the global dir.
 */
#include "engine/assets/stream_lua.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/engine_lua_test_support.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

class StreamLuaTest : public testing::EngineScriptTest {
 protected:
  void SetUp() override {
    qz::lua::Bindings::Add(&RegisterStreamLua);
    EngineScriptTest::SetUp();
    vm->SetGlobal("dir", folder.path().string() + "/");
  }
  TestFolder folder;
};

TEST_F(StreamLuaTest, ScriptsReadSeekAndWriteStreams) {
  // The temporary ofstream is destroyed at the end of this statement, which flushes the ten digits
  // before the script opens the file.
  std::ofstream(folder.path() / "in.bin", std::ios::binary) << "0123456789";
  Run(R"(
    local f = System.IO.FileStream(dir .. "in.bin")
    n, buf = f:Read("----", 1, 3)
    afterRead = f.Position
    f.Position = 8
    tailN, tail = f:Read("..", 0, 2)
    fromEnd = f:Seek(-3, 2)
    length = f.Length
    name = f.Name
    f:Dispose()
    local m = System.IO.MemoryStream("abc")
    mn, mb = m:Read("xxx", 0, 3)
  )");
  // Three bytes go in at index 1 of the four dashes, giving -012 and position 3. From position 8
  // the two bytes 89 remain, and seeking -3 from the end of 10 bytes gives 7.
  EXPECT_EQ(Eval<int>("n"), 3);
  EXPECT_EQ(Eval<std::string>("buf"), "-012");
  EXPECT_EQ(Eval<int>("afterRead"), 3);
  EXPECT_EQ(Eval<std::string>("tail"), "89");
  EXPECT_EQ(Eval<int>("fromEnd"), 7);
  EXPECT_EQ(Eval<int>("length"), 10);
  EXPECT_EQ(Eval<std::string>("name"), (folder.path() / "in.bin").string());
  EXPECT_EQ(Eval<std::string>("mb"), "abc");
  EXPECT_NE(ErrorOf("System.IO.FileStream(dir .. 'missing')").find("Could not find file"), std::string::npos);
  EXPECT_NE(ErrorOf("System.IO.MemoryStream('ab'):Read('x', 0, 2)").find("do not fit a buffer of 1"), std::string::npos);
  EXPECT_NE(ErrorOf("System.IO.MemoryStream('ab'):Seek(0, 3)").find("origin must be 0, 1 or 2"), std::string::npos);
  EXPECT_NE(ErrorOf("local f = System.IO.FileStream(dir .. 'in.bin'); f:Close(); f:Read('x', 0, 1)").find("closed"),
            std::string::npos);
}

}  // namespace
}  // namespace qz::engine
