#include "binding/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace regtest {

// A weak handle like the engine's: the object owns a cell that it clears when it dies.
struct Node {
  explicit Node(std::string n) : name(std::move(n)), cell(std::make_shared<Node*>(this)) {}
  ~Node() { *cell = nullptr; }
  std::string name;
  std::shared_ptr<Node*> cell;
};
template <class T>
struct WeakHandle {
  std::shared_ptr<T*> cell;
  T* Get() const { return cell ? *cell : nullptr; }
};

}  // namespace regtest

template <>
struct qz::lua::HolderTraits<regtest::Node> {
  using Holder = regtest::WeakHandle<regtest::Node>;
  static regtest::Node* Get(const Holder& h) noexcept { return h.Get(); }
  static Holder FromRaw(regtest::Node* p) { return Holder{p->cell}; }
};
template <class T>
struct qz::lua::HolderOf<regtest::WeakHandle<T>> {
  using element_type = T;
};

namespace {

using qz::lua::LuaError;
using qz::lua::LuaTable;
using qz::lua::Registry;
using qz::lua::Vm;
using regtest::Node;
using regtest::WeakHandle;

enum class Kind { None = 0, Center = 1, Plat = 2 };
struct Loose {};

class Shape {
 public:
  virtual ~Shape() = default;
  virtual std::string Describe() const { return "shape"; }
  int Sides() const { return sides_; }
  static int created;

 protected:
  int sides_ = 0;
};
int Shape::created = 0;

class Square : public Shape {
 public:
  Square() { sides_ = 4; ++created; }
  explicit Square(int size) : size_(size) { sides_ = 4; ++created; }
  Square(int w, int h) : size_(w * h) { sides_ = 4; ++created; }
  std::string Describe() const override { return "square " + std::to_string(size_); }

  void Send(int main, int ass, const std::vector<uint8_t>& body) { last_ = "B" + std::to_string(body.size()); }
  void Send(int main, int ass, LuaTable record) { last_ = "O"; }
  void Send(int main, int ass) { last_ = "H"; }
  const std::string& Last() const { return last_; }

  int GetSize() const { return size_; }
  void SetSize(int s) { size_ = s; }
  std::string Title() const { return "t" + std::to_string(size_); }

  static int Count() { return count_; }
  static void SetCount(int c) { count_ = c; }

  Kind kind = Kind::Plat;
  const int id = 9;
  std::string label = "l";
  static int count_;
  static const int limit;

 private:
  int size_ = 1;
  std::string last_;
};
int Square::count_ = 3;
const int Square::limit = 99;

int Area(const Shape& s) { return s.Sides() * 10; }

class Registry_ : public ::testing::Test {
 protected:
  void SetUp() override {
    Shape::created = 0;
    vm_ = Vm::Create();
    Registry r(*vm_);
    using S = Square;
    r.Namespace("Geo").Class<Shape>("Shape").Method("Describe", &Shape::Describe).Method("Sides", &Shape::Sides);
    r.Namespace("Geo")
        .Class<Square, Shape>("Square")
        .Constructor<>()
        .Constructor<int>()
        .Constructor<int, int>()
        .Method("Send", qz::lua::overloads(
                            static_cast<void (S::*)(int, int, const std::vector<uint8_t>&)>(&S::Send),
                            static_cast<void (S::*)(int, int, LuaTable)>(&S::Send),
                            static_cast<void (S::*)(int, int)>(&S::Send)))
        .Method("Last", &S::Last)
        .Property("Size", &S::GetSize, &S::SetSize)
        .Property("Title", &S::Title)
        .StaticProperty("Count", &S::Count, &S::SetCount)
        .StaticMethod("Make", [](int size) { return std::make_shared<Square>(size); })
        .Field("kind", &S::kind)
        .Field("id", &S::id)
        .Field("label", &S::label)
        .StaticField("count_", &S::count_)
        .StaticField("limit", &S::limit);
    r.Namespace("Geo").Function("Area", &Area);
    r.Namespace("Geo").Enum<Kind>("Kind", {{"None", Kind::None}, {"Center", Kind::Center}, {"Plat", Kind::Plat}});
    r.Namespace("Deep.Er").Class<Node>("Node").Method("Name", [](const Node& n) { return n.name; });
    r.Class<Loose>("NotReally");  // a class with no namespace goes to the globals
    r.Namespace("Geo").Function("NodeHandle", [this] { return WeakHandle<Node>{node_->cell}; });
    r.Namespace("Geo").Function("IsNull", [](Node* n) { return n == nullptr; });
    r.Namespace("Geo").Function("Same", [](std::shared_ptr<Square> a) { return a; });
  }
  void TearDown() override { vm_->Close(); }
  std::string Eval(const std::string& expr) {
    vm_->DoString("__result = tostring(" + expr + ")");
    return vm_->Globals().Get<std::string>("__result");
  }
  std::string Error(const std::string& code) {
    vm_->DoString("__ok, __err = pcall(function() " + code + " end)");
    return Eval("__err");
  }
  std::shared_ptr<Vm> vm_;
  std::unique_ptr<Node> node_ = std::make_unique<Node>("n1");
};

TEST_F(Registry_, NamespacesAndCs) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"Geo.Square == CS.Geo.Square", "true"},
      {"Deep.Er.Node == CS.Deep.Er.Node", "true"},
      {"type(Deep.Er.Node)", "table"},
      {"NotReally == CS.NotReally", "true"},
      {"type(NotReally)", "table"},
      {"Geo.Kind == CS.Geo.Kind", "true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
}

