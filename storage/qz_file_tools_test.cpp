#include "storage/qz_file_tools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/temp_folder_test_support.h"
#include "engine/web/loopback_server_test_support.h"

namespace {

namespace fs = std::filesystem;
using qz::engine::Engine;
using qz::engine::Sprite;
using qz::engine::Texture2D;
using Tools::QZFileTools;
using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Png(int w, int h) {
  Texture2D t(w, h);
  t.SetPixel(0, 0, {255, 0, 0, 255});
  return t.EncodeToPNG();
}

class QZFileToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  std::string P(const std::string& rel) const { return (dir_ / rel).string(); }
  static std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Steps frames until `done`; false after 10 s of real time.
  static bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Get().Step(0.01f);
    }
    return true;
  }
  qz::engine::TestFolder folder_{"qzfiles-"};
  const fs::path dir_ = folder_.path();
  qz::engine::LogCapture log_;
};

TEST_F(QZFileToolsTest, WholeFileReadWriteDelete) {
  EXPECT_EQ(QZFileTools::ReadFile(P("none")), std::nullopt);
  fs::create_directory(P("folder"));
  EXPECT_EQ(QZFileTools::ReadFile(P("folder")), std::nullopt);
  EXPECT_EQ(QZFileTools::ReadFile(P("none/deeper")), std::nullopt);

  QZFileTools::WriteFile(P("f.bin"), B(std::string(5000, 'x')));
  QZFileTools::WriteFile(P("f.bin"), B(std::string("ab\0c", 4)));
  EXPECT_EQ(Read(P("f.bin")), std::string("ab\0c", 4));  // nothing of the longer file is left
  EXPECT_EQ(QZFileTools::ReadFile(P("f.bin")), B(std::string("ab\0c", 4)));
  QZFileTools::WriteFile(P("empty"), {});
  EXPECT_EQ(QZFileTools::ReadFile(P("empty")), Bytes{});

  EXPECT_THROW(QZFileTools::WriteFile(P("nowhere/f.bin"), B("x")), std::system_error);
  EXPECT_THROW(QZFileTools::WriteFile(P("folder"), B("x")), std::system_error);

  ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
  EXPECT_THROW(QZFileTools::ReadFile(P("pipe")), std::system_error) << "refused, not waited on";

  EXPECT_TRUE(QZFileTools::DelFile(P("f.bin")));
  EXPECT_FALSE(fs::exists(P("f.bin")));
  EXPECT_FALSE(QZFileTools::DelFile(P("f.bin")));
  EXPECT_FALSE(QZFileTools::DelFile(P("folder")));
  EXPECT_TRUE(fs::is_directory(P("folder")));
}

// Another open file description holds the file locked; a watchdog frees it after 30 s, so a read
// that waits for the lock ends (and fails the test) rather than hanging.
class HeldLock {
 public:
  HeldLock(const std::string& path, int op) : fd_(::open(path.c_str(), O_RDONLY)) {
    if (fd_ >= 0 && ::flock(fd_, op) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
    watchdog_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
      if (fd_ >= 0) ::close(fd_);
    });
  }
  ~HeldLock() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    watchdog_.join();
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
  std::mutex mutex_;  // guards released_
  std::condition_variable cv_;
  bool released_ = false;
  std::thread watchdog_;
};

TEST_F(QZFileToolsTest, ReadOfAFileLockedByAnotherWriterFailsAtOnce) {
  QZFileTools::WriteFile(P("locked.bin"), B("data"));
  {
    HeldLock writer(P("locked.bin"), LOCK_EX);
    ASSERT_TRUE(writer.held());
    try {
      QZFileTools::ReadFile(P("locked.bin"));
      ADD_FAILURE() << "read a file locked for writing";
    } catch (const std::system_error& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(P("locked.bin")));
      EXPECT_THAT(e.what(), ::testing::HasSubstr("locked"));
    }
  }
  {
    HeldLock reader(P("locked.bin"), LOCK_SH);
    ASSERT_TRUE(reader.held());
    EXPECT_EQ(QZFileTools::ReadFile(P("locked.bin")), B("data")) << "readers share the file";
  }
  EXPECT_EQ(QZFileTools::ReadFile(P("locked.bin")), B("data"));
}

// Files in the folder other than those named: what a write left behind.
std::vector<std::string> Strays(const fs::path& dir, std::initializer_list<std::string> known) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
  }
  return out;
}

