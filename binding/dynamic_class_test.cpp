// Objects handed to Lua through a holder, pointer or reference of a base class arrive as their
// most-derived registered class.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "binding/registry.h"

namespace dyntest {

// A weak holder like the engine's handles: a cell the object clears when it dies.
struct Cell {
  bool alive = true;
};
// Each Part owns one cell and shares it with the holders that point to it. The cell outlives the
// object as long as a holder remains, so a holder can ask about a dead object without touching its
// memory.
class Part {
 public:
  Part() : cell(std::make_shared<Cell>()) {}
  // Being virtual also makes the class polymorphic, which lets a Part pointer reveal the real type
  // of its object at run time.
  virtual ~Part() { cell->alive = false; }
  std::string tag = "part";
  std::shared_ptr<Cell> cell;
};
template <class T>
struct Ref {
  std::shared_ptr<Cell> cell;
  T* ptr = nullptr;
  // Checks the cell before handing out ptr, because ptr keeps its old address after the object
  // dies. The result is null for a default holder and for a dead object.
  T* Get() const { return cell && cell->alive ? ptr : nullptr; }
};

class Gear : public Part {
 public:
  Gear() { tag = "gear"; }
  int teeth = 12;
};
class Cog : public Gear {};  // never registered
class Bolt : public Part {};  // never registered
class Stray : public Part {};  // registered, but not as a Part
// The Part inside is not at the start of the object.
class Padding {
 public:
  virtual ~Padding() = default;
  // Gives the first base a size of its own, so in Both the Part base begins at a later address and
  // converting between Both* and Part* has to shift the pointer.
  long pad[3] = {1, 2, 3};
};
class Both : public Padding, public Part {
 public:
  Both() { tag = "both"; }
  // Would not read as 7 if a Part address were taken for a Both address without that shift.
  int both = 7;
};

// Held by std::shared_ptr (the binder's default).
class Animal {
 public:
  virtual ~Animal() = default;
  std::string name = "animal";
};
class Dog : public Animal {
 public:
  std::string bark = "woof";
};

}  // namespace dyntest

// Chooses Ref as the holder for Part and all classes derived from it. Animal and Dog do not match
// the condition and keep the default. The specialization has to stand before the first use that
// would instantiate the traits for these classes.
template <class T>
struct qz::lua::HolderTraits<T, std::enable_if_t<std::is_base_of_v<dyntest::Part, T>>> {
  using Holder = dyntest::Ref<T>;
  static T* Get(const Holder& h) noexcept { return h.Get(); }
  // Builds a full weak holder from a bare pointer by sharing the object's own cell. It reads
  // p->cell, so p must point to a living object.
  static Holder FromRaw(T* p) { return Holder{p->cell, p}; }
};
template <class T>
struct qz::lua::HolderOf<dyntest::Ref<T>> {
  using element_type = T;
};

namespace {

using namespace dyntest;
using qz::lua::Registry;
using qz::lua::Vm;

template <class T>
Ref<Part> AsPart(T& o) {
  // &o converts to Part* here, so the static type of the holder no longer tells what the object
  // is.
  return Ref<Part>{o.cell, &o};
}

class DynamicClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = Vm::Create();
    Registry r(*vm_);
    r.Namespace("Kit").Class<Part>("Part").Field("tag", &Part::tag);
    r.Namespace("Kit").Class<Gear, Part>("Gear").Field("teeth", &Gear::teeth);
    r.Namespace("Kit").Class<Both, Part>("Both").Field("both", &Both::both);
    // No base is named, so the registry has no link from Stray to Part, and a Stray handed out as
    // a Part stays a Kit.Part.
    r.Namespace("Kit").Class<Stray>("Stray");
    r.Namespace("Kit")
        .Function("GetGear", [this] { return AsPart(*gear_); })
        .Function("GetGearItself", [this] { return Ref<Gear>{gear_->cell, gear_.get()}; })
        .Function("GetGearPointer", [this]() -> Part* { return gear_.get(); })
        .Function("GetGearReference", [this]() -> Part& { return *gear_; })
        .Function("GetCog", [this] { return AsPart(cog_); })
        .Function("GetBolt", [this] { return AsPart(bolt_); })
        .Function("GetStray", [this] { return AsPart(stray_); })
        .Function("GetBoth", [this] { return AsPart(both_); })
        .Function("TagOf", [](const Part& p) { return p.tag; })
        .Function("TeethOf", [](Ref<Gear> g) { return g.Get() ? g.Get()->teeth : -1; })
        .Function("BothOf", [](Both* b) { return b->both; })
        .Function("IsGear", [this](Ref<Part> p) { return p.Get() != nullptr && p.Get() == gear_.get(); })
        .Function("Alive", [](Ref<Part> p) { return p.Get() != nullptr; });
    r.Namespace("Zoo").Class<Animal>("Animal").Field("name", &Animal::name);
    r.Namespace("Zoo").Class<Dog, Animal>("Dog").Field("bark", &Dog::bark);
    // Pet declares only the base class, while Keep demands a Dog. Passing the result of one to the
    // other works only if the value was pushed as a Dog.
    r.Namespace("Zoo")
        .Function("Pet", [this]() -> std::shared_ptr<Animal> { return pet_; })
        .Function("Keep", [this](std::shared_ptr<Dog> d) { kept_ = d; });
  }
  // Closes the VM while the members that the bound lambdas reach through this still exist, since
  // the fixture is destroyed only after TearDown.
  void TearDown() override { vm_->Close(); }
  std::string Eval(const std::string& expr) {
    vm_->DoString("__result = tostring(" + expr + ")");
    return vm_->Globals().Get<std::string>("__result");
  }

  std::unique_ptr<Gear> gear_ = std::make_unique<Gear>();
  Cog cog_;
  Bolt bolt_;
  Stray stray_;
  Both both_;
  std::shared_ptr<Animal> pet_ = std::make_shared<Dog>();
  std::shared_ptr<Dog> kept_;
  std::shared_ptr<Vm> vm_;
};

