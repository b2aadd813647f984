// Counts every allocation of the benchmark program that includes it, so a benchmark can check that
// a path allocates nothing (or how much). Include it in exactly one file of a program: it replaces
// the global operator new and delete.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<long long> g_allocations{0};
}  // namespace bench_support

[[gnu::noinline]] void* operator new(std::size_t n) {
  bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
