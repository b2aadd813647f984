// SkeletonData: the data asset of a skeletal animation: its name and its animations with their
// durations, read from a JSON file under Resources/ (<path>.skel.json):
//   {"animations": {"idle": {"duration": 1.5}, "win": {"duration": 0.8}}}
// Animations keep the file's order. Opaque beyond that: the runtime only times them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::engine {

class SkeletonData {
 public:
  // Throws std::invalid_argument naming the fault for text of another form.
  static std::shared_ptr<SkeletonData> Parse(std::string name, const std::string& json);
  // The data at <Resources>/<path>.skel.json, null when there is none; a bad file throws
  // std::invalid_argument naming it.
  static std::shared_ptr<SkeletonData> Load(const std::string& path);

  const std::string& name() const { return name_; }
  std::vector<std::string> animationNames() const;
  // Seconds; nothing for an unknown animation.
  std::optional<float> Duration(const std::string& animation) const;

  static constexpr const char* kExtension = ".skel.json";

 private:
  std::string name_;
  std::vector<std::pair<std::string, float>> animations_;
};

}  // namespace qz::engine
