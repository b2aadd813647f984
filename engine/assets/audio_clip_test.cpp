/*
 * Builds small WAV files in memory and checks what FromWav reads from them and which bytes it
 * refuses. Wav puts a file together from the little-endian writers Put32 and Put16 and from Tag.
 * Since no file on disk is involved, Load is not exercised here.
 */
#include "engine/assets/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qz::engine {
namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Tag(std::vector<std::uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// A WAV file with an optional extra chunk before the data.
std::vector<std::uint8_t> Wav(int channels, int rate, int bits, std::uint32_t dataBytes, bool extraChunk = false) {
  std::vector<std::uint8_t> b;
  Tag(b, "RIFF");
  // The RIFF size may stay 0, as FromWav does not read it.
  Put32(b, 0);
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<std::uint16_t>(channels));
  Put32(b, static_cast<std::uint32_t>(rate));
  // FromWav skips this byte rate and the frame size after it; it computes the frame size from
  // channels and bits.
  Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(b, static_cast<std::uint16_t>(bits));
  if (extraChunk) {
    Tag(b, "LIST");
    Put32(b, 3);  // odd: padded to 4
    b.insert(b.end(), {1, 2, 3, 0});
  }
  Tag(b, "data");
  Put32(b, dataBytes);
  // The samples are zeros, since only their number matters.
  b.resize(b.size() + dataBytes);
  return b;
}

TEST(AudioClipTest, LengthSamplesAndChannelsComeFromTheHeader) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int samples, channels, frequency;
    float length;
  };
  // In the stereo case 88200 bytes at 4 bytes per frame are 22050 frames, half a second at 44100.
  // The 8-bit case finds its data chunk only if the pad byte of the odd LIST chunk is skipped.
  const Case cases[] = {
      {"mono 16-bit", Wav(1, 8000, 16, 16000), 8000, 1, 8000, 1.0f},
      {"stereo 16-bit", Wav(2, 44100, 16, 44100 * 4 / 2), 22050, 2, 44100, 0.5f},
      {"8-bit behind another chunk", Wav(1, 1000, 8, 250, true), 250, 1, 1000, 0.25f},
      {"empty data", Wav(2, 22050, 16, 0), 0, 2, 22050, 0.0f},
  };
  for (const auto& c : cases) {
    auto clip = AudioClip::FromWav("beep", c.file);
    EXPECT_EQ(clip->name(), "beep") << c.what;
    EXPECT_EQ(clip->samples(), c.samples) << c.what;
    EXPECT_EQ(clip->channels(), c.channels) << c.what;
    EXPECT_EQ(clip->frequency(), c.frequency) << c.what;
    EXPECT_FLOAT_EQ(clip->length(), c.length) << c.what;
  }
}

TEST(AudioClipTest, OtherBytesAreRefusedWithTheName) {
  auto noData = Wav(1, 8000, 16, 0);
  // With no data bytes, the last 8 bytes are exactly the tag and size of the data chunk.
  noData.resize(noData.size() - 8);  // the data chunk's header gone
  auto cut = Wav(1, 8000, 16, 100);
  cut.resize(cut.size() - 60);  // a data chunk longer than the file: what is there counts
  // The header still declares 100 bytes but 40 are left, which is 20 mono frames of 2 bytes.
  EXPECT_EQ(AudioClip::FromWav("cut", cut)->samples(), 20);
  // "OggS" is already too short for the 12-byte RIFF header. Zero channels pass the chunk walk and
  // are refused after it.
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> bad = {
      {"not a WAV file", {'O', 'g', 'g', 'S'}},
      {"no data chunk", noData},
      {"no usable format chunk", Wav(0, 8000, 16, 10)},
  };
  for (const auto& [message, bytes] : bad) {
    try {
      AudioClip::FromWav("sound", bytes);
      ADD_FAILURE() << message;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("sound: ") + ""), std::string::npos) << e.what();
      // The message has to give the reason as well as the name, so a refusal on other grounds
      // fails the test.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace qz::engine