TEST_F(QZFileToolsTest, FailedWriteKeepsTheOldFile) {
  QZFileTools::WriteFile(P("keep.bin"), B("old content"));
  // A child process whose file size limit the new content exceeds: its write fails part way.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int code = 1;
    try {
      QZFileTools::WriteFile(P("keep.bin"), Bytes(100000, 'n'));
    } catch (const std::system_error& e) {
      code = std::string(e.what()).find(P("keep.bin")) != std::string::npos ? 0 : 2;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write did not fail, 2: the error did not name the file";
  EXPECT_EQ(Read(P("keep.bin")), "old content");
  EXPECT_THAT(Strays(dir_, {"keep.bin"}), ::testing::IsEmpty());

  // The same holds when the target cannot be replaced.
  fs::create_directory(P("folder"));
  EXPECT_THROW(QZFileTools::WriteFile(P("folder"), B("x")), std::system_error);
  EXPECT_TRUE(fs::is_directory(P("folder")));
  EXPECT_THAT(Strays(dir_, {"keep.bin", "folder"}), ::testing::IsEmpty());
}

TEST_F(QZFileToolsTest, WriteReplacesWhatIsAtThePath) {
  QZFileTools::WriteFile(P("target"), B("first"));
  fs::create_symlink(P("target"), P("link"));
  QZFileTools::WriteFile(P("link"), B("through the link"));
  EXPECT_FALSE(fs::is_symlink(P("link"))) << "the link is replaced, as deleting it first did";
  EXPECT_EQ(Read(P("link")), "through the link");
  EXPECT_EQ(Read(P("target")), "first");
  const std::string longName(250, 'n');
  QZFileTools::WriteFile(P(longName), B("long"));
  EXPECT_EQ(Read(P(longName)), "long");
  EXPECT_THAT(Strays(dir_, {"target", "link", longName}), ::testing::IsEmpty());
}

TEST_F(QZFileToolsTest, InUseWhileLockedOrMissing) {
  EXPECT_TRUE(QZFileTools::IsFileInUse(P("none")));
  fs::create_directory(P("dir"));
  EXPECT_TRUE(QZFileTools::IsFileInUse(P("dir")));
  ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
  EXPECT_TRUE(QZFileTools::IsFileInUse(P("pipe")));
  QZFileTools::WriteFile(P("f"), B("data"));
  EXPECT_FALSE(QZFileTools::IsFileInUse(P("f")));
  EXPECT_FALSE(QZFileTools::IsFileInUse(P("f"))) << "the probe releases what it took";
  for (int op : {LOCK_SH, LOCK_EX}) {
    const int fd = ::open(P("f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, op), 0);
    EXPECT_TRUE(QZFileTools::IsFileInUse(P("f"))) << op;
    ::close(fd);
    EXPECT_FALSE(QZFileTools::IsFileInUse(P("f"))) << op;
  }
}

TEST_F(QZFileToolsTest, SaveLocalDataMakesTheFolders) {
  auto tools = QZFileTools::instance();
  tools->SaveLocalData(P("a/b/c.png"), B("png"));
  EXPECT_TRUE(fs::is_directory(P("a")));
  EXPECT_EQ(Read(P("a/b/c.png")), "png");
  tools->SaveLocalData(P("a/b/c.png"), B("2"));
  EXPECT_EQ(Read(P("a/b/c.png")), "2");

  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  EXPECT_THROW(tools->SaveLocalData("bare.png", B("x")), std::invalid_argument);
  EXPECT_FALSE(fs::exists(P("bare.png")));
  fs::current_path(cwd);
}

TEST_F(QZFileToolsTest, InstanceLivesOnItsOwnObjectUntilDestroyed) {
  auto first = QZFileTools::instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject()->name(), "QZFileTools");
  EXPECT_FALSE(first->gameObject()->surviveScene());
  EXPECT_EQ(QZFileTools::instance().Get(), first.Get());
  Engine::Get().DestroyImmediate(first->gameObject());
  EXPECT_FALSE(first);
  auto second = QZFileTools::instance();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->gameObject()->name(), "QZFileTools");
}

TEST_F(QZFileToolsTest, CachedSpriteCallsBackBeforeStartReturns) {
  QZFileTools::WriteFile(P("cache.png"), Png(7, 3));
  std::shared_ptr<Sprite> got;
  std::any param;
  int calls = 0;
  QZFileTools::instance()->StartLoadSprite(
      P("cache.png"), "http://127.0.0.1:1/never",
      [&](std::shared_ptr<Sprite> s, std::any p) {
        ++calls;
        got = std::move(s);
        param = std::move(p);
      },
      std::string("ext"));
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->texture()->width(), 7);
  EXPECT_EQ(got->texture()->height(), 3);
  EXPECT_EQ(got->rect(), (qz::engine::Rect{0, 0, 7, 3}));
  EXPECT_EQ(got->pivot(), (qz::engine::Vector2{0, 0}));
  EXPECT_EQ(got->texture()->GetPixel(0, 0), (qz::engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(std::any_cast<std::string>(param), "ext");
}

TEST_F(QZFileToolsTest, RoutineDoesNothingUntilItRuns) {
  QZFileTools::WriteFile(P("cache.png"), Png(2, 2));
  int calls = 0;
  auto routine =
      QZFileTools::instance()->LoadSprite(P("cache.png"), "", [&](std::shared_ptr<Sprite>, std::any) { ++calls; }, {});
  Engine::Get().Step(0.01f);
  EXPECT_EQ(calls, 0);
  QZFileTools::instance()->StartCoroutine(routine);
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(QZFileTools::instance()->LoadSprite(P("x"), "", nullptr, {}), std::invalid_argument);
}

// Downloads from a loopback server: only a 200 answer with an image makes a sprite and a cache file.
TEST_F(QZFileToolsTest, DownloadCachesOnlyGoodImages) {
  qz::engine::testing::LoopbackServer server;
  std::atomic<int> hits{0};
  const Bytes png = Png(5, 4);
  Texture2D jpgSource(6, 2);
  const Bytes jpg = jpgSource.EncodeToJPG(90);
  auto serve = [&](int status, Bytes body, const char* type) {
    return [&hits, status, body, type](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = status;
      res.set_content(std::string(body.begin(), body.end()), type);
    };
  };
  server.server().Get("/ok.png", serve(200, png, "image/png"));
  server.server().Get("/ok.jpg", serve(200, jpg, "image/jpeg"));
  server.server().Get("/missing.png", serve(404, png, "image/png"));
  server.server().Get("/error.png", serve(500, png, "image/png"));
  server.server().Get("/text", serve(200, B("not an image"), "text/plain"));

  struct Case {
    std::string route;
    bool sprite;
    int width;
  };
  const std::string closed = "http://127.0.0.1:" + std::to_string(qz::engine::testing::ClosedPort()) + "/x.png";
  for (const Case& c : {Case{"/ok.png", true, 5}, Case{"/ok.jpg", true, 6}, Case{"/missing.png", false, 0},
                        Case{"/error.png", false, 0}, Case{"/text", false, 0}, Case{"", false, 0}}) {
    const std::string url = c.route.empty() ? closed : server.Url(c.route);
    const std::string local = P("cache/" + std::to_string(c.width) + c.route.substr(c.route.find_last_of('/') + 1) + ".png");
    int calls = 0;
    std::shared_ptr<Sprite> got;
    QZFileTools::instance()->StartLoadSprite(
        local, url,
        [&](std::shared_ptr<Sprite> s, std::any) {
          ++calls;
          got = std::move(s);
        },
        {});
    EXPECT_EQ(calls, 0) << url << ": a download calls back on a later frame";
    ASSERT_TRUE(StepUntil([&] { return calls > 0; })) << url;
    EXPECT_EQ(calls, 1) << url;
    EXPECT_EQ(static_cast<bool>(got), c.sprite) << url;
    EXPECT_EQ(fs::exists(local), c.sprite) << url;
    if (!c.sprite) continue;
    EXPECT_EQ(got->texture()->width(), c.width);
    EXPECT_EQ(got->pivot(), (qz::engine::Vector2{0, 0}));
    // The cache is PNG whatever was downloaded, and the next load never asks the server.
    const auto cached = QZFileTools::ReadFile(local);
    ASSERT_TRUE(cached);
    EXPECT_EQ(std::string(cached->begin(), cached->begin() + 4), "\x89PNG");
    const int before = hits.load();
    std::shared_ptr<Sprite> again;
    QZFileTools::instance()->StartLoadSprite(local, url, [&](std::shared_ptr<Sprite> s, std::any) { again = s; }, {});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texture()->width(), c.width);
    EXPECT_EQ(hits.load(), before);
  }
}

TEST_F(QZFileToolsTest, DamagedCacheIsRefreshedFromTheUrl) {
  qz::engine::testing::LoopbackServer server;
  const Bytes png = Png(3, 3);
  server.server().Get("/p.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  QZFileTools::WriteFile(P("bad.png"), B("garbage"));
  std::shared_ptr<Sprite> got;
  bool called = false;
  QZFileTools::instance()->StartLoadSprite(P("bad.png"), server.Url("/p.png"),
                                           [&](std::shared_ptr<Sprite> s, std::any) {
                                             called = true;
                                             got = s;
                                           },
                                           {});
  ASSERT_TRUE(StepUntil([&] { return called; }));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->texture()->width(), 3);
  EXPECT_TRUE(Texture2D::Decode(*QZFileTools::ReadFile(P("bad.png"))));
}

}  // namespace
