// Feeds arbitrary bytes, as a download hands them over, to the descrambler of script and schema
// files and to the step that readies a module for the VM. Checks, whatever the bytes:
// - a buffer without the magic, or shorter than its header, comes back unchanged;
// - otherwise the result is what a byte-by-byte reading of the format gives: the comment header
//   over the first 15 bytes, the payload XOR-ed with the effective key up to its last 15 bytes,
//   which stay as they were; the length never changes;
// - XOR-ing the payload again with the same key gives back the bytes as received;
// - skipping a byte-order mark and a "#" first line only removes bytes from the front of the
//   payload, keeps the line's end, and leaves everything after it as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "script_host/lua_env_manager.h"
#include "script_host/script_file_prefix.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "descrambler fuzz: %s\n", what);
    std::abort();
  }
}

bool Scrambled(const Bytes& b) {
  return b.size() >= 15 && b[0] == 0x14 && b[1] == 0x12 && b[2] == 0x08 && b[3] == 0x07;
}

// The format read one byte at a time.
Bytes Reference(const Bytes& in, std::uint8_t fill) {
  if (!Scrambled(in)) return in;
  Bytes out = in;
  std::uint8_t key[10];
  std::copy(in.begin() + 5, in.begin() + 15, key);
  if ((key[0] & 1) != 0 && (key[9] & 1) != 0) std::reverse(key, key + 10);
  for (std::size_t p = 15; p + 15 < out.size(); ++p) out[p] ^= key[(p - 15) % 10];
  std::fill(out.begin(), out.begin() + 13, fill);
  out[13] = 0x0D;
  out[14] = 0x0A;
  return out;
}

void CheckPrefixSkip(const Bytes& before, std::size_t offset) {
  Bytes after = before;
  LuaUsage::SkipScriptFilePrefix(after, offset);
  Check(after.size() <= before.size(), "skipping the prefix grew the buffer");
  Check(std::equal(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(std::min(offset, after.size())),
                   before.begin()),
        "skipping the prefix changed what lies before it");
  const std::size_t removed = before.size() - after.size();
  // What stays after the removed bytes is the rest of the input, unchanged.
  Check(std::equal(after.begin() + static_cast<std::ptrdiff_t>(std::min(offset, after.size())), after.end(),
                   before.begin() + static_cast<std::ptrdiff_t>(std::min(offset, before.size()) + removed)),
        "skipping the prefix changed the text after it");
  if (removed > 0) {
    const bool hashLine = std::find(before.begin() + static_cast<std::ptrdiff_t>(offset),
                                    before.begin() + static_cast<std::ptrdiff_t>(offset + removed), '\n') ==
                          before.begin() + static_cast<std::ptrdiff_t>(offset + removed);
    Check(hashLine, "a line end was removed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes in(data, data + size);

  Bytes script = in;
  LuaUsage::LuaEnvManager::wahaha1(script);
  Check(script.size() == in.size(), "the length changed");
  Check(script == Reference(in, '-'), "script buffer differs from the format");

  Bytes schema = in;
  LuaUsage::LuaEnvManager::wahaha2(schema);
  Check(schema == Reference(in, '/'), "schema buffer differs from the format");

  if (Scrambled(in)) {
    // The header is the same, so a second XOR with the key the file carries restores the payload.
    Bytes again = script;
    std::copy(in.begin(), in.begin() + 15, again.begin());
    LuaUsage::LuaEnvManager::wahaha1(again);
    Check(std::equal(again.begin() + 15, again.end(), in.begin() + 15), "descrambling twice does not restore the bytes");
    if (in.size() >= 15) {
      Check(std::equal(script.end() - 15, script.end(), in.end() - 15) || in.size() < 30, "the plain tail changed");
    }
  }

  CheckPrefixSkip(script, Scrambled(in) ? 15 : 0);
  CheckPrefixSkip(in, 0);
  return 0;
}
