/*
 * Reads the header of a WAV file into an AudioClip without decoding or keeping the samples. Load
 * finds the file under Resources, reads it whole and hands the bytes to FromWav, which walks the
 * chunks and works out the sample frames from the size of the data chunk. The byte helpers do no
 * bounds checks, so FromWav has to check sizes before it calls them.
 */
#include "engine/assets/audio_clip.h"

#include <stdexcept>

#include "engine/resources.h"

namespace qz::engine {
namespace {

// Little-endian: the bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  for (int i = 0; i < 4; ++i) {
    if (b[at + static_cast<std::size_t>(i)] != static_cast<std::uint8_t>(tag[i])) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::uint8_t> wav) {
  if (wav.size() < 12 || !Tag(wav, 0, "RIFF") || !Tag(wav, 8, "WAVE")) {
    throw std::invalid_argument(name + ": not a WAV file");
  }
  int channels = 0;
  int frequency = 0;
  int bitsPerSample = 0;
  std::uint64_t dataBytes = 0;
  bool haveData = false;
  // Chunks: a 4-byte tag, a 4-byte size and the body, padded to an even size.
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::uint32_t size = U32(wav, at + 4);
    const std::size_t body = at + 8;
    if (Tag(wav, at, "fmt ")) {
      // The fields read below reach up to body + 15, so 16 bytes must be both declared and
      // present.
      if (size < 16 || body + 16 > wav.size()) throw std::invalid_argument(name + ": the WAV format chunk is cut short");
      channels = U16(wav, body + 2);
      frequency = static_cast<int>(U32(wav, body + 4));
      bitsPerSample = U16(wav, body + 14);
    } else if (Tag(wav, at, "data")) {
      // A size beyond the file (a stream cut short) counts what is there.
      dataBytes = std::min<std::uint64_t>(size, wav.size() - body);
      haveData = true;
    }
    // An odd body has one pad byte after it: a chunk of size 3 moves on by 8 + 3 + 1 = 12. A size
    // beyond the file puts `at` past the end, which ends the loop.
    at = body + size + (size & 1u);
  }
  // Also keeps the divisor below from being zero: at least one channel and at least one whole byte
  // per sample.
  if (channels <= 0 || frequency <= 0 || bitsPerSample <= 0 || bitsPerSample % 8 != 0) {
    throw std::invalid_argument(name + ": the WAV file has no usable format chunk");
  }
  if (!haveData) throw std::invalid_argument(name + ": the WAV file has no data chunk");
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // 88200 bytes of 16-bit stereo make 88200 / (2 * 2) = 22050 frames; an incomplete last frame is
  // dropped.
  clip->samples_ = static_cast<int>(dataBytes / (static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(bitsPerSample / 8)));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto file = Resources::FindFile(path, {".wav"});
  if (!file) return nullptr;
  auto bytes = Resources::ReadFile(*file);
  if (!bytes) throw std::invalid_argument("Resources/" + path + ".wav: cannot read the file");
  const auto slash = path.rfind('/');
  // The clip is named after the last part of the path: "sfx/click" gives "click".
  return FromWav(slash == std::string::npos ? path : path.substr(slash + 1), *bytes);
}

}  // namespace qz::engine
