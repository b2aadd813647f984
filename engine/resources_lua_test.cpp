// Resources.Load as scripts use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/application.h"
#include "engine/engine_lua_test_support.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine::testing {
namespace {

namespace fs = std::filesystem;

// Supplies one template, one text and one broken template, each under Resources/ui, to the scripts
// of every test.
class ResourcesLuaTest : public EngineScriptTest {
 protected:
  void SetUp() override {
    EngineScriptTest::SetUp();
    Application::SetAppFolder(app.path().string());
    fs::create_directories(app.path() / "Resources" / "ui");
    // The stream is a temporary, destroyed and so flushed at the end of the statement, before a
    // script can load the file.
    std::ofstream(app.path() / "Resources" / "ui" / "row.prefab")
        << R"js({"objects": [{"name": "Row", "components": [{"type": "Test.Probe", "fields": {"_count": 3, "_target": "Row/Label"}}]},
                             {"name": "Label", "parent": "Row"}]})js";
    std::ofstream(app.path() / "Resources" / "ui" / "note.txt") << "hello";
    // Cut-off JSON does no harm during set-up; it becomes an error only when a script loads
    // "ui/bad".
    std::ofstream(app.path() / "Resources" / "ui" / "bad.prefab") << "{";
  }
  TestFolder app{"qz-resources-lua-"};
};

TEST_F(ResourcesLuaTest, TemplatesAndTextByPathAndByType) {
  struct Case {
    const char* expr;
    const char* expect;
  };
  // Results that are nil, booleans or numbers go through tostring so that one text column can hold
  // every expectation. The 'ui/note' rows show both sides of the type filter: without a type the
  // search goes on to TextAsset, while 'GameObject' gives nil and no error.
  const Case cases[] = {
      {"getmetatable(Resources.Load('ui/row')).__name", "GameObject"},
      {"Resources.Load('ui/row', 'GameObject').name", "Row"},
      {"tostring(Resources.Load('ui/row') == Resources.Load('ui/row'))", "true"},
      {"tostring(Resources.Load('ui/row'):GetComponent('Test.Probe')._count)", "3"},
      {"tostring(Resources.Load('ui/row'):GetComponent('Test.Probe').awakes)", "0"},  // a template never runs
      {"tostring(GameObject.Find('Row'))", "nil"},
      {"Resources.Load('ui/note').text", "hello"},
      {"Resources.Load('ui/note', 'TextAsset').name", "note"},
      {"tostring(Resources.Load('ui/note', 'GameObject'))", "nil"},
      {"tostring(Resources.Load('ui/none'))", "nil"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval<std::string>(c.expr), c.expect) << c.expr;
}

TEST_F(ResourcesLuaTest, ScriptsInstantiateTemplates) {
  // list, a and b are globals because the later Eval calls are separate chunks; row is needed only
  // inside this one.
  Run(R"lua(
    local row = Resources.Load('ui/row')
    list = GameObject('List')
    a = Object.Instantiate(row, list.transform)
    b = Object.Instantiate(row, list.transform)
  )lua");
  EXPECT_EQ(Eval<int>("list.transform.childCount"), 2);
  EXPECT_EQ(Eval<std::string>("a.name"), "Row(Clone)");
  EXPECT_TRUE(Eval<bool>("a:GetComponent('Test.Probe').awakes == 1"));
  // Both copies have the same name and parent, and the lookup gives the first one made.
  EXPECT_TRUE(Eval<bool>("GameObject.Find('List/Row(Clone)') == a"));
  // The name alone proves little, since the template's own label is called "Label" too. The parent
  // check that follows tells the copy's label from the template's.
  EXPECT_EQ(engine.FindPath("List/Row(Clone)")->GetComponent<Probe>()->_target->name(), "Label");
  EXPECT_TRUE(engine.FindPath("List/Row(Clone)")->GetComponent<Probe>()->_target->parent() == engine.FindPath("List/Row(Clone)"))
      << "the copy points at its own label";
}

TEST_F(ResourcesLuaTest, ErrorsNameTheTypeOrTheFile) {
  EXPECT_NE(ErrorOf("Resources.Load('ui/row', 'Potato')").find("no resource type named \"Potato\""), std::string::npos);
  // No type is given, so the template type is asked first, and its parse error reaches the script
  // instead of a nil.
  EXPECT_NE(ErrorOf("Resources.Load('ui/bad')").find("Resources/ui/bad.prefab: invalid JSON"), std::string::npos);
}

}  // namespace
}  // namespace qz::engine::testing
