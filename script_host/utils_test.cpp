#include "script_host/utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/stream.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "script_host/lua_env_manager.h"
#include "script_host/script_utils_test_support.h"
#include "tools/scramble/scramble.h"

namespace LuaUsage {
namespace {

using qz::engine::Engine;
using qz::engine::LogCapture;
using qz::engine::LogType;
using testing::ReadBytes;
using testing::SampleText;
using testing::WithSize;
using testing::XzLzma;
namespace fs = std::filesystem;

class UtilsTest : public testing::UtilsTest {
 protected:
  std::string Text(const std::string& rel) {
    const auto b = ReadBytes(root_ / rel);
    return {b.begin(), b.end()};
  }
  // Steps frames until the script sets `global`; the worker thread may need a moment of real time.
  bool StepUntil(const std::string& global) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      Engine::Get().Step(0.016f);
      if (Vm()->Global(global).has_value()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // waits for the worker, not a frame
    }
    return false;
  }
};

// ---- LZMA

TEST_F(UtilsTest, ScriptsDecompressFilesAndMemory) {
  const std::string plain = SampleText(100000);
  WriteFile(root_ / "in.lzma", XzLzma(root_, plain));
  WriteFile(root_ / "sized.lzma", WithSize(XzLzma(root_, plain), static_cast<std::int64_t>(plain.size())));
  Run(R"(
    local U = LuaUsage.Utils
    fileOk = U.DecompressFile(dir .. "in.lzma", dir .. "deep/er/out.txt")
    sizedOk = U.DecompressFile(dir .. "sized.lzma", dir .. "sized.txt")
    local f = io.open(dir .. "in.lzma", "rb"); local image = f:read("a"); f:close()
    memOk = U.DecompressMemory(image, dir .. "mem/out.txt")
    bytesOk = U.DecompressMemory(System.Bytes(image), dir .. "mem/out2.txt")
  )");
  EXPECT_TRUE(Global<bool>("fileOk"));
  EXPECT_TRUE(Global<bool>("sizedOk"));
  EXPECT_TRUE(Global<bool>("memOk"));
  EXPECT_TRUE(Global<bool>("bytesOk"));
  EXPECT_EQ(Text("deep/er/out.txt"), plain) << "the target's folders are created";
  EXPECT_EQ(Text("sized.txt"), plain);
  EXPECT_EQ(Text("mem/out.txt"), plain);
  EXPECT_EQ(Text("mem/out2.txt"), plain);
}

TEST_F(UtilsTest, DecompressionFailuresReturnFalse) {
  auto good = XzLzma(root_, SampleText(20000));
  auto flipped = good;
  flipped[40] ^= 0x55;
  auto badProperties = good;
  badProperties[0] = 225;
  auto hugeDictionary = good;
  for (int i = 1; i <= 4; ++i) hugeDictionary[static_cast<std::size_t>(i)] = 0xFF;
  WriteFile(root_ / "good.lzma", good);
  WriteFile(root_ / "flipped.lzma", flipped);
  WriteFile(root_ / "props.lzma", badProperties);
  WriteFile(root_ / "huge.lzma", hugeDictionary);
  WriteFile(root_ / "short.lzma", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2));
  WriteFile(root_ / "declared.lzma", WithSize(good, std::int64_t{1} << 40));
  LogCapture log;
  ::testing::internal::CaptureStdout();
  Run(R"(
    local U = LuaUsage.Utils
    results = {}
    for _, name in ipairs({"flipped", "props", "huge", "short", "declared", "missing"}) do
      results[#results + 1] = U.DecompressFile(dir .. name .. ".lzma", dir .. name .. ".out")
    end
    emptySave = U.DecompressFile(dir .. "good.lzma", "")
    nilSave = U.DecompressFile(dir .. "good.lzma", nil)
    emptyIn = U.DecompressFile("", dir .. "x.out")
    local f = io.open(dir .. "huge.lzma", "rb"); local image = f:read("a"); f:close()
    memHuge = U.DecompressMemory(image, dir .. "mem.out")
    memNil = U.DecompressMemory(nil, dir .. "mem.out")
    memNoTarget = U.DecompressMemory(image, nil)
  )");
  const std::string out = ::testing::internal::GetCapturedStdout();
  auto results = Vm()->Global("results")->As<std::vector<bool>>();
  EXPECT_EQ(results, std::vector<bool>(6, false));
  EXPECT_FALSE(Global<bool>("emptySave"));
  EXPECT_FALSE(Global<bool>("nilSave"));
  EXPECT_FALSE(Global<bool>("emptyIn"));
  EXPECT_FALSE(Global<bool>("memHuge"));
  EXPECT_FALSE(Global<bool>("memNil"));
  EXPECT_FALSE(Global<bool>("memNoTarget"));
  EXPECT_EQ(ReadBytes(root_ / "good.lzma"), good) << "the input is never touched";
  EXPECT_FALSE(fs::exists(root_ / "props.out")) << "a bad header fails before the target is made";
  EXPECT_FALSE(fs::exists(root_ / "huge.out"));
  EXPECT_TRUE(fs::exists(root_ / "short.out")) << "a partly written target stays";
  EXPECT_NE(out.find("Memory usage limit reached"), std::string::npos) << "file errors go to standard output";
  EXPECT_TRUE(log.Contains(LogType::Log, "Memory usage limit reached")) << "memory errors go to the information log";
}

TEST_F(UtilsTest, InPlaceDecompressionRenamesItsOutputOverTheInput) {
  const std::string plain = SampleText(50000);
  const auto good = XzLzma(root_, plain);
  WriteFile(root_ / "a.lzma", good);
  auto bad = good;
  bad[0] = 225;
  WriteFile(root_ / "b.lzma", bad);
  Run(R"(
    ok = LuaUsage.Utils.DecompressFileLZMA(dir .. "a.lzma", dir .. "a.tmp")
    failed = LuaUsage.Utils.DecompressFileLZMA(dir .. "b.lzma", dir .. "b.tmp")
    noFolder = LuaUsage.Utils.DecompressFileLZMA(dir .. "a.lzma", dir .. "no/such/b.tmp")
  )");
  EXPECT_TRUE(Global<bool>("ok"));
  EXPECT_EQ(Text("a.lzma"), plain);
  EXPECT_FALSE(fs::exists(root_ / "a.tmp"));
  EXPECT_FALSE(Global<bool>("failed"));
  EXPECT_EQ(ReadBytes(root_ / "b.lzma"), bad) << "a failed decompression keeps the compressed input";
  EXPECT_FALSE(Global<bool>("noFolder")) << "the temporary file's folder is not created";
}

TEST_F(UtilsTest, AsynchronousDecompressionCallsBackOnTheMainThread) {
  const std::string plain = SampleText(200000);
  WriteFile(root_ / "in.lzma", XzLzma(root_, plain));
  Run(R"(
    local main = coroutine.running()
    started = LuaUsage.Utils.UnCompressAsync(dir .. "in.lzma", dir .. "out.txt", function(ok) good = ok end)
    startedMissing = LuaUsage.Utils.UnCompressAsync(dir .. "missing.lzma", dir .. "m.txt", function(ok) missing = ok end)
    LuaUsage.Utils.UnCompressAsync(dir .. "in.lzma", dir .. "nocall.txt")
    startedNil = LuaUsage.Utils.UnCompressAsync(nil, dir .. "n.txt", function(ok) absent = ok end)
  )");
  EXPECT_TRUE(Global<bool>("started"));
  EXPECT_TRUE(Global<bool>("startedMissing"));
  EXPECT_FALSE(Vm()->Global("good").has_value()) << "never before a later frame";
  ASSERT_TRUE(StepUntil("good"));
  ASSERT_TRUE(StepUntil("missing"));
  ASSERT_TRUE(StepUntil("absent"));
  EXPECT_TRUE(Global<bool>("startedNil"));
  EXPECT_FALSE(Global<bool>("absent"));
  EXPECT_TRUE(Global<bool>("good"));
  EXPECT_FALSE(Global<bool>("missing"));
  EXPECT_EQ(Text("out.txt"), plain);
}

TEST_F(UtilsTest, AsynchronousResultIsDroppedWhenTheHostIsGone) {
  WriteFile(root_ / "in.lzma", XzLzma(root_, SampleText(300000)));
  std::atomic<bool> called{false};
  auto token = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = token;
  Vm();
  // A C++ callback here: a script function would need the VM the host takes with it. The token
  // dies with the callback, which shows when the worker has dropped it.
  Utils::UnCompressAsync(Path("in.lzma"), Path("out.txt"), [&called, token = std::move(token)](bool) { called = true; });
  LuaEnvManager::DestroySelf();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!watch.expired() && std::chrono::steady_clock::now() < deadline) {
    Engine::Get().Step(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // waits for the worker, not a frame
  }
  EXPECT_TRUE(watch.expired()) << "the worker let go of the callback";
  for (int i = 0; i < 3; ++i) Engine::Get().Step(0.016f);
  EXPECT_FALSE(called);
}

// ---- zip

TEST_F(UtilsTest, ExtractZipCallsBackWithTheArchivePath) {
  WriteFile(root_ / "src" / "a.txt", "alpha");
  WriteFile(root_ / "src" / "sub" / "b.txt", "beta");
  const std::string cmd = "cd '" + (root_ / "src").string() + "' && zip -qr ../pack.zip a.txt sub";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Run(R"(
    ok = LuaUsage.Utils.ExtractZip(dir .. "pack.zip", dir .. "out", function(p) calledWith = p end)
    noCall = LuaUsage.Utils.ExtractZip(dir .. "pack.zip", dir .. "out2")
    local fine
    fine, missingErr = pcall(LuaUsage.Utils.ExtractZip, "", dir .. "out3", function() calledForMissing = true end)
  )");
  EXPECT_TRUE(Global<bool>("ok"));
  EXPECT_EQ(Global<std::string>("calledWith"), Path("pack.zip"));
  EXPECT_EQ(Text("out/sub/b.txt"), "beta");
  EXPECT_TRUE(Global<bool>("noCall"));
  EXPECT_EQ(Text("out2/a.txt"), "alpha");
  EXPECT_TRUE(Vm()->Global("missingErr").has_value());
  EXPECT_FALSE(Vm()->Global("calledForMissing").has_value());
}

// ---- scrambled data

TEST_F(UtilsTest, XorOperationsReturnTheChangedBytesAndRefuseBadBounds) {
  Run(R"(
    local U = LuaUsage.Utils
    packed = U.PackXor("\0\0\0\0\0", 3, "ab")
    back = U.PackXor(U.PackXor("hello", 5, "key"), 5, "key")
    wide = U.PackXor("\0", 1, "\u{4E2D}")        -- U+4E2D: low 8 bits 0x2D
    enc = U.EncryptData("\1\1\1\1\1\1", 4, 2, "\3\5")
    twice = U.EncryptData(U.EncryptData("abcdefgh", 4, 4, "k1"), 4, 4, "k1")
    zero = U.EncryptData("abc", 0, 0, "")
    negative = U.EncryptData("abc", 0, -3, "")
    none = U.EncryptData(nil, 0, 3, "k")
    errors = {}
    for _, f in ipairs({
      function() U.PackXor("abc", 4, "k") end,
      function() U.PackXor("abc", -1, "k") end,
      function() U.PackXor("abc", 2, "") end,
      function() U.EncryptData("abc", 2, 2, "k") end,
      function() U.EncryptData("abc", -1, 1, "k") end,
      function() U.EncryptData("abc", 0, 1, "") end,
    }) do
      local ok, err = pcall(f)
      errors[#errors + 1] = ok and "no error" or err
    end
  )");
  EXPECT_EQ(Global<std::string>("packed"), std::string("ab\x61\0\0", 5));
  EXPECT_EQ(Global<std::string>("back"), "hello");
  EXPECT_EQ(Global<std::string>("wide"), "\x2D");
  EXPECT_EQ(Global<std::string>("enc"), "\1\1\1\1\2\4");
  EXPECT_EQ(Global<std::string>("twice"), "abcdefgh");
  EXPECT_EQ(Global<std::string>("zero"), "abc");
  EXPECT_EQ(Global<std::string>("negative"), "abc");
  EXPECT_FALSE(Vm()->Global("none").has_value());
  const auto errors = Vm()->Global("errors")->As<std::vector<std::string>>();
  const char* expected[] = {"run past a buffer of 3", "negative length", "empty key",
                            "run past a buffer of 3", "negative index",  "empty key"};
  ASSERT_EQ(errors.size(), 6u);
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << i << ": " << errors[i];
  }
}

TEST_F(UtilsTest, BundleWritersAgreeAndUndoEachOther) {
  std::vector<std::uint8_t> bundle(70000);
  for (std::size_t i = 0; i < bundle.size(); ++i) bundle[i] = static_cast<std::uint8_t>(i * 7 + 3);
  WriteFile(root_ / "plain.bundle", bundle);
  WriteFile(root_ / "empty.bundle", std::vector<std::uint8_t>{});
  LogCapture log;
  Run(R"(
    local U = LuaUsage.Utils
    all = U.EncryptAssetBundleAllBytes(dir .. "plain.bundle", "secret")
    blocks = U.EncryptAssetBundle(dir .. "plain.bundle", "secret")
    U.WriteBytesToFile(dir .. "scrambled.bundle", all)
    restored = U.EncryptAssetBundle(dir .. "scrambled.bundle", "secret")
    missingAll = U.EncryptAssetBundleAllBytes(dir .. "none.bundle", "secret")
    missingBlocks = U.EncryptAssetBundle(dir .. "none.bundle", "secret")
    emptyKey = U.EncryptAssetBundle(dir .. "plain.bundle", "")
    emptyFile = U.EncryptAssetBundle(dir .. "empty.bundle", "")
  )");
  const std::string all = Global<std::string>("all");
  EXPECT_EQ(all, Global<std::string>("blocks"));
  EXPECT_NE(all, std::string(bundle.begin(), bundle.end()));
  EXPECT_EQ(all[6], static_cast<char>(bundle[6] ^ 's')) << "the key starts at position 0 and wraps";
  EXPECT_EQ(Global<std::string>("restored"), std::string(bundle.begin(), bundle.end()));
  EXPECT_FALSE(Vm()->Global("missingAll").has_value());
  EXPECT_FALSE(Vm()->Global("missingBlocks").has_value());
  EXPECT_FALSE(Vm()->Global("emptyKey").has_value());
  EXPECT_TRUE(log.Contains(LogType::Error, "empty key"));
  EXPECT_EQ(Global<std::string>("emptyFile"), "");
}

// A stream whose file shrank after its length was read: reads end early.
class ShrunkStream : public qz::engine::Stream {
 public:
  int Read(std::span<std::uint8_t> buffer, int offset, int count) override {
    const int n = std::min(count, left_);
    std::fill_n(buffer.begin() + offset, n, std::uint8_t{7});
    left_ -= n;
    return n;
  }
  std::int64_t Seek(std::int64_t, qz::engine::SeekOrigin) override { return 0; }
  std::int64_t Position() const override { return 0; }
  std::int64_t Length() const override { return 100; }

