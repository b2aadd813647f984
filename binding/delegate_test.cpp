/*
 * Passes Lua functions into a C++ event class as Delegate and std::function values, then calls
 * them, compares them and reads them back. The fixture registers Event and a function returning a
 * C++ callable under T. Most tests drive them from script and read globals through Eval, while one
 * builds delegates directly in C++. Function identity must survive the round trip, since removing
 * a handler depends on it.
 */
#include "binding/delegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "binding/registry.h"

namespace {

using qz::lua::Delegate;
using qz::lua::LuaError;
using qz::lua::Vm;

// A C++ event source with add/remove by callback, the way script handlers are registered.
class Event {
 public:
  void Add(Delegate<void(int)> d) { handlers_.push_back(std::move(d)); }
  void Remove(const Delegate<void(int)>& d) {
    // Erases every handler equal to d, not just the first. Equality means the same Lua function,
    // so a delegate made anew from that function still finds the old entries.
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), d), handlers_.end());
  }
  void Raise(int v) const {
    // Handlers run in the order they were added. A LuaError from one leaves the loop, and the
    // later ones are not called.
    for (const auto& h : handlers_) h(v);
  }
  std::size_t Count() const { return handlers_.size(); }
  void SetOne(Delegate<void(int)> d) { one_ = std::move(d); }
  const Delegate<void(int)>& GetOne() const { return one_; }
  void SetFn(std::function<int(int)> f) { fn_ = std::move(f); }
  std::function<int(int)> GetFn() const { return fn_; }
  // Calling an empty std::function would throw std::bad_function_call, so -1 stands for "nothing
  // set".
  int CallFn(int v) const { return fn_ ? fn_(v) : -1; }

 private:
  std::vector<Delegate<void(int)>> handlers_;
  Delegate<void(int)> one_;
  std::function<int(int)> fn_;
};

class DelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = Vm::Create();
    qz::lua::Registry r(*vm_);
    r.Namespace("T")
        .Class<Event>("Event")
        .Constructor<>()
        .Method("Add", &Event::Add)
        .Method("Remove", &Event::Remove)
        .Method("Raise", &Event::Raise)
        .Method("Count", &Event::Count)
        .Property("One", &Event::GetOne, &Event::SetOne)
        .Property("Fn", &Event::GetFn, &Event::SetFn)
        .Method("CallFn", &Event::CallFn);
    // The returned lambda did not come from Lua, so pushing it has to create a new C function.
    r.Namespace("T").Function("Doubler", []() { return std::function<int(int)>([](int v) { return v * 2; }); });
  }
  void TearDown() override { vm_->Close(); }  // event objects living in Lua hold delegates of this VM
  std::string Eval(const std::string& expr) {
    vm_->DoString("__result = tostring(" + expr + ")");
    return vm_->Globals().Get<std::string>("__result");
  }
  std::shared_ptr<Vm> vm_;
};

TEST_F(DelegateTest, SameFunctionGivesEqualDelegatesSoRemovalWorks) {
  vm_->DoString(R"(
    e = T.Event()
    sum = 0
    local function a(v) sum = sum + v end
    local function b(v) sum = sum + 10 * v end
    e:Add(a); e:Add(b); e:Add(a)
    e:Raise(1)
    first = sum
    e:Remove(a)
    e:Raise(1)
  )");
  // Raise(1) calls a, b and a again: 1 + 10 + 1 = 12.
  EXPECT_EQ(Eval("first"), "12");
  EXPECT_EQ(Eval("e:Count()"), "1");
  // The single Remove took out both entries of a, so the second Raise adds only 10 from b: 12 + 10
  // = 22.
  EXPECT_EQ(Eval("sum"), "22");
}

TEST_F(DelegateTest, ReadingBackGivesTheSameFunction) {
  vm_->DoString("e = T.Event(); f = function() end; e.One = f; e.Fn = f");
  EXPECT_EQ(Eval("rawequal(e.One, f)"), "true");
  // Fn is stored as a std::function, yet the Delegate inside it is recovered on the way back and
  // pushes the original function.
  EXPECT_EQ(Eval("rawequal(e.Fn, f)"), "true");
  vm_->DoString("e.One = nil");
  EXPECT_EQ(Eval("e.One"), "nil");
}

TEST_F(DelegateTest, CppFunctionPushedToLuaIsCallable) {
  vm_->DoString("d = T.Doubler(); e = T.Event(); e.Fn = d");
  EXPECT_EQ(Eval("d(21)"), "42");
  // The call goes from C++ into the Lua function d and from there back into the C++ lambda.
  EXPECT_EQ(Eval("e:CallFn(5)"), "10");
}

TEST_F(DelegateTest, CalledFromCpp) {
  vm_->DoString("function triple(v) return v * 3 end function fails() error('inside handler') end");
  Delegate<int(int)> d(*vm_->GlobalFunction("triple"));
  EXPECT_TRUE(static_cast<bool>(d));
  EXPECT_EQ(d(5), 15);
  Delegate<void()> f(*vm_->GlobalFunction("fails"));
  try {
    f();
    FAIL();
  } catch (const LuaError& e) {
    EXPECT_NE(e.message().find("inside handler"), std::string::npos);
    EXPECT_FALSE(e.traceback().empty());
  }
  EXPECT_FALSE(static_cast<bool>(Delegate<void()>()));
}

TEST_F(DelegateTest, NonFunctionArgumentIsRefused) {
  // e.Add is fetched with a dot, so e is passed by hand as the object and 42 becomes the callback
  // argument.
  vm_->DoString("e = T.Event(); ok, err = pcall(e.Add, e, 42)");
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_NE(Eval("err").find("function expected, got number"), std::string::npos) << Eval("err");
}

}  // namespace
