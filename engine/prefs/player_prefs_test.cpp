/*
 * Runs the preference store through its public static calls, each test against a real database
 * file in the folder of its own fixture. The store is shared by the whole process, so SetUp points
 * Application at that folder and TearDown closes the database before the next test. Tests about
 * durability call Close() between writing and reading, which forces the read to come from the
 * reopened file; one lets a forked child do the writing instead.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/application.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::SetPersistentDataPath(dir_.string()); }
  // Runs before the fixture's members are destroyed, so the database is closed while folder_ still
  // exists.
  void TearDown() override { PlayerPrefs::Close(); }
  TestFolder folder_{"qzprefs-"};
  // Initialised from folder_, so it has to stay declared after it: members are built in
  // declaration order.
  const fs::path dir_ = folder_.path();
};

TEST_F(PlayerPrefsTest, MissingAndWrongKindReadsGiveTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("none", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("none", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("none", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("none"), "");

  PlayerPrefs::SetString("s", "12");
  PlayerPrefs::SetInt("i", 12);
  PlayerPrefs::SetFloat("f", 12.0f);
  // No kind is converted into another. Every default here differs from what a conversion would
  // give: reading the text "12" as an integer would yield 12, not -1.
  EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("i", "x"), "x");
  EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("f", "x"), "x");
}

TEST_F(PlayerPrefsTest, ASetOverwritesTheKindToo) {
  PlayerPrefs::SetInt("k", 3);
  PlayerPrefs::SetString("k", "three");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "three");
}

TEST_F(PlayerPrefsTest, ValuesKeepTheirExactBits) {
  // The literal 2147483648 does not fit a 32-bit int, so the lowest value is written as
  // -2147483647 - 1.
  const int ints[] = {0, -1, 2147483647, -2147483647 - 1};
  for (int v : ints) {
    PlayerPrefs::SetInt("i", v);
    EXPECT_EQ(PlayerPrefs::GetInt("i"), v);
  }
  // EXPECT_EQ has no tolerance, so a float passed through shortened decimal text would fail. The
  // middle two are the finite limit on the negative side and the smallest normal value.
  const float floats[] = {0.1f, -3.4028235e38f, 1.17549435e-38f, 1.2345f};
  for (float v : floats) {
    PlayerPrefs::SetFloat("f", v);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), v);
  }
  // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct read. SQLite also turns a
  // NaN bound as a double into NULL, which makes it a case of its own.
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
}

// Keys and values that would break a store built from SQL text.
TEST_F(PlayerPrefsTest, HostileKeysAndValuesRoundTrip) {
  // The explicit length 10 keeps the bytes after the NUL; built from the bare literal the string
  // would end at "nul". The empty string serves both as a key and as a value.
  const std::string cases[] = {
      "it's", "\"quoted\"", "'); DROP TABLE prefs; --", std::string("nul\0inside", 10), "", "\xff\xfe not utf-8",
      "中文键",
  };
  // Seven strings in both roles give 49 pairs. The fallback "default" is not among them, so a lost
  // entry cannot pass as a stored one.
  for (const auto& key : cases) {
    for (const auto& value : cases) {
      PlayerPrefs::SetString(key, value);
      EXPECT_TRUE(PlayerPrefs::HasKey(key));
      EXPECT_EQ(PlayerPrefs::GetString(key, "default"), value);
    }
  }
  // keys differing only after a NUL byte are different keys
  PlayerPrefs::SetInt(std::string("a\0b", 3), 1);
  // Were keys cut at the NUL, both would become "a": this write would replace the 1, and
  // HasKey("a") below would be true.
  PlayerPrefs::SetInt(std::string("a\0c", 3), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(std::string("a\0b", 3)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(std::string("a\0c", 3)), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, LargeValueRoundTrips) {
  std::string big(1 << 20, '\0');
  // 131 is odd, so the low byte runs through all 256 values, NUL included, before it repeats: 0,
  // 131, 6, 137 and so on.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131);
  PlayerPrefs::SetString("big", big);
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetString("big"), big);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  // Deleting an absent key must be silent; an exception here would fail the test.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SurvivesClosingAndReopening) {
  PlayerPrefs::SetInt("i", 42);
  PlayerPrefs::SetFloat("f", 2.5f);
  PlayerPrefs::SetString("s", "kept");
  PlayerPrefs::DeleteKey("gone");
  PlayerPrefs::Close();
  EXPECT_TRUE(fs::exists(dir_ / PlayerPrefs::kFileName));
  EXPECT_EQ(PlayerPrefs::GetInt("i"), 42);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "kept");
}

// A write is on disk when the call returns: a process that dies right after (no close, no
// destructors) leaves it readable.
TEST_F(PlayerPrefsTest, AWriteSurvivesTheProcessDyingRightAfter) {
  PlayerPrefs::SetInt("before", 1);
  // An open SQLite connection must not be carried across fork(), so the parent closes first and
  // each process opens its own.
  PlayerPrefs::Close();
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child reports only through its exit code. _exit skips destructors and exit handlers, so
    // nothing can be flushed late, and the child never goes on to run the remaining tests.
    try {
      PlayerPrefs::SetString("k", "v");
      PlayerPrefs::WriteBatch batch;
      PlayerPrefs::SetInt("n", 7);
      PlayerPrefs::DeleteKey("before");
      batch.Commit();
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  // Waiting makes sure the child has ended before the parent opens the file. WEXITSTATUS has a
  // meaning only after a normal exit, hence WIFEXITED first.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
  EXPECT_EQ(PlayerPrefs::GetInt("n"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("before"));
}

TEST_F(PlayerPrefsTest, BatchCommitsTogetherOrNotAtAll) {
  {
    PlayerPrefs::WriteBatch batch;
    PlayerPrefs::SetInt("a", 1);
    {
      PlayerPrefs::WriteBatch inner;
      PlayerPrefs::SetInt("b", 2);
      inner.Commit();
    }
    batch.Commit();
  }
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  {
    PlayerPrefs::WriteBatch batch;
    PlayerPrefs::SetInt("a", 10);
    PlayerPrefs::DeleteKey("b");
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 10);  // a batch reads its own writes
    // destroyed without Commit, as on an exception
  }
  // Both changes are undone: a returns from 10 to 1, and the deleted b is 2 again. The reads after
  // Close() check the same in the file itself.
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, FollowsThePersistentDataFolder) {
  PlayerPrefs::SetInt("k", 1);
  // The test never creates this folder, yet the database file must exist in it after the write.
  fs::path other = dir_ / "other";
  Application::SetPersistentDataPath(other.string());
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::SetInt("k", 2);
  EXPECT_TRUE(fs::exists(other / PlayerPrefs::kFileName));
  Application::SetPersistentDataPath(dir_.string());
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

TEST_F(PlayerPrefsTest, AFileThatIsNotADatabaseIsAClearError) {
  fs::path bad = dir_ / "bad";
  fs::create_directories(bad);
  // The content matters: SQLite accepts an empty file as a new, empty database, so that would
  // raise no error.
  std::ofstream(bad / PlayerPrefs::kFileName) << std::string(4096, 'x');
  Application::SetPersistentDataPath(bad.string());
  // FAIL() returns from the test rather than throwing, so the handler below does not swallow it.
  try {
    PlayerPrefs::GetInt("k");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(PlayerPrefs::kFileName), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qz::engine
