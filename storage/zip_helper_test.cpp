/*
 * Runs the zip operations on real files in a temporary folder and checks the results from outside,
 * with libzip calls for raw entry names and flags and with the zip and unzip commands for layout,
 * CRC and encryption. Tests build their input with Write or MakeRawArchive, call an operation,
 * then compare extracted files, entry lists, captured standard output or exception texts. The
 * default code page is shared by the whole process and UnZip changes it, so the fixture restores
 * 437 after each test, and a test that needs another page sets it just before the call. Both
 * commands must be installed.
 */
#include "storage/zip_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/temp_folder_test_support.h"
#include "foundation/text_codec.h"
#include "storage/file_not_found_exception.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// GoogleTest builds a new fixture object for each test, so tests share no member, only the
// process-wide code page.
class ZipHelperTest : public ::testing::Test {
 protected:
  // Runs after a failed fatal assertion too, so a test that stops halfway with page 936 set does
  // not hand it to the next one.
  void TearDown() override { ZipHelper::SetDefaultCodePage(437); }

  // `rel` must be relative, since joining an absolute path would drop the temporary folder. An
  // empty `rel` gives the folder itself with a "/" at the end.
  std::string P(const std::string& rel) const { return (dir_ / rel).string(); }

  // Replaces a file that already exists. Binary mode keeps the bytes exactly as given.
  void Write(const std::string& rel, const std::string& content) const {
    fs::create_directories(fs::path(P(rel)).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next call sees the full content.
    std::ofstream(P(rel), std::ios::binary) << content;
  }
  // A file that cannot be opened reads as an empty string, so a comparison with non-empty text
  // also proves that the file exists.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Returns the raw status of std::system, not the exit code, so compare it with 0 only. The
  // command goes through the shell unquoted, and in a chain of "&&" the redirection covers just
  // the last command.
  static int Run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }
  // What the command writes to standard output.
  static std::string CaptureCommand(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The exit status is dropped; a command that fails shows up as missing or short output.
    pclose(p);
    return out;
  }
  struct Listing {
    // Stays -1 when the command could not be started or did not exit normally, so it cannot be
    // mistaken for an exit code.
    int code = -1;
    std::string text;
    // A multiset, because an archive may hold several entries of one name and the number of them
    // is checked.
    std::multiset<std::string> names;
  };
  // The entry names that `unzip -l` lists.
  static Listing UnzipList(const std::string& archive) {
    Listing l;
    // Standard error is merged in, so a failing assertion that prints `text` also shows the
    // complaints of unzip.
    FILE* p = popen(("unzip -l " + archive + " 2>&1").c_str(), "r");
    if (p == nullptr) return l;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) l.text.append(buf, n);
    const int status = pclose(p);
    // pclose returns a wait status with the exit code packed inside, which has to be unpacked
    // before it is compared.
    l.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(l.text);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
      // A line of dashes stands above the rows and another below them. Switching at each one
      // leaves out the heading and the totals.
      if (line.rfind("---", 0) == 0) {
        inside = !inside;
        continue;
      }
      if (!inside) continue;
      // "  Length      Date    Time    Name": the name follows the time column.
      std::istringstream fields(line);
      std::string length, date, time, rest;
      fields >> length >> date >> time;
      // Skips the gap after the time and takes the remainder of the line, so a name with spaces
      // stays whole.
      std::getline(fields >> std::ws, rest);
      l.names.insert(rest);
    }
    return l;
  }

  // Names (raw bytes) of the archive's entries in archive order.
  static std::vector<std::string> Entries(const std::string& archive) {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    // A marker instead of an empty list, because an empty list is the right answer for an empty
    // archive.
    if (za == nullptr) return {"<cannot open>"};
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
      // Raw reading returns the stored bytes without conversion, so GBK names can be compared byte
      // for byte. Going by index also shows entries that share a name.
      names.emplace_back(zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
    }
    // Closes without writing. The name pointers belong to the archive, which is why they were
    // copied into strings first.
    zip_discard(za);
    return names;
  }

  // An archive with the given (name, content) entries, stored (no compression), names raw.
  static void MakeRawArchive(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& items) {
    // An existing file is truncated. The fatal assertions below need a void function and leave
    // only this helper, not the test that called it.
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, content] : items) {
      // The last argument 0 means libzip neither copies nor frees the bytes. It reads them in
      // zip_close, so `items` must stay alive until then.
      zip_source_t* src = zip_source_buffer(za, content.data(), content.size(), 0);
      // Added without the overwrite flag, so libzip refuses a name that is already present; the
      // names in `items` must differ.
      zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW);
      ASSERT_GE(idx, 0) << name;
      // Stored data appears unchanged in the file, which lets a test find the content and damage
      // it.
      zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(za), 0);
  }

  // Per entry, whether its name holds bytes above 0x7F and carries the UTF-8 flag: libzip's strict
  // reading returns a flagged name unchanged and reads any other as code page 437.
  static std::vector<bool> Utf8Flags(const std::string& archive) {
    int err = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (za == nullptr) return {};
    std::vector<bool> flags;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
      const std::string raw = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
      // A plain ASCII name gives false whether it is flagged or not, because its bytes are the
      // same in both readings.
      const bool high = std::any_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
      // For "中文.txt" with the flag, both readings are the same UTF-8 bytes, giving true. Its
      // unflagged GBK bytes are converted from page 437 in the strict reading, so the two differ,
      // giving false.
      flags.push_back(high && raw == zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT));
    }
    zip_discard(za);
    return flags;
  }

  // Must stay declared before dir_, which is initialised from it; members are built in order of
  // declaration.
  qz::engine::TestFolder folder_{"qzzip-"};
  const fs::path dir_ = folder_.path();
};