TEST_F(Registry_, Constructors) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"Geo.Square():Describe()", "square 1"},
      {"Geo.Square(5):Describe()", "square 5"},
      {"Geo.Square(2, 3):Describe()", "square 6"},
      {"CS.Geo.Square(7).Size", "7"},
      {"Geo.Square.Make(8).Size", "8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
  EXPECT_NE(Error("Geo.Shape()").find("Geo.Shape has no constructor"), std::string::npos);
  EXPECT_NE(Error("Geo.Square('x')").find("no overload"), std::string::npos);
  vm_->DoString("collectgarbage(); collectgarbage()");
}

TEST_F(Registry_, OverloadsByCountThenType) {
  struct Case {
    const char* call;
    const char* last;
  } cases[] = {
      {"s:Send(1, 2, 'a\\0b')", "B3"},
      {"s:Send(1, 2, {})", "O"},
      {"s:Send(1, 2)", "H"},
  };
  vm_->DoString("s = Geo.Square()");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    vm_->DoString(c.call);
    EXPECT_EQ(Eval("s:Last()"), c.last);
  }
}

TEST_F(Registry_, PropertiesAndFields) {
  vm_->DoString("s = Geo.Square(2); s.Size = 11; s.kind = Geo.Kind.Center; s.label = 'new'");
  EXPECT_EQ(Eval("s.Size"), "11");
  EXPECT_EQ(Eval("s.Title"), "t11");
  EXPECT_EQ(Eval("s.kind"), "1");
  EXPECT_EQ(Eval("s.label"), "new");
  EXPECT_EQ(Eval("s.id"), "9");
  EXPECT_EQ(Eval("s.NoSuchMember"), "nil");
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"s.Title = 'x'", "cannot set 'Title' of Geo.Square"},
      {"s.id = 1", "cannot set 'id' of Geo.Square"},
      {"s.Other = 1", "cannot set 'Other' of Geo.Square"},
      {"s.Size = 'big'", "integer expected, got string"},
      {"Geo.Square.limit = 1", "cannot set static 'limit'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_NE(Error(c.code).find(c.error), std::string::npos) << Error(c.code);
  }
}

