#include "storage/qz_read_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/temp_folder_test_support.h"
#include "foundation/loom_test_support.h"

namespace {

namespace fs = std::filesystem;
using Tools::QZReadFile;
using Bytes = std::vector<std::uint8_t>;

class QZReadFileTest : public QZPlat::testing::LoomFixture {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    const std::string p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  qz::engine::TestFolder folder_{"qzread-"};
  const fs::path dir_ = folder_.path();
};

TEST_F(QZReadFileTest, ReadsOnAThreadAndCallsBackOnTheMainThreadOnce) {
  const std::string path = Write("a.bin", std::string("abc\0def", 7));
  int calls = 0;
  Bytes got;
  bool onMain = false, stillReading = false, errorFlag = true;
  std::shared_ptr<QZReadFile> refusedInside;
  int refusedCalls = 0;
  auto reader = QZReadFile::StartRead(path, [&](std::shared_ptr<QZReadFile> r) {
    ++calls;
    onMain = QZPlat::Loom::CheckIfMainThread();
    got = r->data().value_or(Bytes{});
    errorFlag = r->haveError();
    stillReading = QZReadFile::IsReading(path);
    refusedInside = QZReadFile::StartRead(path, [&](std::shared_ptr<QZReadFile>) { ++refusedCalls; });
  });
  // A second read of the same path right away is refused and never calls back.
  int secondCalls = 0;
  auto second = QZReadFile::StartRead(path, [&](std::shared_ptr<QZReadFile>) { ++secondCalls; });
  EXPECT_NE(second, reader);
  EXPECT_TRUE(QZReadFile::IsReading(path));
  EXPECT_EQ(QZReadFile::GetReadProcess(path), 0.0f);

  ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
  EXPECT_TRUE(onMain);
  EXPECT_EQ(got, Bytes({'a', 'b', 'c', 0, 'd', 'e', 'f'}));
  EXPECT_FALSE(errorFlag);
  EXPECT_TRUE(stillReading) << "the path is unregistered only after the callback";
  EXPECT_FALSE(QZReadFile::IsReading(path));
  EXPECT_FALSE(reader->data()) << "data is cleared after the callback";
  EXPECT_EQ(QZReadFile::GetReadProcess(path), 0.0f);
  for (int i = 0; i < 20; ++i) qz::engine::Engine::Get().Step(0.01f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(refusedCalls, 0);
  ASSERT_TRUE(refusedInside);
}

TEST_F(QZReadFileTest, MissingFileReportsAnError) {
  const std::string path = (dir_ / "none").string();
  bool called = false, err = false, hasData = true;
  QZReadFile::StartRead(path, [&](std::shared_ptr<QZReadFile> r) {
    called = true;
    err = r->haveError();
    hasData = r->data().has_value();
  });
  ASSERT_TRUE(StepUntil([&] { return called; }));
  EXPECT_TRUE(err);
  EXPECT_FALSE(hasData);
  EXPECT_FALSE(QZReadFile::IsReading(path));
}

TEST_F(QZReadFileTest, WithoutCallbackOrWithAThrowingOneTheReadStillEnds) {
  const std::string quiet = Write("q", "1");
  auto reader = QZReadFile::StartRead(quiet, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !QZReadFile::IsReading(quiet); }));

  const std::string loud = Write("l", "2");
  bool called = false;
  QZReadFile::StartRead(loud, [&](std::shared_ptr<QZReadFile>) {
    called = true;
    throw std::runtime_error("callback failed");
  });
  ASSERT_TRUE(StepUntil([&] { return called && !QZReadFile::IsReading(loud); }));
  qz::engine::Engine::Get().Step(0.01f);
  EXPECT_TRUE(log_.Contains("callback failed"));
}

TEST_F(QZReadFileTest, ReaderIsRegisteredOnlyByAddReading) {
  const std::string path = Write("r", "x");
  bool called = false;
  auto reader = std::make_shared<QZReadFile>(path, [&](std::shared_ptr<QZReadFile>) { called = true; });
  EXPECT_FALSE(QZReadFile::IsReading(path));
  EXPECT_TRUE(QZReadFile::AddReading(reader));
  EXPECT_FALSE(QZReadFile::AddReading(std::make_shared<QZReadFile>(path, nullptr)));
  reader->SetProcess(0.25f);
  EXPECT_EQ(QZReadFile::GetReadProcess(path), 0.25f);
  reader->StartReading();
  ASSERT_TRUE(StepUntil([&] { return called; }));
  EXPECT_FALSE(QZReadFile::IsReading(path));
  EXPECT_EQ(reader->process(), 0.25f) << "the reader stays a holder of its values";
}

TEST_F(QZReadFileTest, ManyReadsFinishInAnyOrder) {
  std::vector<std::string> paths;
  for (int i = 0; i < 16; ++i) paths.push_back(Write("m" + std::to_string(i), std::string(1000 * i, 'a' + i % 26)));
  std::vector<int> sizes(paths.size(), -1);
  int done = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    QZReadFile::StartRead(paths[i], [&, i](std::shared_ptr<QZReadFile> r) {
      sizes[i] = static_cast<int>(r->data()->size());
      ++done;
    });
  }
  ASSERT_TRUE(StepUntil([&] { return done == static_cast<int>(paths.size()); }));
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(sizes[i], static_cast<int>(1000 * i));
}

}  // namespace