TEST_F(ZipHelperTest, ManyFilesWritesFolderEntriesInOrderAndExtractsBack) {
  Write("src/d/f.txt", "eff");
  Write("src/d/e/g.txt", "gee");
  Write("src/top.txt", "top");
  const std::string archive = P("many.zip");
  EXPECT_TRUE(ZipHelper::ZipManyFilesOrDictorys({P("src/d"), P("src/top.txt")}, archive, std::nullopt));
  // The order is part of the check: a folder entry comes before its content, and the files of a
  // folder come before its subfolders.
  EXPECT_THAT(Entries(archive), ::testing::ElementsAre("d/", "d/f.txt", "d/e/", "d/e/g.txt", "top.txt"));
  EXPECT_EQ(Run("unzip -tq " + archive), 0) << "CRC-32 and layout checked by Info-ZIP";

  ZipHelper::UnZip(archive, P("out"));
  EXPECT_EQ(Read(P("out/d/f.txt")), "eff");
  EXPECT_EQ(Read(P("out/d/e/g.txt")), "gee");
  EXPECT_EQ(Read(P("out/top.txt")), "top");
  // The fixture starts from 437, so the 0 seen here was set by UnZip.
  EXPECT_EQ(ZipHelper::DefaultCodePage(), 0);
}

TEST_F(ZipHelperTest, ItemListedTwiceIsWrittenOnce) {
  Write("src/d/f.txt", "eff");
  Write("src/g.txt", "gee");
  const std::string archive = P("twice.zip");
  EXPECT_TRUE(ZipHelper::ZipManyFilesOrDictorys({P("src/d"), P("src/g.txt"), P("src/d"), P("src/g.txt")}, archive,
                                                std::nullopt));
  // The second "src/d" adds neither its folder entry nor its file, and the call still counts as a
  // success.
  EXPECT_THAT(Entries(archive), ::testing::ElementsAre("d/", "d/f.txt", "g.txt"));
}

TEST_F(ZipHelperTest, EmptyListWritesValidEmptyArchive) {
  const std::string archive = P("empty.zip");
  EXPECT_TRUE(ZipHelper::ZipManyFilesOrDictorys({}, archive, std::nullopt));
  EXPECT_TRUE(Entries(archive).empty());
  ZipHelper::UnZip(archive, P("out"));
  // is_empty throws for a path that does not exist, so this also shows that the target folder is
  // created for an archive without entries.
  EXPECT_TRUE(fs::is_empty(P("out")));
}

TEST_F(ZipHelperTest, UnZipDefaultTargetIsFolderBesideArchive) {
  Write("data/x.txt", "x");
  ZipHelper::ZipFile(P("data/x.txt"), P("data/pack.zip"));
  // An absent target and an empty one must behave alike.
  for (const auto& target : std::vector<std::optional<std::string>>{std::nullopt, std::string()}) {
    // Removes the result of the first round, so the second cannot pass on files left over from it.
    fs::remove_all(P("data/pack"));
    ZipHelper::UnZip(P("data/pack.zip"), target);
    EXPECT_EQ(Read(P("data/pack/x.txt")), "x");
  }
}