// An assignment that fails says where the script made it, as a failing call does.
TEST_F(Registry_, APropertyAssignmentErrorCarriesTheScriptPosition) {
  Registry r(*vm_);
  r.Extend<Square>().Property(
      "Positive", [](const Square& sq) { return sq.GetSize(); },
      [](Square& sq, int v) {
        if (v <= 0) throw std::invalid_argument("Positive must be above 0");
        sq.SetSize(v);
      });
  vm_->DoString("s = Geo.Square(2)");
  const char* cases[][2] = {
      {"s.Positive = -1", "Positive must be above 0"},
      {"s.Size = 'big'", "bad argument #1 to 'Size' (integer expected, got string)"},
      {"Geo.Square.Count = 'many'", "bad argument #1 to 'Count' (integer expected, got string)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    vm_->DoString(std::string("__ok, __err = pcall(function()\n") + c[0] + "\n end)", "assign");
    EXPECT_EQ(Eval("__err"), std::string("[string \"assign\"]:2: ") + c[1]);
  }
}

TEST_F(Registry_, StaticPropertiesAndFields) {
  Square::count_ = 3;
  EXPECT_EQ(Eval("Geo.Square.Count"), "3");
  vm_->DoString("Geo.Square.Count = 5");
  EXPECT_EQ(Square::count_, 5);
  vm_->DoString("Geo.Square.count_ = 6");
  EXPECT_EQ(Eval("Geo.Square.Count"), "6");
  EXPECT_EQ(Eval("Geo.Square.limit"), "99");
}

TEST_F(Registry_, ArgumentErrorsNameTheMember) {
  struct Box {
    explicit Box(int) {}
  };
  Registry r(*vm_);
  r.Namespace("Geo").Class<Box>("Box").Constructor<int>();
  r.Extend<Square>().Method("Scale", [](Square& s, int k) { s.SetSize(s.GetSize() * k); });
  // An object that may be nil is still named when something else comes.
  r.Namespace("Geo").Function("MaybeArea", [](std::optional<std::shared_ptr<Shape>> s) { return s && *s ? Area(**s) : 0; });
  vm_->DoString("s = Geo.Square(2)");
  struct Case {
    const char* code;
    const char* error;
  } cases[] = {
      {"s:Scale('x')", "bad argument #1 to 'Scale' (integer expected, got string)"},
      {"s.Scale(s, 'x')", "bad argument #2 to 'Scale' (integer expected, got string)"},  // as Lua counts it
      {"s.Last(5)", "bad argument #1 to 'Last' (Geo.Square expected, got number)"},
      {"local t = {Last = s.Last}; t:Last()", "calling 'Last' on bad self (Geo.Square expected, got table)"},
      {"s.Size = 'big'", "bad argument #1 to 'Size' (integer expected, got string)"},
      {"s.Size = 2^31", "bad argument #1 to 'Size' (value 2147483648 out of range -2147483648..2147483647)"},
      {"s.kind = 1.5", "bad argument #1 to 'kind' (number has no integer representation)"},
      {"Geo.Square.Count = {}", "bad argument #1 to 'Count' (integer expected, got table)"},
      {"Geo.Box('x')", "bad argument #1 to 'Geo.Box' (integer expected, got string)"},
      {"Geo.Area(1)", "bad argument #1 to 'Area' (Geo.Shape expected, got number)"},
      {"Geo.MaybeArea(1)", "bad argument #1 to 'MaybeArea' (Geo.Shape expected, got number)"},
      {"s:Send('x')", "no overload of 'Send' matches the arguments (Geo.Square, string)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_NE(Error(c.code).find(c.error), std::string::npos) << Error(c.code);
  }
  EXPECT_EQ(Eval("s.Size"), "2");  // no refused value was stored
}

TEST_F(Registry_, Inheritance) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"Geo.Square(3):Sides()", "4"},          // base method
      {"Geo.Square(3):Describe()", "square 3"},  // virtual through the base binding
      {"Geo.Area(Geo.Square())", "40"},        // derived where a base is expected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
  EXPECT_NE(Error("Geo.Area({})").find("Geo.Shape expected, got table"), std::string::npos) << Error("Geo.Area({})");
}

TEST_F(Registry_, ExtensionMethodsReachDerivedClasses) {
  Registry r(*vm_);
  r.Extend<Shape>().Method("Twice", [](const Shape& s) { return s.Sides() * 2; });
  EXPECT_EQ(Eval("Geo.Square():Twice()"), "8");
}