 private:
  int left_ = 60;
};

TEST_F(UtilsTest, BlockReadingStopsWhenTheFileEndsEarly) {
  ShrunkStream shrunk;
  try {
    detail::ReadBlocks(shrunk, shrunk.Length(), "b.bundle");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "EncryptAssetBundle: b.bundle ended after 60 of 100 bytes");
  }
}

TEST_F(UtilsTest, DecryptDataReadsBlobsKeyedByTheScriptAndTheIdentifier) {
  Run(R"(
    local U = LuaUsage.Utils
    U.Identifier = "com.qz.game"
    identifier = U.Identifier
    local key = "k" .. U.Identifier
    local body = U.EncryptData("\19\20\8\1" .. "hello blob", 4, 10, key)
    text, changed = U.DecryptData(body, "k")
    again = U.DecryptData(changed, "k")
    magicOnly = U.DecryptData("\19\20\8\1", "k")
    plain = U.DecryptData("plain text", "k")
    absent = U.DecryptData(nil, "k")
  )");
  EXPECT_EQ(Global<std::string>("identifier"), "com.qz.game");
  EXPECT_EQ(Global<std::string>("text"), "hello blob");
  EXPECT_EQ(Global<std::string>("changed"), "\x13\x14\x08\x01hello blob") << "the unscrambled array comes back";
  EXPECT_NE(Global<std::string>("again"), "hello blob") << "an unscrambled array does not unscramble again";
  EXPECT_EQ(Global<std::string>("magicOnly"), "\x13\x14\x08\x01");
  EXPECT_EQ(Global<std::string>("plain"), "plain text");
  EXPECT_EQ(Global<std::string>("absent"), "");
}