TEST_F(ZipHelperTest, DefaultNamesReplaceOnlyTheFileNameAtTheEnd) {
  // Folders named like the file: only the last part of the path is renamed.
  Write("pack.zip/x.txt", "x");
  // Replacing each "pack.zip" in the path would give "pack/pack", a folder that is not there. The
  // expected target is "pack.zip/pack".
  ZipHelper::ZipFile(P("pack.zip/x.txt"), P("pack.zip/pack.zip"));
  ZipHelper::UnZip(P("pack.zip/pack.zip"), std::nullopt);
  EXPECT_EQ(Read(P("pack.zip/pack/x.txt")), "x");

  Write("b.txt/b.txt", "bee");
  // The same trap for the archive name: "b.txt/b.txt" has to become "b.txt/b.zip", not "b/b.zip".
  ZipHelper::ZipFile(P("b.txt/b.txt"), std::nullopt, 6);
  EXPECT_THAT(Entries(P("b.txt/b.zip")), ::testing::ElementsAre("b.txt"));
}

TEST_F(ZipHelperTest, UnZipRefusesMissingOrUnnamedArchive) {
  try {
    ZipHelper::UnZip(std::string(), P("out"));
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "压缩文件不能为空！");
  }
  // An absent path gives the "not there" text, unlike the empty string above. P("") names a folder
  // that exists, and that counts as a missing archive as well.
  for (const auto& path : std::vector<std::optional<std::string>>{std::nullopt, P("nope.zip"), P("")}) {
    try {
      ZipHelper::UnZip(path, P("out"));
      FAIL();
    } catch (const Tools::FileNotFoundException& e) {
      EXPECT_STREQ(e.what(), "压缩文件不存在！");
    }
  }
}

TEST_F(ZipHelperTest, ReadsArchivesOfTheZipCommand) {
  // Five thousand equal bytes compress well, so the command deflates them and the reader has to
  // inflate.
  Write("src/a/b.txt", std::string(5000, 'b'));
  Write("src/c.txt", "see");
  ASSERT_EQ(Run("cd " + P("src") + " && zip -r " + P("plain.zip") + " a c.txt"), 0);
  ZipHelper::UnZip(P("plain.zip"), P("out"));
  EXPECT_EQ(Read(P("out/a/b.txt")), std::string(5000, 'b'));
  EXPECT_EQ(Read(P("out/c.txt")), "see");

  // Encrypted entries need a password that extraction does not take: none is written.
  ASSERT_EQ(Run("cd " + P("src") + " && zip -P secret -r " + P("locked.zip") + " a c.txt"), 0);
  ::testing::internal::CaptureStdout();
  ZipHelper::UnZip(P("locked.zip"), P("locked"));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr("c.txt"));
  EXPECT_FALSE(fs::exists(P("locked/c.txt")));
  EXPECT_FALSE(fs::exists(P("locked/a/b.txt")));
  // A folder entry holds no data to decrypt, so the folder is made even though the files inside it
  // are not.
  EXPECT_TRUE(fs::is_directory(P("locked/a")));
}

TEST_F(ZipHelperTest, PasswordEncryptsWithTraditionalPkware) {
  Write("src/d/secret.txt", "the data");
  const std::string archive = P("enc.zip");
  ASSERT_TRUE(ZipHelper::ZipManyFilesOrDictorys({P("src/d")}, archive, std::string("pw")));
  // Info-ZIP does the decrypting here, because UnZip takes no password.
  EXPECT_EQ(Run("unzip -P pw -o -d " + P("ok") + " " + archive), 0);
  EXPECT_EQ(Read(P("ok/d/secret.txt")), "the data");
  EXPECT_NE(Run("unzip -P wrong -o -d " + P("bad") + " " + archive), 0);
  EXPECT_FALSE(fs::exists(P("bad/d/secret.txt")));
}

