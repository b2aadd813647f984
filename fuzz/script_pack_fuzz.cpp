// Feeds arbitrary bytes to the script pack reader, once from memory and once through a stream.
// Checks, whatever the bytes:
// - both readings agree: the same entries, and both fail or neither does;
// - no name is longer than 256 bytes and the contents together never exceed the input (nothing is
//   made for a length the input does not hold);
// - a reading that succeeds, written out again in the format, reads back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/assets/stream.h"
#include "script_host/file_version_control.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "script pack fuzz: %s\n", what);
    std::abort();
  }
}

bool Read(FileVersionControl& pack, const Bytes& in, bool stream) {
  try {
    if (stream) {
      qz::engine::MemoryStream s(in);
      pack.ReadFromStream(s);
    } else {
      pack.ReadFromBytes(in);
    }
    return true;
  } catch (const PackFormatError&) {
    return false;
  }
}

void Put(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes in(data, data + size);
  FileVersionControl fromBytes;
  FileVersionControl fromStream;
  const bool ok = Read(fromBytes, in, false);
  Check(Read(fromStream, in, true) == ok, "memory and stream readings disagree on failure");
  Check(fromBytes.entries() == fromStream.entries(), "memory and stream readings disagree on entries");

  std::size_t total = 0;
  for (const auto& [name, content] : fromBytes.entries()) {
    Check(name.size() <= FileVersionControl::kMaxNameBytes, "a name over 256 bytes was accepted");
    total += name.size() + content.size();
  }
  Check(total <= size, "entries hold more than the input");

  if (ok) {
    Bytes image;
    Put(image, static_cast<std::uint32_t>(fromBytes.entries().size()));
    for (const auto& [name, content] : fromBytes.entries()) {
      Put(image, static_cast<std::uint32_t>(name.size()));
      image.insert(image.end(), name.begin(), name.end());
      Put(image, static_cast<std::uint32_t>(content.size()));
      image.insert(image.end(), content.begin(), content.end());
    }
    FileVersionControl again;
    Check(Read(again, image, false), "a pack in the format does not read back");
    Check(again.entries() == fromBytes.entries(), "a pack in the format reads back different entries");
  }
  return 0;
}
