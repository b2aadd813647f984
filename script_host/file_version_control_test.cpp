#include "script_host/file_version_control.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "binding/lua_error.h"
#include "engine/assets/file_stream.h"
#include "engine/assets/stream.h"
#include "script_host/script_utils_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using LuaUsage::testing::ReadBytes;

Bytes Le(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes B(const std::string& s) { return {s.begin(), s.end()}; }
Bytes Entry(const std::string& name, const Bytes& content) {
  return Cat({Le(static_cast<std::int32_t>(name.size())), B(name), Le(static_cast<std::int32_t>(content.size())), content});
}

class PackTest : public LuaUsage::testing::UtilsTest {};

TEST_F(PackTest, WritesTheExactBytesOfTheFormat) {
  FileVersionControl pack;
  ASSERT_TRUE(pack.WriteToFile(Path("empty.pack")));
  EXPECT_EQ(ReadBytes(Path("empty.pack")), Bytes({0, 0, 0, 0}));

  pack.AddFile("a", {1, 2, 3});
  ASSERT_TRUE(pack.WriteToFile(Path("one.pack")));
  EXPECT_EQ(ReadBytes(Path("one.pack")), Bytes({1, 0, 0, 0, 1, 0, 0, 0, 0x61, 3, 0, 0, 0, 1, 2, 3}));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(root_)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2) << "no temporary file stays behind";
}

TEST_F(PackTest, NamesOfUpTo256BytesRoundTripAndLongerOnesAreRefused) {
  const std::string longest = std::string(128, 'n') + std::string(64, '\xC3') + std::string(64, '\xA9');
  ASSERT_EQ(longest.size(), 256u);
  FileVersionControl pack;
  pack.AddFile(longest, {7});
  ASSERT_TRUE(pack.WriteToFile(Path("p")));
  FileVersionControl back;
  ASSERT_TRUE(back.ReadFromFile(Path("p")));
  ASSERT_NE(back.GetFileBytes(longest), nullptr);
  EXPECT_EQ(*back.GetFileBytes(longest), Bytes({7}));

  EXPECT_THROW(pack.AddFile(std::string(257, 'n'), {1}), std::invalid_argument);
  // A 257-byte name written by another tool is refused on reading; the entry before it stays.
  WriteFile(root_ / "long.pack", Cat({Le(2), Entry("first", {1}), Entry(std::string(257, 'n'), {2})}));
  FileVersionControl reader;
  EXPECT_THROW(reader.ReadFromFile(Path("long.pack")), PackFormatError);
  EXPECT_NE(reader.GetFileBytes("first"), nullptr);
}

TEST_F(PackTest, MalformedPacksFailWithoutAllocatingTheirLengths) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"hostile content length", Cat({Le(2), Entry("ok", {9}), Le(1), B("x"), Le(0x7FFFFFFF), B("abc")})},
      {"hostile name length", Cat({Le(1), Le(0x7FFFFFFF)})},
      {"negative content length", Cat({Le(1), Le(1), B("x"), Le(-5)})},
      {"negative name length", Cat({Le(1), Le(-1)})},
      {"ends inside a content", Cat({Le(1), Le(1), B("x"), Le(10), B("abc")})},
      {"ends before a declared entry", Cat({Le(3), Entry("a", {1})})},
      {"ends inside a length", Cat({Le(1), Bytes({1, 0})})},
  };
  for (const Case& c : cases) {
    WriteFile(root_ / "bad.pack", c.bytes);
    FileVersionControl file;
    EXPECT_THROW(file.ReadFromFile(Path("bad.pack")), PackFormatError) << c.name;
    qz::engine::FileStream stream(Path("bad.pack"));
    FileVersionControl fromStream;
    EXPECT_THROW(fromStream.ReadFromStream(stream), PackFormatError) << c.name;
  }
  FileVersionControl kept;
  WriteFile(root_ / "bad.pack", cases[0].bytes);
  EXPECT_THROW(kept.ReadFromFile(Path("bad.pack")), PackFormatError);
  ASSERT_NE(kept.GetFileBytes("ok"), nullptr) << "entries before the fault stay added";
}

TEST_F(PackTest, ReadingAddsToThePackAndACountOfZeroReadsAsEmpty) {
  FileVersionControl pack;
  pack.AddFile("a", {1});
  pack.AddFile("keep", {5});
  WriteFile(root_ / "in.pack", Cat({Le(3), Entry("a", {2, 2}), Entry("b", {3}), Entry("", {})}));
  ASSERT_TRUE(pack.ReadFromFile(Path("in.pack")));
  EXPECT_EQ(*pack.GetFileBytes("a"), Bytes({2, 2}));
  EXPECT_EQ(*pack.GetFileBytes("b"), Bytes({3}));
  EXPECT_EQ(*pack.GetFileBytes("keep"), Bytes({5}));
  ASSERT_NE(pack.GetFileBytes(""), nullptr) << "an empty name and an empty content are entries too";
  EXPECT_TRUE(pack.GetFileBytes("")->empty());

  for (std::int32_t count : {0, -1}) {
    WriteFile(root_ / "zero.pack", Cat({Le(count), Entry("hidden", {1})}));
    FileVersionControl zero;
    EXPECT_TRUE(zero.ReadFromFile(Path("zero.pack")));
    EXPECT_TRUE(zero.entries().empty()) << count;
  }
  FileVersionControl none;
  EXPECT_FALSE(none.ReadFromFile(Path("missing.pack")));
}