TEST_F(ZipHelperTest, NothingIsWrittenOutsideTheTarget) {
  fs::create_directories(P("outside"));
  fs::create_directories(P("target"));
  // The link is on disk before extraction, so "link/evil5.txt" has no suspicious part in its name;
  // only resolving the path shows that it leaves the target.
  fs::create_directory_symlink(P("outside"), P("target/link"));
  const std::string archive = P("slip.zip");
  // What counts is where a name ends. "a/../../evil2.txt" goes one down and two up and ends above
  // the target, while "ok/../fine.txt" goes one down and one up and stays inside.
  // "sub\..\..\evil3.txt" matches the first case once "\" is read as "/".
  MakeRawArchive(archive, {
                              {"../evil1.txt", "1"},
                              {"a/../../evil2.txt", "2"},
                              {"sub\\..\\..\\evil3.txt", "3"},
                              {"/evil4.txt", "4"},
                              {"link/evil5.txt", "5"},
                              {"link/deeper/evil6.txt", "6"},
                              {"ok/../fine.txt", "fine"},
                              {"win\\style.txt", "w"},
                          });
  ::testing::internal::CaptureStdout();
  ZipHelper::UnZip(archive, P("target"));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr("evil1.txt"));
  // Covers both entries behind the link, including the one that would need a new folder there.
  EXPECT_TRUE(fs::is_empty(P("outside")));
  EXPECT_FALSE(fs::exists(P("evil1.txt")));
  EXPECT_FALSE(fs::exists(P("evil2.txt")));
  EXPECT_FALSE(fs::exists(P("evil3.txt")));
  EXPECT_FALSE(fs::exists("/evil4.txt"));
  EXPECT_EQ(Read(P("target/fine.txt")), "fine");
  // The backslash separates folders here too, so the entry lands in "win" and not in a file called
  // "win\style.txt".
  EXPECT_EQ(Read(P("target/win/style.txt")), "w");
}

TEST_F(ZipHelperTest, SymlinkEntryBecomesPlainFile) {
  fs::create_directories(P("outside"));
  fs::create_directories(P("src"));
  fs::create_symlink(P("outside"), P("src/lnk"));
  // With -y the command stores the link itself; without it, zip would follow the link to the
  // folder.
  ASSERT_EQ(Run("cd " + P("src") + " && zip -y " + P("sym.zip") + " lnk"), 0);
  // A second archive writes through the name of the link.
  MakeRawArchive(P("through.zip"), {{"lnk/evil.txt", "x"}});
  // Must run before through.zip goes into the same target. Had it created a real link,
  // "lnk/evil.txt" would land in "outside".
  ZipHelper::UnZip(P("sym.zip"), P("target"));
  EXPECT_FALSE(fs::is_symlink(P("target/lnk")));
  EXPECT_EQ(Read(P("target/lnk")), P("outside"));
  EXPECT_ANY_THROW(ZipHelper::UnZip(P("through.zip"), P("target")));  // "lnk" is a file, not a folder
  EXPECT_TRUE(fs::is_empty(P("outside")));
}

TEST_F(ZipHelperTest, EntryFailingItsCrcIsRemovedOthersExtracted) {
  const std::string archive = P("crc.zip");
  MakeRawArchive(archive, {{"a.txt", "AAAAAAAA"}, {"b.txt", "BBBBBBBB"}, {"c.txt", "CCCCCCCC"}});
  std::string bytes = Read(archive);
  // The names hold a small "b", so the first match is the stored data of b.txt.
  const size_t pos = bytes.find("BBBBBBBB");
  ASSERT_NE(pos, std::string::npos);
  // The data becomes BBBXBBBB while the recorded CRC is still that of BBBBBBBB. The length stays
  // the same, so the other entries keep their offsets.
  bytes[pos + 3] = 'X';
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

  ::testing::internal::CaptureStdout();
  ZipHelper::UnZip(archive, P("out"));
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("b.txt"));
  EXPECT_EQ(Read(P("out/a.txt")), "AAAAAAAA");
  EXPECT_FALSE(fs::exists(P("out/b.txt")));
  EXPECT_EQ(Read(P("out/c.txt")), "CCCCCCCC");
}

TEST_F(ZipHelperTest, EntryThatCannotBeCreatedLeavesWhatWasThere) {
  // A folder already in the target where the archive holds a file of that name.
  fs::create_directories(P("out/taken"));
  const std::string archive = P("clash.zip");
  MakeRawArchive(archive, {{"taken", "file data"}, {"next.txt", "next"}});
  ::testing::internal::CaptureStdout();
  ZipHelper::UnZip(archive, P("out"));
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("taken"));
  // A failed open must not lead to the clean-up used for damaged data, since that would remove
  // something the extraction did not create.
  EXPECT_TRUE(fs::is_directory(P("out/taken")));
  EXPECT_EQ(Read(P("out/next.txt")), "next");
}

