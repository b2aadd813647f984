#include "script_host/script_file_prefix.h"

#include <algorithm>
#include <iterator>

namespace LuaUsage {

namespace {

template <class Buffer>
void Skip(Buffer& b, std::size_t offset) {
  if (offset > b.size()) return;
  auto at = b.begin() + static_cast<std::ptrdiff_t>(offset);
  static constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
  if (static_cast<std::size_t>(b.end() - at) >= 3 &&
      std::equal(std::begin(kBom), std::end(kBom), at, [](unsigned char m, auto c) { return m == static_cast<unsigned char>(c); })) {
    at = b.erase(at, at + 3);
  }
  if (at != b.end() && *at == '#') b.erase(at, std::find(at, b.end(), '\n'));
}

}  // namespace

void SkipScriptFilePrefix(std::string& text, std::size_t offset) { Skip(text, offset); }
void SkipScriptFilePrefix(std::vector<std::uint8_t>& bytes, std::size_t offset) { Skip(bytes, offset); }

}  // namespace LuaUsage