TEST_F(PackTest, AFailedWriteKeepsTheOldPack) {
  FileVersionControl pack;
  pack.AddFile("old", {1});
  ASSERT_TRUE(pack.WriteToFile(Path("p")));
  const Bytes before = ReadBytes(Path("p"));
  pack.AddFile("new", Bytes(5000, 2));
  {
    // Files of this process may not grow past 1000 bytes for the moment: the write fails midway.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(pack.WriteToFile(Path("p")), std::runtime_error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(ReadBytes(Path("p")), before);
  for (const auto& e : std::filesystem::directory_iterator(root_)) {
    EXPECT_EQ(e.path().filename().string().find("p.tmp"), std::string::npos) << "left behind: " << e.path();
  }
}

TEST_F(PackTest, StreamReadingStopsAfterTheLastEntry) {
  WriteFile(root_ / "s.pack", Cat({Le(1), Entry("a", {1}), B("tail")}));
  qz::engine::FileStream stream(Path("s.pack"));
  FileVersionControl pack;
  ASSERT_TRUE(pack.ReadFromStream(stream));
  EXPECT_EQ(stream.Position(), 14);
}

TEST_F(PackTest, ScriptsUseEveryOperation) {
  WriteFile(Asset("packs/boot.bytes"), Cat({Le(1), Entry("main.lua", B("return 1"))}));
  Run(R"(
    local p = FileVersionControl()
    p:AddFile("a", "\1\2\3")
    p:AddFile("b", System.Bytes("\0\255"))
    p:AddFile("c", "x")
    p:RemoveFile("c")
    wrote = p:WriteToFile(dir .. "s.pack")
    local q = FileVersionControl()
    read = q:ReadFromFile(dir .. "s.pack")
    a, b, c = q:GetFileBytes("a"), q:GetFileBytes("b"), q:GetFileBytes("c")
    missing = q:ReadFromFile(dir .. "nothing.pack")
    local s = System.IO.FileStream(dir .. "s.pack")
    local r = FileVersionControl()
    streamed = r:ReadFromStream(s)
    pos = s.Position
    s:Close()
    fromMemory = r:ReadFromStream(System.IO.MemoryStream("\1\0\0\0\1\0\0\0m\1\0\0\0z"))
    m = r:GetFileBytes("m")
    native = r:ReadFromNativeBin("packs/boot")
    main = r:GetFileBytes("main.lua")
    noNative = r:ReadFromNativeBin("packs/none")
    r:Clean()
    cleaned = r:GetFileBytes("a")
    local ok, err = pcall(function() r:AddFile(string.rep("n", 257), "") end)
    longErr = err
    local bad = io.open(dir .. "bad.pack", "wb"); bad:write("\1\0\0\0\1\0\0\0x\255\255\255\127"); bad:close()
    ok, err = pcall(function() r:ReadFromFile(dir .. "bad.pack") end)
    badErr = err
  )");
  EXPECT_TRUE(Global<bool>("wrote"));
  EXPECT_TRUE(Global<bool>("read"));
  EXPECT_EQ(Global<std::string>("a"), "\1\2\3");
  EXPECT_EQ(Global<std::string>("b"), std::string("\0\xFF", 2));
  EXPECT_FALSE(Vm()->Global("c").has_value());
  EXPECT_FALSE(Global<bool>("missing"));
  EXPECT_TRUE(Global<bool>("streamed"));
  EXPECT_EQ(Global<std::int64_t>("pos"), std::filesystem::file_size(Path("s.pack")));
  EXPECT_TRUE(Global<bool>("fromMemory"));
  EXPECT_EQ(Global<std::string>("m"), "z");
  EXPECT_TRUE(Global<bool>("native"));
  EXPECT_EQ(Global<std::string>("main"), "return 1");
  EXPECT_FALSE(Global<bool>("noNative"));
  EXPECT_FALSE(Vm()->Global("cleaned").has_value());
  EXPECT_NE(Global<std::string>("longErr").find("a pack holds names of at most 256"), std::string::npos);
  EXPECT_NE(Global<std::string>("badErr").find("malformed script pack"), std::string::npos);
}

}  // namespace