TEST_F(ZipHelperTest, DamagedArchiveRaises) {
  const std::string archive = P("bad.zip");
  MakeRawArchive(archive, {{"a.txt", "AAAA"}, {"b.txt", "BBBB"}});
  std::string bytes = Read(archive);
  // The second local header's signature.
  const size_t second = bytes.find("PK\x03\x04", 1);
  ASSERT_NE(second, std::string::npos);
  std::string damagedLocal = bytes;
  // The search started at 1 to pass the first header at offset 0. The central directory is
  // untouched, so the archive still opens and lists both entries, and the failure comes only when
  // b.txt is reached.
  damagedLocal[second + 2] = 'Z';
  std::ofstream(P("local.zip"), std::ios::binary) << damagedLocal;
  ::testing::internal::CaptureStdout();
  bool threw = false;
  // Caught by hand so that the captured output is collected whether or not it throws and can be
  // shown with the failure.
  try {
    ZipHelper::UnZip(P("local.zip"), P("out1"));
  } catch (const std::runtime_error&) {
    threw = true;
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(threw) << out;

  std::ofstream(P("junk.zip"), std::ios::binary) << "not a zip archive at all";
  EXPECT_THROW(ZipHelper::UnZip(P("junk.zip"), P("out2")), std::runtime_error);
}

TEST_F(ZipHelperTest, ZipDirIsFlatAndNamesTheArchive) {
  Write("tree/x/1.txt", "from x");
  Write("tree/y/1.txt", "from y");
  // Zero bytes show that content is handled by length and not cut at the first NUL.
  Write("tree/top.bin", std::string(3000, '\0'));
  struct Case {
    std::string given, written;
  };
  // The ending is compared with case, so "c.ZIP" does not count as ".zip" and gets it appended.
  for (const Case& c : {Case{"out", "out.zip"}, Case{"b.zip", "b.zip"}, Case{"c.ZIP", "c.ZIP.zip"}}) {
    ZipHelper::ZipDir(P("tree"), P(c.given), 9);
    ASSERT_TRUE(fs::exists(P(c.written))) << c.given;
    EXPECT_THAT(Entries(P(c.written)), ::testing::UnorderedElementsAre("1.txt", "1.txt", "top.bin")) << c.given;
  }
  // Info-ZIP sees both entries of the name, with their own contents.
  const Listing listing = UnzipList(P("out.zip"));
  EXPECT_EQ(listing.code, 0) << listing.text;
  EXPECT_EQ(listing.names, (std::multiset<std::string>{"1.txt", "1.txt", "top.bin"})) << listing.text;
  EXPECT_EQ(Run("unzip -tq " + P("out.zip")), 0);
  // unzip -p prints each match in archive order without a separator, so "from x" and "from y" run
  // together.
  EXPECT_EQ(CaptureCommand("unzip -p " + P("out.zip") + " 1.txt"), "from xfrom y");
  ZipHelper::UnZip(P("out.zip"), P("flat"));
  EXPECT_EQ(Read(P("flat/1.txt")), "from y");  // extracted in archive order: the later file wins
  EXPECT_EQ(Read(P("flat/top.bin")), std::string(3000, '\0'));
}

TEST_F(ZipHelperTest, FilesOfOneNameKeepEveryEntryInEveryWriter) {
  Write("a/d/f.txt", "from a");
  Write("b/d/f.txt", "from b");
  Write("b/d/g.txt", "gee");
  Write("c/f.txt", "loose");
  struct Case {
    std::string password;
  };
  // Plain and encrypted archives must give the same entry list.
  for (const Case& c : {Case{""}, Case{"pw"}}) {
    const std::string archive = P("dup" + c.password + ".zip");
    EXPECT_TRUE(ZipHelper::ZipManyFilesOrDictorys({P("a/d"), P("b/d"), P("c/f.txt"), P("a/d/f.txt")}, archive,
                                                  c.password));
    // Both folders are named "d" and share one "d/" entry, while their two f.txt files keep one
    // entry each. a/d/f.txt, listed again by itself, is written once more because its entry name
    // is now "f.txt", not "d/f.txt".
    EXPECT_THAT(Entries(archive),
                ::testing::ElementsAre("d/", "d/f.txt", "d/f.txt", "d/g.txt", "f.txt", "f.txt"))
        << c.password;
    // The option brings its own leading space, so an empty password adds nothing to the command.
    const std::string pw = c.password.empty() ? "" : " -P " + c.password;
    EXPECT_EQ(Run("unzip -tq" + pw + " " + archive), 0) << c.password;
    EXPECT_EQ(CaptureCommand("unzip -p" + pw + " " + archive + " d/f.txt"), "from afrom b") << c.password;
    EXPECT_EQ(CaptureCommand("unzip -p" + pw + " " + archive + " f.txt"), "loosefrom a") << c.password;
  }
}

TEST_F(ZipHelperTest, DuplicateNamesKeepTheirCodePageAndUtf8Flag) {
  const std::string name = "中文.txt";
  Write("t/x/" + name, "x");
  Write("t/y/" + name, "y");
  const std::vector<uint8_t> gbk = Tools::TextCodec::ForCodePage(936).Encode(name);
  const std::string gbkName(gbk.begin(), gbk.end());

  ZipHelper::SetDefaultCodePage(936);
  ZipHelper::ZipDir(P("t"), P("gbk.zip"), 6);
  // Both entries must show the real GBK name, so a second file of the same name is neither renamed
  // nor converted.
  EXPECT_THAT(Entries(P("gbk.zip")), ::testing::ElementsAre(gbkName, gbkName));
  EXPECT_THAT(Utf8Flags(P("gbk.zip")), ::testing::ElementsAre(false, false));

  ZipHelper::SetDefaultCodePage(0);
  ZipHelper::ZipDir(P("t"), P("utf8.zip"), 6);
  EXPECT_THAT(Entries(P("utf8.zip")), ::testing::ElementsAre(name, name));
  // Page 0 is UTF-8 and the name is not plain ASCII, so both entries carry the flag.
  EXPECT_THAT(Utf8Flags(P("utf8.zip")), ::testing::ElementsAre(true, true));
  EXPECT_EQ(Run("unzip -tq " + P("utf8.zip")), 0);
}

TEST_F(ZipHelperTest, ANameTakenByEveryStandInIsAnErrorNamingTheFile) {
  // A one-byte name has 64 stand-ins; the 66th file of that name cannot get an entry.
  for (int i = 0; i < 66; ++i) Write("many/" + std::to_string(i) + "/a", std::to_string(i));
  try {
    ZipHelper::ZipDir(P("many"), P("many.zip"), 0);
    ADD_FAILURE() << "every file of the name written";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("a"));
  }
  std::vector<std::string> files;
  for (int i = 0; i < 66; ++i) files.push_back(P("many/" + std::to_string(i) + "/a"));
  ::testing::internal::CaptureStdout();
  // ZipDir raises for the same situation; here the failed item is reported, the result is false
  // and the archive is still written.
  EXPECT_FALSE(ZipHelper::ZipManyFilesOrDictorys(files, P("many2.zip"), std::nullopt));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr("cannot add " + files.back()));
  EXPECT_EQ(Entries(P("many2.zip")).size(), 64u) << "the real name and the other 63 names of one byte";
  EXPECT_EQ(Run("unzip -tq " + P("many2.zip")), 0);
}

