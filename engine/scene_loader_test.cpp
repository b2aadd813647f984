/*
 * Feeds scene text to the loader and then looks at the live engine: which objects exist, what
 * their components held when they woke, and what the error says when a scene is refused. The
 * component classes and value types declared here are registered once for the suite, because scene
 * text refers to them by registered name. The engine is reset before and after each test, so
 * objects do not pass from one test to the next while the registrations stay. The tables of bad
 * input match fragments of messages, which ties the loader's wording to these tests.
 */
#include "engine/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/application.h"
#include "engine/text_asset.h"
#include "engine/transform.h"
#include "engine/log.h"
#include "engine/temp_folder_test_support.h"

namespace qz::engine {
namespace {

namespace fs = std::filesystem;

// A boot-like component with one field of each kind; Awake records what it saw.
class Boot : public Component {
 public:
  // Copies what it sees into separate members, because the fields read after the load would look
  // the same whether they were set before or after waking.
  void Awake() override {
    textAtAwake = _scriptText;
    // Second stands after First in the file, so this is true only if the later object already
    // existed when the earlier one woke.
    peerFoundAtAwake = static_cast<bool>(Engine::Get().Find("Second"));
  }
  std::string _scriptText;
  int _count = 0;
  float _speed = 0.0f;
  bool _flag = false;
  // This member and the next are not registered as fields, so a scene cannot set them and a value
  // here can only come from Awake.
  std::string textAtAwake;
  bool peerFoundAtAwake = false;
};

// Has no fields. It gives an object a component that is not a Linker, so a test can tell a missing
// object from a missing component.
class Plain : public Component {};

// The gap at 1 separates a number that matches an enumerator (2 gives Run) from one that matches
// none (1 is refused).
enum class Mode { Idle = 0, Run = 2 };
// A partly written record keeps these defaults: {"y": 5} leaves x at 0.
struct Point {
  int x = 0;
  int y = 0;
};

// Holds one field of every reference kind; Awake records what was set by then.
class Linker : public Component {
 public:
  // The copy shows whether the reference was already resolved at wake time, which _target alone
  // could not show after the load.
  void Awake() override { targetAtAwake = _target; }
  ObjectHandle _target;
  // A bare object path is enough here, since the field's own type says which component to take
  // from that object.
  Handle<Linker> _peer;
  // Fits any component class, so the scene adds the class it wants after a colon, as in "B:Plain".
  Handle<Component> _any;
  Handle<Transform> _where;
  std::vector<ObjectHandle> _list;
  Mode _mode = Mode::Idle;
  Point _point;
  std::vector<Point> _points;
  // null leaves this empty and a number fills it; a value of another kind is reported in the same
  // words as for a plain int.
  std::optional<int> _maybe;
  std::shared_ptr<TextAsset> _text;
  ObjectHandle targetAtAwake;
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Runs once, before the first test. Engine::Reset() does not undo these registrations, and the
  // tests after the first depend on that.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Boot>("Boot")
        .Field("_scriptText", &Boot::_scriptText)
        .Field("_count", &Boot::_count)
        .Field("_speed", &Boot::_speed)
        .Field("_flag", &Boot::_flag);
    ComponentRegistry::Register<Plain>("Plain");
    RegisterEngineClasses();
    Enums::Register<Mode>({{"Idle", Mode::Idle}, {"Run", Mode::Run}});
    // A record may also be written as an array matched by position: [1, 2] gives x 1 and y 2, and
    // a third value is an error.
    Records::Register<Point>().Field("x", &Point::x).Field("y", &Point::y);
    // The registered name differs from the C++ name. Scene text can use the full "Test.Linker" or
    // the bare "Linker", and the test of forward references uses both.
    ComponentRegistry::Register<Linker>("Test.Linker")
        .Field("_target", &Linker::_target)
        .Field("_peer", &Linker::_peer)
        .Field("_any", &Linker::_any)
        .Field("_where", &Linker::_where)
        .Field("_list", &Linker::_list)
        .Field("_mode", &Linker::_mode)
        .Field("_point", &Linker::_point)
        .Field("_points", &Linker::_points)
        .Field("_maybe", &Linker::_maybe)
        .Field("_text", &Linker::_text);
  }
  // Resetting here as well as in TearDown keeps out objects that another suite in the same process
  // may have left.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // Bound once per test and used across Engine::Reset(), so the tests count on a reset clearing
  // the engine in place rather than replacing the instance.
  Engine& engine = Engine::Get();
  LogCapture capture;
};

TEST_F(SceneLoaderTest, GoodSceneCreatesObjectsWithFieldsSetBeforeAwake) {
  LoadSceneJson(R"js({"objects": [
      {"name": "First", "survive": true,
       "components": [{"type": "Boot", "fields": {"_scriptText": "print(1)", "_count": 3, "_speed": 1.5, "_flag": true}}]},
      {"name": "Second", "components": [{"type": "Plain"}]},
      {"name": "Empty"}]})js",
                "scene.json");
  ObjectHandle first = engine.Find("First");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->surviveScene());
  auto boot = first->GetComponent<Boot>();
  ASSERT_TRUE(boot);
  // The class name is the name given at registration, which is also the "type" in the file.
  EXPECT_EQ(boot->className(), "Boot");
  EXPECT_EQ(boot->textAtAwake, "print(1)");
  EXPECT_TRUE(boot->peerFoundAtAwake) << "every object exists before the first Awake";
  EXPECT_EQ(boot->_count, 3);
  EXPECT_FLOAT_EQ(boot->_speed, 1.5f);
  EXPECT_TRUE(boot->_flag);
  EXPECT_FALSE(engine.Find("Second")->surviveScene());
  EXPECT_TRUE(engine.Find("Second")->GetComponentByName("Plain"));
  // An entry with nothing but a name is a complete object.
  EXPECT_TRUE(engine.Find("Empty"));
}