// Reading teeth through a holder declared as Part works only if the value arrived as a Gear. A Cog
// has teeth in C++ too, but its own class is unknown to the registry, so it arrives as a Part and
// teeth reads as nil.
TEST_F(DynamicClassTest, BaseHoldersPushTheMostDerivedRegisteredClass) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"Kit.GetGear().teeth", "12"},
      {"Kit.GetGear().tag", "gear"},
      {"getmetatable(Kit.GetGear()).__name", "Kit.Gear"},
      {"Kit.GetGearPointer().teeth", "12"},
      {"Kit.GetGearReference().teeth", "12"},
      {"Kit.GetBoth().both", "7"},  // the base is not at the start of the object
      {"Kit.GetBoth().tag", "both"},
      // Otherwise the declared class: a class never registered, even below a registered one, and a
      // class registered without its base.
      {"getmetatable(Kit.GetCog()).__name", "Kit.Part"},
      {"Kit.GetCog().teeth", "nil"},
      {"Kit.GetBolt().tag", "part"},
      {"getmetatable(Kit.GetStray()).__name", "Kit.Part"},
      {"Zoo.Pet().bark", "woof"},
      {"Zoo.Pet().name", "animal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
}

TEST_F(DynamicClassTest, OneValuePerObjectWhicheverWayItIsPushed) {
  vm_->DoString("g = Kit.GetGear()");
  // rawequal ignores metamethods, so true means the very same Lua value and not merely an equal
  // one. The global g keeps the first value alive while the others are pushed.
  for (const char* other : {"Kit.GetGearItself()", "Kit.GetGearPointer()", "Kit.GetGearReference()", "Kit.GetGear()"}) {
    EXPECT_EQ(Eval(std::string("rawequal(g, ") + other + ")"), "true") << other;
  }
  EXPECT_EQ(Eval("rawequal(Kit.GetBoth(), Kit.GetBoth())"), "true");
}

// Values pushed through a Part holder are accepted as a base reference, as a derived holder and as
// a derived pointer. BothOf returns 7 only if the pointer it receives is the start of the whole
// object.
TEST_F(DynamicClassTest, TheValueGoesBackAsAnyClassOfItsChain) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"Kit.TagOf(Kit.GetGear())", "gear"},
      {"Kit.TeethOf(Kit.GetGear())", "12"},
      {"Kit.IsGear(Kit.GetGear())", "true"},
      {"Kit.TagOf(Kit.GetBoth())", "both"},
      {"Kit.BothOf(Kit.GetBoth())", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(Eval(c.expr), c.value);
  }
  // The Bolt was pushed as a Kit.Part, so converting it to Ref<Gear> must raise an error instead
  // of calling TeethOf.
  vm_->DoString("__ok, __err = pcall(Kit.TeethOf, Kit.GetBolt())");
  EXPECT_EQ(Eval("__ok"), "false") << "a Bolt is no Gear";
}

TEST_F(DynamicClassTest, HoldersKeepTheirOwnershipRules) {
  // Weak: the object's death reads as nil and is refused.
  vm_->DoString("g = Kit.GetGear()");
  EXPECT_EQ(Eval("Kit.Alive(g)"), "true");
  // Destroys the Gear, and ~Part clears the cell that the holder inside g still shares.
  gear_.reset();
  // A dead object may still be passed as a holder parameter: Alive runs and sees null from Get.
  // Reading a field needs the object itself and raises an error.
  EXPECT_EQ(Eval("Kit.Alive(g)"), "false");
  vm_->DoString("__ok, __err = pcall(function() return g.teeth end)");
  EXPECT_NE(Eval("__err").find("destroyed"), std::string::npos) << Eval("__err");
  // Shared: the value keeps the object alive and hands out the same owner.
  std::weak_ptr<Animal> weak = pet_;
  vm_->DoString("p = Zoo.Pet(); Zoo.Keep(p)");
  EXPECT_EQ(kept_.get(), pet_.get());
  pet_.reset();
  kept_.reset();
  vm_->DoString("collectgarbage(); collectgarbage()");
  // The C++ owners pet_ and kept_ are gone, so only the Lua value p keeps the Dog alive through
  // the collections.
  EXPECT_FALSE(weak.expired());
  // Clearing p drops the last reference, and collecting the value releases its shared_ptr, which
  // destroys the Dog.
  vm_->DoString("p = nil; collectgarbage(); collectgarbage()");
  EXPECT_TRUE(weak.expired());
}

}  // namespace