TEST_F(ZipHelperTest, LinkedFoldersAreWalkedOnceAndLoopsEnd) {
  Write("tree/a/f.txt", "eff");
  Write("outside/o.txt", "oh");
  fs::create_directory_symlink(P("tree"), P("tree/a/up"));       // a loop
  fs::create_directory_symlink(P("tree/a"), P("tree/link"));     // the same folder again
  fs::create_directory_symlink(P("outside"), P("tree/ext"));     // a folder found only through a link

  // "up" leads back to tree and "link" to tree/a, both already entered, so neither gets an entry.
  // "ext" is the first way into "outside", whose file is therefore stored under the name of the
  // link.
  ASSERT_TRUE(ZipHelper::ZipManyFilesOrDictorys({P("tree")}, P("tree.zip"), std::nullopt));
  EXPECT_THAT(Entries(P("tree.zip")), ::testing::ElementsAre("tree/", "tree/a/", "tree/a/f.txt", "tree/ext/",
                                                              "tree/ext/o.txt"));
  EXPECT_EQ(Run("unzip -tq " + P("tree.zip")), 0);

  ZipHelper::ZipDir(P("tree"), P("flat.zip"), 6);
  EXPECT_THAT(Entries(P("flat.zip")), ::testing::UnorderedElementsAre("f.txt", "o.txt"));

  std::vector<std::string> paths;
  for (const auto& [path, time] : ZipHelper::GetAllFies(P("tree"))) paths.push_back(path);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_THAT(paths, ::testing::Contains(HasSubstr("o.txt")));
  EXPECT_THAT(paths, ::testing::Contains(HasSubstr("f.txt")));
  ZipHelper::FileTable table;
  // The second folder is the first one reached through a link and adds nothing to the table.
  ZipHelper::GetAllDirsFiles({P("tree/a"), P("tree/link")}, table);
  EXPECT_EQ(table.size(), 2u);  // tree/a/f.txt, and o.txt through the loop back to tree
}

