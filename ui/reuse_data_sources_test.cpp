// The stock data source of the recycling list: its data ids, template and cells.
#include "ui/reuse_data_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/temp_folder_test_support.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_classes.h"
#include "engine/ui/ui_test_support.h"

namespace {

using qz::engine::Engine;
using qz::engine::LogCapture;
using qz::engine::LogType;
using qz::engine::ObjectHandle;
using qz::engine::RectTransform;
using qz::engine::Vector2;
using qz::engine::Vector3;

// Each test gets its own source and its own log capture, both made with the fixture object and so
// in place before SetUp runs.
class ReuseDataSourcesTest : public qz::engine::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
  }
  void TearDown() override {
    // The limit is static and outlives the fixture. Without this line the limit of 10 set by one
    // test would still hold in the tests that run after it in the same process.
    ReuseDataSources::SetMaxDataCount(ReuseDataSources::kDefaultMaxDataCount);
    UiTest::TearDown();
  }
  // An ordinary scene object serves as the template here; SetItemTemplate asks only that it has a
  // RectTransform.
  static ObjectHandle Template(Vector2 size = {300, 100}) {
    ObjectHandle t = Engine::Get().CreateObject("Item");
    RectTransform::Ensure(*t).SetSizeDelta(size);
    return t;
  }
  std::shared_ptr<ReuseDataSources> src = ReuseDataSources::Create();
  LogCapture capture;
};

TEST_F(ReuseDataSourcesTest, AFreshSourceIsEmpty) {
  EXPECT_EQ(src->CellCount(), 0);
  EXPECT_EQ(src->CellSize(), Vector2::zero);
  EXPECT_FALSE(src->_DataSources);
  EXPECT_FALSE(src->_ItemTemplate);
  EXPECT_EQ(src->CreateSceneObjectIndex, 0);
}

