/*
 * Checks replacement after DelMe, agreement between racing first callers, and recovery from a
 * throwing constructor. Each test has its own class because the instance is static per type and
 * would otherwise carry over.
 */
#include "foundation/qz_singleton.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class Shy : public Tools::QZSingleton<Shy> {
 public:
  int value = 7;

 private:
  friend class Tools::QZSingleton<Shy>;
  Shy() = default;
};

class Racy : public Tools::QZSingleton<Racy> {};

class Fails : public Tools::QZSingleton<Fails> {
 public:
  static inline int attempts = 0;
  Fails() {
    if (++attempts == 1) throw std::runtime_error("first construction fails");
  }
};

TEST(QZSingleton, SameInstanceUntilDelMeThenANewOne) {
  auto a = Shy::Instance();  // private constructor, reached through the singleton
  EXPECT_EQ(a, Shy::Instance());
  a->DelMe();
  auto b = Shy::Instance();
  // Since a still holds the old object, its address cannot be reused and the comparison is
  // reliable.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->value, 7);  // the dropped instance stays valid for whoever holds it
  b->DelMe();
  b->DelMe();  // on an empty singleton: nothing
}

TEST(QZSingleton, ConcurrentFirstReadsAgree) {
  std::vector<std::shared_ptr<Racy>> seen(8);
  {
    // Leaving this block joins the threads, so seen is complete when read; each thread writes only
    // its own element.
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = Racy::Instance(); });
  }
  for (const auto& p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(QZSingleton, ThrowingConstructionLeavesItEmpty) {
  EXPECT_THROW(Fails::Instance(), std::runtime_error);
  EXPECT_NE(Fails::Instance(), nullptr);
  EXPECT_EQ(Fails::attempts, 2);
}

}  // namespace