TEST_F(ZipHelperTest, ZipDirOfMissingFolderLeavesEmptyArchive) {
  try {
    ZipHelper::ZipDir(P("nowhere"), P("none"), 5);
    FAIL();
  } catch (const Tools::FileNotFoundException& e) {
    EXPECT_EQ(std::string(e.what()), "目录:" + P("nowhere") + "没有找到!");
  }
  // The exception still reaches the caller, yet the archive is closed on the way out and appears
  // as a valid empty file, with ".zip" appended.
  EXPECT_TRUE(fs::exists(P("none.zip")));
  EXPECT_TRUE(Entries(P("none.zip")).empty());
}

TEST_F(ZipHelperTest, FileTableHoldsFullPaths) {
  Write("tree/a.txt", "a");
  Write("tree/sub/b.txt", "b");
  // The ".." and the trailing "/" must be gone from the keys, which are compared as exact strings
  // below.
  const std::string roundabout = P("tree/sub/../");
  const ZipHelper::FileTable files = ZipHelper::GetAllFies(roundabout);
  std::vector<std::string> paths;
  for (const auto& [path, time] : files) {
    paths.push_back(path);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Compared in whole seconds, so the table must drop the fraction of the file time just as
    // st_mtime does.
    EXPECT_EQ(time, static_cast<std::int64_t>(st.st_mtime)) << path;
  }
  EXPECT_THAT(paths, ::testing::UnorderedElementsAre(P("tree/a.txt"), P("tree/sub/b.txt")));
  try {
    ZipHelper::GetAllFies(P("tree/sub/../gone"));
    FAIL();
  } catch (const Tools::FileNotFoundException& e) {
    // The message carries the resolved path "tree/gone", not "tree/sub/../gone" as it was passed.
    EXPECT_EQ(std::string(e.what()), "目录:" + P("tree/gone") + "没有找到!");
  }
}

TEST_F(ZipHelperTest, ZipFileWithLevelNamesArchiveBesideSource) {
  Write("data/a/b.txt", std::string(10000, 'q'));
  ZipHelper::ZipFile(P("data/a/b.txt"), std::nullopt, 0);
  EXPECT_THAT(Entries(P("data/a/b.zip")), ::testing::ElementsAre("b.txt"));
  // Neither "made" nor "here" exists yet, and the name has no ending, so this covers both the
  // folder creation and the appended ".zip".
  ZipHelper::ZipFile(P("data/a/b.txt"), P("made/here/arch"), 9);
  EXPECT_THAT(Entries(P("made/here/arch.zip")), ::testing::ElementsAre("b.txt"));
  // Level 0 stores the 10000 bytes as they are and level 9 shrinks them, so the sizes show that
  // the level is really used.
  EXPECT_LT(fs::file_size(P("made/here/arch.zip")), fs::file_size(P("data/a/b.zip")));
  ZipHelper::UnZip(P("made/here/arch.zip"), P("back"));
  EXPECT_EQ(Read(P("back/b.txt")), std::string(10000, 'q'));
}

TEST_F(ZipHelperTest, MissingSourcesRaiseTheirTexts) {
  const std::string missing = P("ghost.txt");
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // Declared before `cases`, whose lambdas hold it by reference.
  ZipOutput open(P("open.zip"), 6);
  // The form that takes a level has a message of its own; the other three calls share one text.
  const std::vector<Case> cases = {
      {[&] { ZipHelper::ZipFile(missing, std::nullopt, 5); }, "文件：" + missing + "没有找到！"},
      {[&] { ZipHelper::ZipFile(missing, P("x.zip")); }, "指定要压缩的文件: " + missing + " 不存在!"},
      {[&] { ZipHelper::ZipManyFilesOrDictorys({missing}, P("m.zip"), std::nullopt); },
       "指定要压缩的文件: " + missing + " 不存在!"},
      {[&] { ZipHelper::ZipFileWithStream(missing, open); }, "指定要压缩的文件: " + missing + " 不存在!"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text;
    } catch (const Tools::FileNotFoundException& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
    }
  }
  open.Close();
}

