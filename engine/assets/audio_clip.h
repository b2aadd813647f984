// AudioClip: a sound clip asset. Opaque: the engine stand-in plays nothing, so a clip is its name
// and what its file says about it. Loaded from a WAV file (RIFF, PCM or float samples) under
// Resources/ (<path>.wav).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace qz::engine {

class AudioClip {
 public:
  // Reads the header of a WAV file; throws std::invalid_argument for anything else.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const std::uint8_t> wav);
  // The clip at <Resources>/<path>.wav, null when there is none; a bad file throws
  // std::invalid_argument naming it.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  const std::string& name() const { return name_; }
  // Seconds: samples / frequency.
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f; }
  // Sample frames per channel.
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }

 private:
  std::string name_;
  int samples_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
};

}  // namespace qz::engine