TEST_F(SceneLoaderTest, LoadingASceneDestroysWhatDoesNotSurvive) {
  ObjectHandle keep = engine.CreateObject("Keep");
  keep->SetSurviveScene(true);
  ObjectHandle drop = engine.CreateObject("Drop");
  LoadSceneJson(R"js({"objects": [{"name": "New"}]})js", "scene.json");
  // Handles serve as the liveness check: one to a destroyed object turns false, so no second
  // lookup is needed.
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
  EXPECT_TRUE(engine.Find("New"));
}

TEST_F(SceneLoaderTest, BadScenesNameTheFileAndTheFaultAndChangeNothing) {
  struct Case {
    const char* json;
    const char* message;
  };
  // A message gives the place before the fault: object index, object name once it is known,
  // component index and type, then the field. An entry without a usable name shows its index
  // alone. 9999999999 is a whole number but exceeds the 2147483647 a 32-bit int can hold, so it is
  // reported as out of range and not as a non-integer like 1.5.
  const Case cases[] = {
      {"{", "scene.json: invalid JSON"},
      {"[]", "scene.json: the scene must be a JSON object"},
      {"{}", "scene.json: missing \"objects\""},
      {R"js({"objects": {}})js", "\"objects\" must be an array"},
      {R"js({"objects": [], "extra": 1})js", "unknown key \"extra\""},
      {R"js({"objects": [3]})js", "objects[0]: an object entry must be a JSON object"},
      {R"js({"objects": [{}]})js", "objects[0]: missing \"name\""},
      {R"js({"objects": [{"name": 5}]})js", "objects[0]: \"name\" must be a string"},
      {R"js({"objects": [{"name": "A", "survive": "yes"}]})js", "objects[0] (\"A\"): \"survive\" must be true or false"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})js",
       "objects[0] (\"A\").components[0]: unknown component type \"Nope\""},
      {R"js({"objects": [{"name": "A", "components": [{}]}]})js", "components[0]: missing \"type\""},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_nope": 1}}]}]})js",
       "(Boot): unknown field \"_nope\""},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_scriptText": 1}}]}]})js",
       "(Boot).fields._scriptText: must be a string"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_count": 1.5}}]}]})js",
       "fields._count: must be an integer"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_count": 9999999999}}]}]})js",
       "fields._count: is out of range"},
      {R"js({"objects": [{"name": "A", "components": [{"type": "Boot", "fields": {"_flag": 1}}]}]})js",
       "fields._flag: must be a boolean"},
      {R"js({"objects": [{"name": "Ok"}, {"name": "B", "components": [{"type": "Boot", "fields": {"_speed": "x"}}]}]})js",
       "objects[1] (\"B\").components[0] (Boot).fields._speed: must be a number"},
  };
  for (const auto& c : cases) {
    // A refused scene leaves Old alive, so without this reset each row would add one more.
    Engine::Reset();
    ObjectHandle old = engine.CreateObject("Old");
    // Only SceneError is caught. Another exception type would escape and fail the test, so the
    // type is checked along with the text.
    try {
      LoadSceneJson(c.json, "scene.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // rfind with start position 0 can match only at the beginning, which makes this a prefix
      // test.
      EXPECT_EQ(std::string(e.what()).rfind("scene.json: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(old) << "a bad scene leaves the current one alone: " << c.json;
    // The last row puts a valid Ok before the faulty B. A loader that created objects while still
    // reading the file would leave Ok behind.
    EXPECT_FALSE(engine.Find("Ok"));
  }
}

TEST_F(SceneLoaderTest, FileErrorsNameTheFile) {
  const TestFolder folder("qz-scene-test-");
  const fs::path dir = folder.path();
  // The folder "none" is never created, so the file cannot be opened.
  const fs::path missing = dir / "none" / "scene.json";
  try {
    engine.LoadScene(missing);
    ADD_FAILURE();
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), missing.string() + ": cannot read the file");
  }
  const fs::path good = dir / "scene.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadScene opens the file.
  std::ofstream(good) << R"js({"objects": [{"name": "FromFile"}]})js";
  engine.LoadScene(good);
  EXPECT_TRUE(engine.Find("FromFile"));
}

TEST_F(SceneLoaderTest, AddComponentByName) {
  ObjectHandle o = engine.CreateObject("A");
  Handle<Component> c = o->AddComponentByName("Boot");
  // The handle is to the base class; converting it to Boot shows that the name led to the right
  // class.
  EXPECT_TRUE(c.As<Boot>());
  // An unregistered name throws instead of giving an empty handle that a caller could overlook.
  EXPECT_THROW(o->AddComponentByName("Missing"), std::runtime_error);
  EXPECT_TRUE(ComponentRegistry::Contains("Plain"));
  EXPECT_FALSE(ComponentRegistry::Contains("Missing"));
}

TEST_F(SceneLoaderTest, ReferencesResolveAfterEveryObjectExistsForwardOnesIncluded) {
  // A points ahead to B, Root and Child while B points back to A, so no creation order would let
  // each reference be resolved as its object is made. B names its component by the bare class
  // name, yet A finds it as its _peer.
  LoadSceneJson(R"js({"objects": [
      {"name": "A", "components": [{"type": "Test.Linker", "fields": {
          "_target": "Root/Child", "_peer": "B", "_any": "B:Plain", "_list": ["B", "Root", null], "_where": "Root/Child"}}]},
      {"name": "B", "components": [{"type": "Plain"}, {"type": "Linker", "fields": {"_peer": "A:Test.Linker"}}]},
      {"name": "Root"},
      {"name": "Child", "parent": "Root"}]})js",
                "scene.json");
  auto a = engine.Find("A")->GetComponent<Linker>();
  auto b = engine.Find("B")->GetComponent<Linker>();
  ObjectHandle child = engine.FindPath("Root/Child");
  ASSERT_TRUE(a && b && child);
  EXPECT_TRUE(a->_target == child);
  EXPECT_TRUE(a->targetAtAwake == child) << "references are set before any component wakes";
  EXPECT_TRUE(a->_peer == b);
  EXPECT_TRUE(b->_peer == a);
  EXPECT_TRUE(a->_any == engine.Find("B")->GetComponent<Plain>());
  // The file lists no components for Child. The reference still resolves because an object's
  // transform counts as one of its components.
  EXPECT_TRUE(a->_where == Handle<Transform>::From(&child->transform())) << "a transform by its object's path";
  // A null entry keeps its place as an empty handle, so the list has three elements and not two.
  // ASSERT stops the test before the indexing below could run past the end.
  ASSERT_EQ(a->_list.size(), 3u);
  EXPECT_TRUE(a->_list[0] == engine.Find("B"));
  EXPECT_TRUE(a->_list[1] == engine.Find("Root"));
  EXPECT_FALSE(a->_list[2]);
}

