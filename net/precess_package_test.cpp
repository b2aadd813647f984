#include "net/precess_package.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Common {
namespace {

// Handlers that append their letter to a shared trace.
struct Trace {
  std::string calls;
  PrecessPackage Letter(char c) {
    return PrecessPackage([this, c](const IProtocolPtr&) { calls += c; });
  }
};

std::string CallsOf(const PrecessPackage& p, Trace& t) {
  t.calls.clear();
  p(nullptr);
  return t.calls;
}

TEST(PrecessPackageTest, CombineAndRemove) {
  Trace t;
  const PrecessPackage a = t.Letter('a'), b = t.Letter('b'), c = t.Letter('c');
  const PrecessPackage ab = PrecessPackage::Combine(a, b);
  struct Case {
    const char* name;
    PrecessPackage from;
    PrecessPackage what;
    std::string left;
  };
  const Case cases[] = {
      {"last occurrence goes", PrecessPackage::Combine(PrecessPackage::Combine(a, b), a), a, "ab"},
      {"a run goes as one", PrecessPackage::Combine(PrecessPackage::Combine(ab, c), ab), ab, "abc"},
      {"run not present", PrecessPackage::Combine(PrecessPackage::Combine(a, c), b), ab, "acb"},
      {"absent member", ab, c, "ab"},
      {"a copy is the same handler", ab, PrecessPackage(b), "a"},
      {"an equal-looking lambda is not", ab, t.Letter('b'), "ab"},
      {"missing removes nothing", ab, PrecessPackage(), "ab"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(CallsOf(PrecessPackage::Remove(k.from, k.what), t), k.left);
  }
  EXPECT_FALSE(PrecessPackage::Remove(a, a));
  EXPECT_TRUE(PrecessPackage::Combine(a, b) == ab);
  EXPECT_FALSE(PrecessPackage::Combine(b, a) == ab);
}

TEST(PrecessPackageTest, ThrowingMemberStopsTheRest) {
  Trace t;
  const PrecessPackage boom([](const IProtocolPtr&) { throw std::runtime_error("boom"); });
  const PrecessPackage p = PrecessPackage::Combine(PrecessPackage::Combine(t.Letter('a'), boom), t.Letter('b'));
  EXPECT_THROW(p(nullptr), std::runtime_error);
  EXPECT_EQ(t.calls, "a");
}

TEST(PrecessPackageTest, MembersDecideSameness) {
  // A member that is the same as any other of its kind with the same key, as script functions are.
  struct Keyed final : PrecessPackage::Member {
    explicit Keyed(int k) : key(k) {}
    void Invoke(const IProtocolPtr&) const override {}
    bool Same(const Member& other) const override {
      auto* o = dynamic_cast<const Keyed*>(&other);
      return o != nullptr && o->key == key;
    }
    int key;
  };
  const PrecessPackage one(std::make_shared<Keyed>(1));
  const PrecessPackage alsoOne(std::make_shared<Keyed>(1));
  const PrecessPackage two(std::make_shared<Keyed>(2));
  EXPECT_TRUE(one == alsoOne);
  EXPECT_FALSE(one == two);
  EXPECT_FALSE(PrecessPackage::Remove(PrecessPackage::Combine(two, one), alsoOne) == PrecessPackage::Combine(two, one));
  EXPECT_FALSE(PrecessPackage(std::shared_ptr<const PrecessPackage::Member>()));
}

}  // namespace
}  // namespace Common