TEST_F(ZipHelperTest, LevelOutsideRangeIsRefused) {
  Write("f.txt", "f");
  // 10 and -1 lie just outside 0 to 9. std::invalid_argument is not a std::runtime_error, so
  // handlers for archive failures do not catch it.
  EXPECT_THROW(ZipHelper::ZipFile(P("f.txt"), P("f.zip"), 10), std::invalid_argument);
  EXPECT_THROW(ZipHelper::ZipDir(dir_.string(), P("d.zip"), -1), std::invalid_argument);
}

TEST_F(ZipHelperTest, EntryNamesFollowCodePageAndUtf8Flag) {
  const std::string name = "中文.txt";
  Write("src/" + name, "zh");
  const std::vector<uint8_t> gbk = Tools::TextCodec::ForCodePage(936).Encode(name);

  ZipHelper::SetDefaultCodePage(936);
  ZipHelper::ZipDir(P("src"), P("gbk.zip"), 6);
  EXPECT_THAT(Entries(P("gbk.zip")), ::testing::ElementsAre(std::string(gbk.begin(), gbk.end())));

  EXPECT_THAT(Utf8Flags(P("gbk.zip")), ::testing::ElementsAre(false));

  // A name whose code-page bytes read as UTF-8 by chance is not flagged as UTF-8 either: the GBK
  // of "漏" is the UTF-8 of "©".
  Write("chance/漏.txt", "leak");
  Write("chance/sub/漏2.txt", "leak2");
  ZipHelper::ZipDir(P("chance"), P("chance.zip"), 6);
  EXPECT_THAT(Utf8Flags(P("chance.zip")), ::testing::ElementsAre(false, false));
  ASSERT_TRUE(ZipHelper::ZipManyFilesOrDictorys({P("chance")}, P("chance-pw.zip"), std::string("pw")));
  // Includes the folder entries, whose ASCII names give false in any case.
  EXPECT_THAT(Utf8Flags(P("chance-pw.zip")), ::testing::Each(false));
  EXPECT_EQ(Run("unzip -tq -P pw " + P("chance-pw.zip")), 0);

  // The two-argument form flags its name as UTF-8, which readers honour whatever their code page.
  ZipHelper::ZipFile(P("src/" + name), P("utf8.zip"));
  EXPECT_THAT(Entries(P("utf8.zip")), ::testing::ElementsAre(name));
  EXPECT_THAT(Utf8Flags(P("utf8.zip")), ::testing::ElementsAre(true));
  ZipHelper::SetDefaultCodePage(936);
  ZipHelper::UnZip(P("utf8.zip"), P("u"));
  // The flag decides how the name is read, so it comes out right although the page was 936 when
  // UnZip was called.
  EXPECT_EQ(Read(P("u/" + name)), "zh");

  // Extraction reads unflagged names in UTF-8 (code page 0), and writers keep that page.
  ZipHelper::ZipDir(P("src"), P("page0.zip"), 6);
  // The UnZip before this left page 0 in force, so ZipDir writes the UTF-8 bytes without the page
  // being set again.
  EXPECT_THAT(Entries(P("page0.zip")), ::testing::ElementsAre(name));
  ZipHelper::UnZip(P("page0.zip"), P("p"));
  EXPECT_EQ(Read(P("p/" + name)), "zh");

  // An unflagged name that is not UTF-8 (GBK here) reads with U+FFFD for what does not decode.
  MakeRawArchive(P("raw-gbk.zip"), {{std::string(gbk.begin(), gbk.end()), "raw"}});
  ZipHelper::UnZip(P("raw-gbk.zip"), P("r"));
  // The GBK name has four bytes before ".txt" and none of them forms valid UTF-8, so each becomes
  // one U+FFFD, written EF BF BD.
  EXPECT_EQ(Read(P("r/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.txt")), "raw");
}

}  // namespace
