#include "binding/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qz::lua::Delegate;
using qz::lua::LuaError;
using qz::lua::LuaTable;
using qz::lua::Registry;
using qz::lua::Vm;

enum class Kind { None = 0, Center = 1, Plat = 2 };

class Base {
 public:
  virtual ~Base() = default;
  int BaseValue() const { return 7; }
};

class Widget : public Base {
 public:
  Widget() = default;
  Widget(std::string name, int size) : name_(std::move(name)), size_(size) {}

  std::string Send(int a) { return "int:" + std::to_string(a); }
  std::string Send(double a) { return "double:" + std::to_string(a); }
  std::string Send(const std::vector<uint8_t>& b) { return "bytes:" + std::to_string(b.size()); }
  std::string Send(int a, int b) { return "two:" + std::to_string(a + b); }

  const std::string& GetName() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  bool TryGet(int key, std::string& out) const {
    if (key != 1) return false;
    out = name_;
    return true;
  }
  void SetCallback(Delegate<void(int)> cb) { cb_ = std::move(cb); }
  void Fire(int v) const {
    if (cb_) cb_(v);
  }
  int CallTable(LuaTable t) const { return t.CallMethod<int>("Get", 3); }
  static int Twice(int x) { return 2 * x; }
  Kind kind = Kind::Plat;

 private:
  std::string name_;

 public:
  int size_ = 0;

 private:
  Delegate<void(int)> cb_;
};

void Bind(Registry& r) {
  using W = Widget;
  r.Namespace("Test").Class<Base>("Base").Method("BaseValue", &Base::BaseValue);
  r.Namespace("Test")
      .Class<Widget, Base>("Widget")
      .Constructor<>()
      .Constructor<std::string, int>()
      .Method("Send", qz::lua::overloads(static_cast<std::string (W::*)(int)>(&W::Send),
                                         static_cast<std::string (W::*)(double)>(&W::Send),
                                         static_cast<std::string (W::*)(const std::vector<uint8_t>&)>(&W::Send),
                                         static_cast<std::string (W::*)(int, int)>(&W::Send)))
      .Property("Name", &W::GetName, &W::SetName)
      .Method("TryGet", &W::TryGet)
      .Method("SetCallback", &W::SetCallback)
      .Method("Fire", &W::Fire)
      .Method("CallTable", &W::CallTable)
      .StaticMethod("Twice", &W::Twice)
      .Field("kind", &W::kind)
      .Field("size", &W::size_);
  r.Namespace("Test").Enum<Kind>("Kind", {{"None", 0}, {"Center", 1}, {"Plat", 2}});
}

TEST(Registry, Smoke) {
  auto vm = Vm::Create();
  Registry r(*vm);
  Bind(r);
  vm->DoString(R"(
    local w = CS.Test.Widget("a", 3)
    assert(w:Send(1) == "int:1", w:Send(1))
    assert(w:Send(1.5):sub(1,6) == "double")
    assert(w:Send("x\0y") == "bytes:3")
    assert(w:Send(1, 2) == "two:3")
    assert(w.Name == "a")
    w.Name = "b"
    assert(w.Name == "b")
    local ok, v = w:TryGet(1)
    assert(ok and v == "b")
    local got
    w:SetCallback(function(x) got = x end)
    w:Fire(5)
    assert(got == 5)
    assert(w:CallTable({Get = function(self, n) return n * 2 end}) == 6)
    assert(Test.Widget.Twice(4) == 8)
    assert(w.kind == Test.Kind.Plat)
    assert(w:BaseValue() == 7)
    assert(Test.Kind.__names[1] == "Center")
  )");
}

}  // namespace
