// scramble IN OUT [KEY-HEX]: writes IN in the scrambled script format to OUT. The key is 20 hex
// digits (10 bytes); without one, a fixed example key is used.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/scramble/scramble.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: scramble IN OUT [KEY-HEX]\n");
    return 2;
  }
  qz::tools::ScrambleKey key = {0x31, 0x42, 0x53, 0x64, 0x75, 0x86, 0x97, 0xA8, 0xB9, 0xCB};
  if (argc == 4) {
    std::string hex = argv[3];
    if (hex.size() != 20) {
      std::fprintf(stderr, "scramble: the key must be 20 hex digits\n");
      return 2;
    }
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "scramble: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::uint8_t> payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto out = qz::tools::Scramble(payload, key);
  std::ofstream os(argv[2], std::ios::binary | std::ios::trunc);
  os.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!os) {
    std::fprintf(stderr, "scramble: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
