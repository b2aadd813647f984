// Test helper: byte arrays written as lists of small integers, B({0xD6, 0xD0}).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Tools::test {

inline std::vector<uint8_t> B(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  out.reserve(v.size());
  for (int x : v) out.push_back(static_cast<uint8_t>(x));
  return out;
}

}  // namespace Tools::test
