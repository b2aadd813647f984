/*
 * Writes small template files into a temporary application folder and loads them through
 * ObjectTemplates. The tests follow a template from file to tree to live copy, then through
 * references from scenes and other templates, and end with the files that must be refused. A small
 * component registered for the suite holds the references and counts its own callbacks, which
 * shows whether anything ran.
 */
#include "engine/object_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/application.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

// The counters tell a dormant template from a live copy. The two handles take the two kinds of
// reference: an object path in the same file, and a {"template": ...} entry.
class Slot : public Component {
 public:
  void Awake() override { ++awakes; }
  void Update() override { ++updates; }
  ObjectHandle _target;
  ObjectHandle _template;
  int awakes = 0;
  int updates = 0;
};

class ObjectTemplatesTest : public ::testing::Test {
 protected:
  // Runs once before the suite's tests, so the type name and its fields are known by the time any
  // JSON mentions Test.Slot.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Slot>("Test.Slot").Field("_target", &Slot::_target).Field("_template", &Slot::_template);
  }
  void SetUp() override {
    Engine::Reset();
    // Points the application at the temporary folder, so Resources/ resolves to the files this
    // test writes.
    Application::SetAppFolder(app.path().string());
    fs::create_directories(app.path() / "Resources" / "ui");
  }
  // Runs before the fixture's members are destroyed, so the engine is reset while the folder still
  // exists.
  void TearDown() override { Engine::Reset(); }
  void Write(const std::string& path, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a following Load reads it.
    std::ofstream(app.path() / "Resources" / (path + ".prefab")) << text;
  }
  Engine& engine = Engine::Get();
  TestFolder app{"qz-templates-"};
  LogCapture capture;
};

TEST_F(ObjectTemplatesTest, ATemplateIsLoadedOnceNeverRunsAndCopiesIntoLiveObjects) {
  Write("ui/cell", R"js({"objects": [
      {"name": "Cell", "components": [{"type": "Test.Slot", "fields": {"_target": "Cell/Label"}}]},
      {"name": "Label", "parent": "Cell"}]})js");
  ObjectHandle t = ObjectTemplates::Load("ui/cell");
  // Stops the test here on null, because the lines below dereference the handle.
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isTemplate());
  EXPECT_TRUE(t->GetChild(0)->isTemplate());
  EXPECT_TRUE(ObjectTemplates::Load("ui/cell") == t) << "loaded once";
  EXPECT_FALSE(engine.Find("Cell")) << "no scene holds a template";
  EXPECT_FALSE(engine.Find("Label"));
  auto slot = t->GetComponent<Slot>();
  EXPECT_TRUE(slot->_target == t->GetChild(0));
  // A step would give live components their Awake and Update; both counters must stay at 0 on the
  // template.
  engine.Step(0.1f);
  EXPECT_EQ(slot->awakes, 0);
  EXPECT_EQ(slot->updates, 0);

  ObjectHandle copy = Instantiate(t);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->name(), "Cell(Clone)");
  // Had the reference been copied unchanged, it would still point at the template's own Label.
  EXPECT_TRUE(copy->GetComponent<Slot>()->_target == copy->GetChild(0)) << "inside references follow the copy";
  EXPECT_EQ(copy->GetComponent<Slot>()->awakes, 1);
  EXPECT_TRUE(engine.Find("Cell(Clone)"));

  // The same load separates the two: the template's handle stays valid while the copy, an ordinary
  // scene object, is destroyed.
  engine.LoadScene(R"js({"objects": []})js", "scene.json");
  EXPECT_TRUE(t) << "a scene load keeps templates";
  EXPECT_FALSE(copy);
}

// Loading the scene pulls in ui/list, which in turn pulls in ui/item, without the test loading
// either by hand.
TEST_F(ObjectTemplatesTest, ScenesAndTemplatesReferToTemplates) {
  Write("ui/item", R"js({"objects": [{"name": "Item"}]})js");
  Write("ui/list", R"js({"objects": [{"name": "List", "components": [{"type": "Test.Slot", "fields": {"_template": {"template": "ui/item"}}}]}]})js");
  engine.LoadScene(R"js({"objects": [{"name": "Panel", "components": [{"type": "Test.Slot", "fields": {"_template": {"template": "ui/list"}}}]}]})js",
                   "scene.json");
  ObjectHandle list = engine.Find("Panel")->GetComponent<Slot>()->_template;
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->isTemplate());
  // Load hands back the tree it already holds, so equal handles show that the nested reference and
  // a direct Load share one ui/item.
  EXPECT_TRUE(list->GetComponent<Slot>()->_template == ObjectTemplates::Load("ui/item"));
}

TEST_F(ObjectTemplatesTest, BadTemplatesAreRefused) {
  struct Case {
    const char* path;
    // Up to two files per case, each a path and its text; a null path marks an unused slot.
    const char* files[2][2];
    const char* message;
  };
  const Case cases[] = {
      {"ui/a",
       {{"ui/a", R"js({"objects": [{"name": "A", "components": [{"type": "Test.Slot", "fields": {"_template": {"template": "ui/b"}}}]}]})js"},
        {"ui/b", R"js({"objects": [{"name": "B", "components": [{"type": "Test.Slot", "fields": {"_template": {"template": "ui/a"}}}]}]})js"}},
       "template reference cycle: ui/a -> ui/b -> ui/a"},
      {"ui/self",
       {{"ui/self", R"js({"objects": [{"name": "S", "components": [{"type": "Test.Slot", "fields": {"_template": {"template": "ui/self"}}}]}]})js"},
        {nullptr, nullptr}},
       "template reference cycle: ui/self -> ui/self"},
      {"ui/two", {{"ui/two", R"js({"objects": [{"name": "A"}, {"name": "B"}]})js"}, {nullptr, nullptr}}, "has one root object"},
      {"ui/none", {{"ui/none", R"js({"objects": []})js"}, {nullptr, nullptr}}, "has one root object; this one has none"},
      {"ui/out",
       {{"ui/out", R"js({"objects": [{"name": "A", "components": [{"type": "Test.Slot", "fields": {"_target": "SceneThing"}}]}]})js"},
        {nullptr, nullptr}},
       "Resources/ui/out.prefab: objects[0] (\"A\").components[0] (Test.Slot).fields._target: no object at \"SceneThing\""},
      {"ui/missing-inner",
       {{"ui/missing-inner", R"js({"objects": [{"name": "A", "components": [{"type": "Test.Slot", "fields": {"_template": {"template": "ui/nothing"}}}]}]})js"},
        {nullptr, nullptr}},
       "no template at \"ui/nothing\" under Resources/"},
  };
  // Gives the engine a live object with the name that ui/out refers to. The case must still fail,
  // which shows that a template's references do not reach into the scene.
  engine.CreateObject("SceneThing")->SetSurviveScene(true);
  for (const auto& c : cases) {
    for (const auto& f : c.files) {
      if (f[0] != nullptr) Write(f[0], f[1]);
    }
    try {
      // A normal return is a failure. An exception of another type is not caught below and fails
      // the test as well.
      ObjectTemplates::Load(c.path);
      ADD_FAILURE() << "accepted " << c.path;
    } catch (const SceneError& e) {
      // Matches a part of the message, so the cases can leave out the location text around it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A missing file asked for directly gives null, whereas the same gap behind a field, as in
  // ui/missing-inner, is an error.
  EXPECT_FALSE(ObjectTemplates::Load("ui/never-written"));
}

}  // namespace
}  // namespace qz::engine