TEST_F(SceneLoaderTest, ValueKindsEnumsRecordsArraysAndOptionals) {
  // Covers both spellings of a value: Run by name in A and as 2 in B, and a record as an object or
  // as an array. In _points, [1, 2] sets both members, while {"y": 5} sets y and leaves x at 0.
  LoadSceneJson(R"js({"objects": [{"name": "A", "components": [{"type": "Test.Linker", "fields": {
      "_mode": "Run", "_point": {"x": 3, "y": -4}, "_points": [[1, 2], {"y": 5}], "_maybe": 7}}]},
      {"name": "B", "components": [{"type": "Test.Linker", "fields": {"_mode": 2, "_maybe": null}}]}]})js",
                "scene.json");
  auto a = engine.Find("A")->GetComponent<Linker>();
  EXPECT_EQ(a->_mode, Mode::Run);
  EXPECT_EQ(a->_point.x, 3);
  EXPECT_EQ(a->_point.y, -4);
  ASSERT_EQ(a->_points.size(), 2u);
  EXPECT_EQ(a->_points[0].x, 1);
  EXPECT_EQ(a->_points[0].y, 2);
  EXPECT_EQ(a->_points[1].x, 0);
  EXPECT_EQ(a->_points[1].y, 5);
  EXPECT_EQ(a->_maybe, 7);
  auto b = engine.Find("B")->GetComponent<Linker>();
  EXPECT_EQ(b->_mode, Mode::Run);
  EXPECT_FALSE(b->_maybe);
}