// ---- files and text

TEST_F(UtilsTest, FileOperationsForScripts) {
  WriteFile(root_ / "bom.txt", "\xEF\xBB\xBFtext");
  LogCapture log;
  Run(R"(
    local U = LuaUsage.Utils
    U.CreatDirectory(dir .. "a/b")
    dirExists = U.DirectoryExist(dir .. "a/b")
    wroteBytes = U.WriteBytesToFile(dir .. "x/y/z.bin", "\0\1\2")
    wroteText = U.WriteStringToFile(dir .. "t/s.txt", "h\u{E9}")
    U.WriteFileBytes(dir .. "a/w.bin", "old and long")
    U.WriteFileBytes(dir .. "a/w.bin", "new")
    bytes = U.ReadAllBytes(dir .. "x/y/z.bin")
    bom = U.ReadAllText(dir .. "bom.txt")
    proto = U.ReadProtoFile(dir .. "t/s.txt")
    fileExists = U.FileExist(dir .. "x/y/z.bin")
    removed = U.RemoveFile(dir .. "x/y/z.bin")
    removedNone = U.RemoveFile(dir .. "x/y/z.bin")
    gone = not U.FileExist(dir .. "x/y/z.bin")
    U.CreateFileDirectory(dir .. "c/d/file.txt")
    local ok
    ok, missingRead = pcall(U.ReadAllBytes, dir .. "none.bin")
    ok, missingFolder = pcall(U.WriteFileBytes, dir .. "no/such/w.bin", "x")
    local s = U.OpenWriteBytes(dir .. "o/stream.bin")
    U.WriteToFile(s, "abcdef", 3)
    U.FileFlush(s)
    s:Write("XYZ", 1, 2)
    U.CloseFile(s)
    U.DisposeFile(s)
    U.WriteToFile(nil, "abc", 3)
    U.FileFlush(nil); U.CloseFile(nil); U.DisposeFile(nil)
    ok, pastEnd = pcall(U.WriteToFile, U.OpenWriteBytes(dir .. "o/x.bin"), "ab", 3)
    platform = U.GetRuntimePlatform()
    proto2 = U.ReadEncryptProtoFile(dir .. "t/s.txt")
  )");
  EXPECT_TRUE(Global<bool>("dirExists"));
  EXPECT_TRUE(Global<bool>("wroteBytes"));
  EXPECT_TRUE(Global<bool>("wroteText"));
  EXPECT_EQ(Text("t/s.txt"), "h\xC3\xA9") << "UTF-8 without a byte-order mark";
  EXPECT_EQ(Text("a/w.bin"), "new");
  EXPECT_EQ(Global<std::string>("bytes"), std::string("\0\1\2", 3));
  EXPECT_EQ(Global<std::string>("bom"), "text");
  EXPECT_EQ(Global<std::string>("proto"), "h\xC3\xA9");
  EXPECT_TRUE(Global<bool>("fileExists"));
  EXPECT_TRUE(Global<bool>("removed"));
  EXPECT_TRUE(Global<bool>("removedNone"));
  EXPECT_TRUE(Global<bool>("gone"));
  EXPECT_TRUE(fs::is_directory(root_ / "c" / "d"));
  EXPECT_NE(Global<std::string>("missingRead").find("Could not find file"), std::string::npos);
  EXPECT_TRUE(Vm()->Global("missingFolder").has_value());
  EXPECT_EQ(Text("o/stream.bin"), "abcYZ");
  EXPECT_TRUE(log.Contains(LogType::Log, Path("o/stream.bin")));
  EXPECT_NE(Global<std::string>("pastEnd").find("run past a buffer of 2"), std::string::npos);
  EXPECT_EQ(Global<std::string>("platform"), "Android");
  EXPECT_EQ(Global<std::string>("proto2"), "h\xC3\xA9") << "a buffer without the magic comes back as it is";
}