TEST_F(Registry_, Enums) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"Geo.Kind.Plat", "2"},
      {"math.type(Geo.Kind.Center)", "integer"},
      {"Geo.Kind.__names[0]", "None"},
      {"Geo.Kind.__names[2]", "Plat"},
      {"Geo.Kind.__CastFrom(1)", "1"},
      {"Geo.Kind.__CastFrom(2.0)", "2"},
      {"Geo.Kind.__CastFrom('Center')", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
  EXPECT_NE(Error("Geo.Kind.__CastFrom('Nope')").find("no enum value named 'Nope'"), std::string::npos);
  EXPECT_NE(Error("Geo.Kind.__CastFrom(1.5)").find("not an integral value"), std::string::npos);
}

TEST_F(Registry_, SameObjectGivesSameValue) {
  vm_->DoString("a = Geo.Square(); b = Geo.Same(a)");
  EXPECT_EQ(Eval("rawequal(a, b)"), "true");
  EXPECT_EQ(Eval("Geo.Same(nil)"), "nil");
  EXPECT_NE(Eval("tostring(a)").find("Geo.Square: "), std::string::npos);
}

TEST_F(Registry_, WeakHolderReadsAsNilOnceDestroyed) {
  vm_->DoString("n = Geo.NodeHandle()");
  EXPECT_EQ(Eval("n:Name()"), "n1");
  EXPECT_EQ(Eval("Geo.IsNull(n)"), "false");
  node_.reset();
  EXPECT_EQ(Eval("Geo.IsNull(n)"), "true");
  EXPECT_NE(Error("n:Name()").find("destroyed Deep.Er.Node"), std::string::npos) << Error("n:Name()");
  node_ = std::make_unique<Node>("n2");
  EXPECT_EQ(Eval("Geo.NodeHandle():Name()"), "n2");
  EXPECT_EQ(Eval("tostring(n)"), "Deep.Er.Node: destroyed");
}

// A bound class returned inside an optional is Lua's own copy, not a pointer into the temporary.
TEST_F(Registry_, OptionalObjectResultIsCopiedIntoLua) {
  Registry r(*vm_);
  r.Namespace("Geo").Function("MaybeSquare", [](bool some) {
    return some ? std::optional<Square>(Square(7)) : std::nullopt;
  });
  vm_->DoString("s = Geo.MaybeSquare(true); collectgarbage(); junk = {} for i = 1, 100 do junk[i] = Geo.Square(i) end");
  EXPECT_EQ(Eval("s:Describe()"), "square 7");
  EXPECT_EQ(Eval("s.Size"), "7");
  EXPECT_EQ(Eval("Geo.MaybeSquare(false)"), "nil");
}

// Bound objects returned in a vector are Lua's own copies, not pointers into the temporary.
TEST_F(Registry_, VectorOfObjectsResultIsCopiedIntoLua) {
  Registry r(*vm_);
  r.Namespace("Geo").Function("Squares", [] { return std::vector<Square>{Square(2), Square(3)}; });
  vm_->DoString("l = Geo.Squares(); collectgarbage(); junk = {} for i = 1, 100 do junk[i] = Geo.Square(i) end");
  EXPECT_EQ(Eval("#l"), "2");
  EXPECT_EQ(Eval("l[1]:Describe() .. ' ' .. l[2]:Describe()"), "square 2 square 3");
}

TEST_F(Registry_, UnregisteredClassStillTravels) {
  struct Hidden {
    int v = 5;
  };
  Registry r(*vm_);
  r.Namespace("Geo").Function("MakeHidden", [] { return std::make_shared<Hidden>(); });
  r.Namespace("Geo").Function("ReadHidden", [](const Hidden& h) { return h.v; });
  EXPECT_EQ(Eval("Geo.ReadHidden(Geo.MakeHidden())"), "5");
}

TEST_F(Registry_, ObjectsLiveAsLongAsLuaHoldsThem) {
  std::weak_ptr<Square> weak;
  Registry r(*vm_);
  r.Namespace("Geo").Function("Keep", [&weak](std::shared_ptr<Square> s) { weak = s; });
  vm_->DoString("held = Geo.Square(); Geo.Keep(held)");
  vm_->DoString("collectgarbage(); collectgarbage()");
  EXPECT_FALSE(weak.expired());
  vm_->DoString("held = nil; collectgarbage(); collectgarbage()");
  EXPECT_TRUE(weak.expired());
}

}  // namespace