TEST_F(SceneLoaderTest, AssetReferencesLoadByPathUnderResources) {
  const TestFolder app("qz-scene-assets-");
  // An ofstream does not create folders, so they must exist before the file is written.
  fs::create_directories(app.path() / "Resources" / "texts");
  std::ofstream(app.path() / "Resources" / "texts" / "hello.txt") << "hi there";
  // Must come before the load, since asset paths are looked up in the Resources folder of the app
  // folder.
  Application::SetAppFolder(app.path().string());
  LoadSceneJson(R"js({"objects": [{"name": "A", "components": [{"type": "Test.Linker", "fields": {"_text": "texts/hello"}}]}]})js",
                "scene.json");
  auto a = engine.Find("A")->GetComponent<Linker>();
  ASSERT_TRUE(a->_text);
  EXPECT_EQ(a->_text->text(), "hi there");
  // The reference "texts/hello" has no extension and finds hello.txt; the asset's name is the last
  // part of the path alone.
  EXPECT_EQ(a->_text->name(), "hello");
}

TEST_F(SceneLoaderTest, ASceneMayPointAtLiveObjectsThatSurviveIt) {
  ObjectHandle host = engine.CreateObject("Host");
  host->SetSurviveScene(true);
  engine.CreateObject("Doomed");
  LoadSceneJson(R"js({"objects": [{"name": "A", "components": [{"type": "Test.Linker", "fields": {"_target": "Host"}}]}]})js",
                "scene.json");
  // Host is not in the file. The path resolves to the live object because that object is marked to
  // survive.
  EXPECT_TRUE(engine.Find("A")->GetComponent<Linker>()->_target == host);
  Engine::Reset();
  engine.CreateObject("Doomed");
  // Doomed is still alive when the load begins, but this load would destroy it and leave the
  // reference empty, so the path counts as not found.
  try {
    LoadSceneJson(R"js({"objects": [{"name": "A", "components": [{"type": "Test.Linker", "fields": {"_target": "Doomed"}}]}]})js",
                  "scene.json");
    ADD_FAILURE() << "an object that the load destroys cannot be a target";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("no object at \"Doomed\""), std::string::npos) << e.what();
  }
}

