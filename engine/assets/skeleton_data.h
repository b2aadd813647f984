// SkeletonData: the data asset of a skeletal animation: its name and its animations with their
// durations and, optionally, the events keyed in them, read from a JSON file under Resources/
// (<path>.skel.json):
//   {"animations": {"idle": {"duration": 1.5},
//                   "win": {"duration": 0.8, "events": [{"name": "coin", "time": 0.25,
//                                                       "int": 3, "float": 0.5, "string": "gold"}]}}}
// Animations keep the file's order; an event needs a name and a time within 0..duration (int,
// float and string default to 0, 0 and ""), and an animation's events are kept in time order
// (the file's order for equal times). Opaque beyond that: the runtime only times them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::engine {

class SkeletonData {
 public:
  struct EventKey {
    std::string name;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };

  // Throws std::invalid_argument naming the fault for text of another form.
  static std::shared_ptr<SkeletonData> Parse(std::string name, const std::string& json);
  // The data at <Resources>/<path>.skel.json, null when there is none; a bad file throws
  // std::invalid_argument naming it.
  static std::shared_ptr<SkeletonData> Load(const std::string& path);

  const std::string& name() const { return name_; }
  std::vector<std::string> animationNames() const;
  // Seconds; nothing for an unknown animation.
  std::optional<float> Duration(const std::string& animation) const;
  // In time order; empty for an animation without events or an unknown one.
  const std::vector<EventKey>& Events(const std::string& animation) const;

  static constexpr const char* kExtension = ".skel.json";

 private:
  std::string name_;
  struct Entry {
    std::string name;
    float duration;
    std::vector<EventKey> events;
  };
  std::vector<Entry> animations_;
};

}  // namespace qz::engine