TEST_F(ReuseDataSourcesTest, SerializedDataAndShowAll) {
  struct Case {
    int count;
    bool result;
    std::vector<int> ids;
  };
  // Zero and negative counts return false but still leave an empty list behind, not a null one,
  // which is why the loop can dereference _DataSources in every case.
  const Case cases[] = {{3, true, {1, 2, 3}}, {1, true, {1}}, {0, false, {}}, {-4, false, {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(src->SerializedData(c.count), c.result) << c.count;
    ASSERT_TRUE(src->_DataSources);
    EXPECT_EQ(*src->_DataSources, c.ids) << c.count;
  }
  EXPECT_FALSE(src->_ShowData) << "SerializedData leaves the shown ids alone";
  src->SerializedData(5);
  src->ShowAll();
  EXPECT_EQ(src->_ShowData, src->_DataSources) << "the same list";
  EXPECT_EQ(src->CellCount(), 5);
  // The shown list is still the one with five ids, because SerializedData replaced the data list
  // and did not edit it.
  src->SerializedData(2);
  EXPECT_EQ(src->CellCount(), 5) << "until ShowAll again";
}

TEST_F(ReuseDataSourcesTest, ShowAllWithoutDataMakesAnEmptyList) {
  src->ShowAll();
  EXPECT_TRUE(capture.Contains(LogType::Log, "ReuseDataSources/ShowAll Error:_DataSources is null"));
  ASSERT_TRUE(src->_DataSources);
  EXPECT_TRUE(src->_DataSources->empty());
  EXPECT_EQ(src->_ShowData, src->_DataSources);
}

TEST_F(ReuseDataSourcesTest, MoreIdsThanTheLimitAreRefused) {
  ReuseDataSources::SetMaxDataCount(10);
  // The limit itself is accepted and one more is refused. The refusal comes before the list is
  // touched, so the ten ids are still there afterwards.
  EXPECT_TRUE(src->SerializedData(10));
  EXPECT_THROW(src->SerializedData(11), std::length_error);
  EXPECT_EQ(src->_DataSources->size(), 10u) << "the last data stays";
  EXPECT_THROW(ReuseDataSources::SetMaxDataCount(-1), std::invalid_argument);
}

TEST_F(ReuseDataSourcesTest, TemplatesAndTheirFaults) {
  ObjectHandle item = Template({320, 90});
  EXPECT_TRUE(src->SetItemTemplate(item));
  EXPECT_EQ(src->CellSize(), (Vector2{320, 90}));

  EXPECT_FALSE(src->SetItemTemplate({}));
  EXPECT_TRUE(capture.Contains(LogType::Error, "ReuseDataSources/SetItemTemplate Error:gameTemplate is null"));
  // This object exists but has no RectTransform, so there is no cell size to take from it. The
  // refusal names the object, and the item set before stays in use.
  EXPECT_FALSE(src->SetItemTemplate(Engine::Get().CreateObject("Plain")));
  EXPECT_TRUE(capture.Contains(LogType::Error, "gameTemplate Plain has no RectTransform"));
  EXPECT_EQ(src->_ItemTemplate, item) << "the template stays";

  // A missing file gives an empty result and no exception, so the message is "is null". The broken
  // file in the next test takes the other way, through the catch block.
  EXPECT_FALSE(src->SetItemTemplatePath("no/such/cell"));
  EXPECT_TRUE(capture.Contains(LogType::Error, "ReuseDataSources/SetItemTemplatePath Error:template no/such/cell is null"));
  EXPECT_EQ(src->_ItemTemplate, item);
}

TEST_F(ReuseDataSourcesTest, ATemplateLoadsFromResources) {
  qz::engine::TestFolder app{"qz-reuse-"};
  std::filesystem::create_directories(app.path() / "Resources" / "ui");
  // The stream is a temporary and closes at the end of the statement, so the whole file is on disk
  // before anything loads it.
  std::ofstream(app.path() / "Resources" / "ui" / "cell.prefab")
      << R"({"objects": [{"name": "Cell", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [250, 80]}}]}]})";
  std::ofstream(app.path() / "Resources" / "ui" / "broken.prefab") << "{ not json";
  // The app folder must be set before the first load, since "ui/cell" is looked up as
  // Resources/ui/cell.prefab below it.
  qz::engine::Application::SetAppFolder(app.path().string());
  EXPECT_TRUE(src->SetItemTemplatePath("ui/cell"));
  EXPECT_EQ(src->CellSize(), (Vector2{250, 80}));
  EXPECT_FALSE(src->SetItemTemplatePath("ui/broken"));
  EXPECT_TRUE(capture.Contains(LogType::Error, "ReuseDataSources/SetItemTemplatePath Error:template ui/broken did not load"));
  src->SerializedData(1);
  src->ShowAll();
  ObjectHandle cell = src->CreateCell(0);
  EXPECT_FALSE(cell->isTemplate()) << "a live copy";
}

TEST_F(ReuseDataSourcesTest, CellsAreNumberedCopiesFilledWithTheDataId) {
  src->SetItemTemplate(Template());
  src->SerializedData(4);
  src->ShowAll();
  std::vector<std::pair<std::string, int>> filled;
  std::vector<std::pair<std::string, int>> subFilled;
  // Both handlers hold references to the local lists while the source belongs to the fixture, so
  // cells may be filled only while this test body is running.
  src->SetResetItem({}, [&](const qz::lua::LuaTable&, ObjectHandle go, int id) { filled.emplace_back(go->name(), id); });
  src->SetResetSubItemHandler([&](ObjectHandle go, int id) {
    // At this point the script function has already added its entry for the cell and the handler
    // has not, so the first list is exactly one longer.
    EXPECT_EQ(filled.size(), subFilled.size() + 1) << "after the script function";
    subFilled.emplace_back(go->name(), id);
  });
  ObjectHandle a = src->CreateCell(0);
  ObjectHandle b = src->CreateCell(2);
  EXPECT_EQ(a->name(), "1");
  EXPECT_EQ(b->name(), "2");
  EXPECT_EQ(src->CreateSceneObjectIndex, 2);
  // Reuse changes the id but not the name: cell "1" showed id 1 and now shows index 3, which is id
  // 4. The running count stays at 2 because nothing was copied.
  src->ResetCell(a, 3);
  const std::vector<std::pair<std::string, int>> expected = {{"1", 1}, {"2", 3}, {"1", 4}};
  EXPECT_EQ(filled, expected) << "ids are 1-based";
  EXPECT_EQ(subFilled, expected);
  EXPECT_EQ(src->ResetCell({}, 0), ObjectHandle()) << "a missing cell comes back as it is";
  // Four ids are shown, so 3 is the last valid index and 4 the first one outside.
  EXPECT_THROW(src->ResetCell(a, 4), std::out_of_range);
  EXPECT_THROW(src->ResetCell(a, -1), std::out_of_range);
}

// Ids are shown here, so the template is the only thing missing. The log line and the exception
// both have to appear, and the cell count must stay at 0 because the copy failed before it was
// raised.
TEST_F(ReuseDataSourcesTest, CreateCellWithoutATemplateFailsClearly) {
  src->SerializedData(1);
  src->ShowAll();
  EXPECT_THROW(src->CreateCell(0), std::invalid_argument);
  EXPECT_TRUE(capture.Contains(LogType::Error, "ReuseDataSources/CreateCell Error:_ItemTemplate is null"));
  EXPECT_EQ(src->CreateSceneObjectIndex, 0);
}

TEST_F(ReuseDataSourcesTest, OnAttachParentResetsScaleAndPosition) {
  ObjectHandle cell = Template();
  cell->transform().SetLocalScale({2, 3, 4});
  cell->transform().SetLocalPosition({5, 6, 7});
  src->OnAttachParent(cell, 0);
  EXPECT_EQ(cell->transform().localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(cell->transform().localPosition(), Vector3::zero);
  // There is nothing to compare after this call: it passes if a missing cell is simply ignored.
  src->OnAttachParent({}, 0);
}

}  // namespace