TEST_F(UtilsTest, ScrambledSchemaFilesReadWithTheirCommentLine) {
  const std::string schema = "syntax = \"proto3\";\nmessage Card { int32 id = 1; }\n// the tail stays plain\n";
  WriteFile(root_ / "card.proto", qz::tools::Scramble(testing::Bytes(schema), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  Run(R"(
    text = LuaUsage.Utils.ReadEncryptProtoFile(dir .. "card.proto")
    ok, missing = pcall(LuaUsage.Utils.ReadEncryptProtoFile, dir .. "none.proto")
  )");
  EXPECT_EQ(Global<std::string>("text"), "/////////////\r\n" + schema);
  EXPECT_NE(Global<std::string>("missing").find("Could not find file"), std::string::npos);
}

TEST_F(UtilsTest, TextConversions) {
  Run(R"(
    local U = LuaUsage.Utils
    net = U.BytesToNetworkString("ab\0c")
    emptyNet = U.StringToNetworkBytes("")
    gb = U.StringToNetworkBytes("\u{4E2D}a")
    gbBack = U.BytesToNetworkString(gb)
    u16 = U.utf82unicode("AB")
    same = U.unicode2utf8("h\u{E9}\u{4E2D}")
    utf8 = U.GetUTF8Bytes("\u{E9}")
    sb = U.byteToSbyte("\200\1")
    gbu = U.GB2312ToUtf8("\u{4E2D}x")
    ugb = U.Utf8ToGB2312("\u{4E2D}x")
    local ok
    ok, absent = pcall(U.GetUTF8Bytes, nil)
  )");
  EXPECT_EQ(Global<std::string>("net"), "ab");
  EXPECT_EQ(Global<std::string>("emptyNet"), "");
  EXPECT_EQ(Global<std::string>("gb"), "\xD6\xD0" "a");
  EXPECT_EQ(Global<std::string>("gbBack"), "\xE4\xB8\xAD" "a");
  EXPECT_EQ(Global<std::string>("u16"), "\xE4\x89\x81") << "U+4241";
  EXPECT_EQ(Global<std::string>("same"), "h\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(Global<std::string>("utf8"), "\xC3\xA9");
  EXPECT_EQ(Vm()->Global("sb")->As<std::vector<int>>(), std::vector<int>({-56, 1}));
  EXPECT_EQ(Global<std::string>("gbu"), "\xE4\xB8\xAD" "x");
  EXPECT_EQ(Global<std::string>("ugb"), "\xE4\xB8\xAD" "x");
  EXPECT_TRUE(Vm()->Global("absent").has_value()) << "an absent argument is an error";
}

TEST_F(UtilsTest, AScrambledBundleLoadsThroughItsStream) {
  const auto plain = qz::engine::AssetBundleWriter().AddText("greeting", "hi there").Build();
  WriteFile(root_ / "plain.bundle", plain);
  auto scrambled = Utils::EncryptAssetBundleAllBytes(Path("plain.bundle"), "key");
  ASSERT_TRUE(scrambled);
  WriteFile(root_ / "scrambled.bundle", *scrambled);
  const auto request = Utils::LoadEncryptAssetBundleAsync(Path("scrambled.bundle"), "key");
  ASSERT_TRUE(request);
  ASSERT_TRUE(request->assetBundle()) << request->error();
  EXPECT_EQ(request->assetBundle()->LoadTextAsset("greeting")->text(), "hi there");
}

TEST_F(UtilsTest, LoadingAMissingScrambledBundleRaises) {
  Run(R"(
    ok, err = pcall(LuaUsage.Utils.LoadEncryptAssetBundleAsync, dir .. "none.bundle", "k")
  )");
  EXPECT_FALSE(Global<bool>("ok"));
  EXPECT_NE(Global<std::string>("err").find("none.bundle"), std::string::npos);
}

}  // namespace
}  // namespace LuaUsage