TEST_F(SceneLoaderTest, BadReferencesAndValuesNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // A fault inside a value gives its position after the colon: [1] is the second element, counted
  // from 0, and .x is a member of a record. A "B:Type" reference has two separate failures, a type
  // that is not registered and a registered type that B does not have.
  const Case cases[] = {
      {R"js({"_target": "Nowhere"})js", "objects[0] (\"A\").components[0] (Test.Linker).fields._target: no object at \"Nowhere\""},
      {R"js({"_target": "B/Nope"})js", "fields._target: no object at \"B/Nope\""},
      {R"js({"_target": 5})js", "fields._target: must be an object path"},
      {R"js({"_peer": "B"})js", "fields._peer: no component of the field's type on \"B\""},
      {R"js({"_any": "B:Missing"})js", "fields._any: unknown component type \"Missing\""},
      {R"js({"_any": "B:Test.Linker"})js", "fields._any: no Test.Linker on \"B\""},
      {R"js({"_list": "B"})js", "fields._list: must be an array"},
      {R"js({"_list": ["B", "C"]})js", "fields._list: [1] no object at \"C\""},
      {R"js({"_mode": "Fly"})js", "fields._mode: must be one of Idle, Run"},
      {R"js({"_mode": 1})js", "fields._mode: must be one of Idle, Run"},
      {R"js({"_point": {"z": 1}})js", "fields._point: has no member \"z\""},
      {R"js({"_point": {"x": "one"}})js", "fields._point: .x must be an integer"},
      {R"js({"_point": [1, 2, 3]})js", "fields._point: must be an array of at most 2 values"},
      {R"js({"_points": [[1], 4]})js", "fields._points: [1] must be an object or an array of its values"},
      {R"js({"_maybe": "x"})js", "fields._maybe: must be an integer"},
      {R"js({"_text": "no/such/file"})js", "fields._text: no TextAsset at \"no/such/file\" under Resources/"},
  };
  for (const auto& c : cases) {
    Engine::Reset();
    // Only the "fields" value changes from row to row. B is there in each scene with a Plain and
    // no Linker, so "_peer": "B" fails on the component while "B/Nope" fails on the object.
    const std::string scene = std::string(R"js({"objects": [{"name": "A", "components": [{"type": "Test.Linker", "fields": )js") +
                              c.fields + R"js(}]}, {"name": "B", "components": [{"type": "Plain"}]}]})js";
    try {
      LoadSceneJson(scene, "scene.json");
      ADD_FAILURE() << "accepted: " << c.fields;
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("scene.json: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(engine.Find("A")) << "nothing is made from a bad scene: " << c.fields;
  }
}

TEST_F(SceneLoaderTest, LayerAndLocalPoseOfEachObject) {
  LoadSceneJson(R"js({"objects": [
      {"name": "Root", "layer": 5, "transform": {"position": [1, 2, 3], "scale": {"x": 2, "y": 2, "z": 2}}},
      {"name": "Child", "parent": "Root", "transform": {"position": [1, 0, 0], "eulerAngles": [0, 90, 0]}}]})js",
                "scene.json");
  ObjectHandle root = engine.Find("Root");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_NEAR(root->transform().localPosition().z, 3, 1e-5);
  // A reference into Child's own transform, usable only while Child is alive and keeps that
  // transform.
  const Transform& child = engine.FindPath("Root/Child")->transform();
  EXPECT_NEAR(child.localPosition().x, 1, 1e-5) << "a parent in the file keeps the child's local values";
  // The parent's scale and position both apply: 1 + 2 * 1 = 3.
  EXPECT_NEAR(child.position().x, 3, 1e-5);
  EXPECT_NEAR(child.localEulerAngles().y, 90, 1e-3);

  struct Case {
    const char* object;
    const char* message;
  };
  // "rotation" and "eulerAngles" both state the same rotation, so an entry with both is refused
  // rather than letting one win silently.
  const Case cases[] = {
      {R"js({"name": "A", "layer": 40})js", "\"layer\" must be an integer from 0 to 31"},
      {R"js({"name": "A", "transform": {"position": "here"}})js", "objects[0] (\"A\").transform.position: must be an object or an array"},
      {R"js({"name": "A", "transform": {"size": [1]}})js", "unknown key \"size\""},
      {R"js({"name": "A", "transform": {"rotation": [0, 0, 0, 1], "eulerAngles": [0, 0, 0]}})js", "not both"},
  };
  // No reset between rows: only the message is checked here, not what remains in the engine.
  for (const auto& c : cases) {
    try {
      LoadSceneJson(std::string(R"js({"objects": [)js") + c.object + "]}", "scene.json");
      ADD_FAILURE() << c.object;
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneLoaderTest, InactiveObjectsWakeWhenActivated) {
  LoadSceneJson(R"js({"objects": [{"name": "Off", "active": false,
      "components": [{"type": "Boot", "fields": {"_scriptText": "x"}}]}]})js",
                "scene.json");
  ObjectHandle off = engine.Find("Off");
  ASSERT_TRUE(off);
  EXPECT_FALSE(off->activeSelf());
  // The field already holds "x" by now, so an empty copy means that Awake has not run.
  EXPECT_EQ(off->GetComponent<Boot>()->textAtAwake, "") << "an inactive object does not wake";
  // Wakes the components before it returns, so the copy can be checked without stepping a frame.
  off->SetActive(true);
  EXPECT_EQ(off->GetComponent<Boot>()->textAtAwake, "x");
}

}  // namespace
}  // namespace qz::engine
