/*
 * Parses skeleton JSON into a list of animations with time-sorted events, and answers lookups by
 * animation name. Load finds and reads the file and passes its text to Parse, which checks each
 * animation and leaves its events to ParseEvents. The finished object is returned only at the end,
 * so a caller never receives a half-filled one. Lookups scan the list from the front and take the
 * first match.
 */
#include "engine/assets/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/resources.h"

namespace qz::engine {

namespace {

// Expects a duration already checked as finite and not negative, since each event time is bounded
// by it. The where text grows into a full position for messages, such as dealer: animation "win"
// events[0].
std::vector<SkeletonData::EventKey> ParseEvents(const std::string& where, const nlohmann::ordered_json& body,
                                                float duration) {
  std::vector<SkeletonData::EventKey> out;
  if (!body.contains("events")) return out;
  const auto& list = body["events"];
  if (!list.is_array()) throw std::invalid_argument(where + ": \"events\" must be an array");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    const std::string at = where + " events[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      throw std::invalid_argument(at + " needs a text \"name\"");
    }
    if (!e.contains("time") || !e["time"].is_number()) throw std::invalid_argument(at + " needs a number \"time\"");
    SkeletonData::EventKey key;
    key.name = e["name"].get<std::string>();
    key.time = e["time"].get<float>();
    // Both ends count as inside: with duration 1, times 0 and 1 pass and 1.5 throws.
    if (!std::isfinite(key.time) || key.time < 0 || key.time > duration) {
      throw std::invalid_argument(at + " has a time outside 0.." + std::to_string(duration));
    }
    if (e.contains("int")) {
      // The JSON library tells integers from floats by how they are written, so 3 passes and 3.0
      // is refused.
      if (!e["int"].is_number_integer()) throw std::invalid_argument(at + ": \"int\" must be an integer");
      key.intValue = e["int"].get<int>();
    }
    if (e.contains("float")) {
      if (!e["float"].is_number()) throw std::invalid_argument(at + ": \"float\" must be a number");
      key.floatValue = e["float"].get<float>();
    }
    if (e.contains("string")) {
      if (!e["string"].is_string()) throw std::invalid_argument(at + ": \"string\" must be a text");
      key.stringValue = e["string"].get<std::string>();
    }
    out.push_back(std::move(key));
  }
  // The sort must be stable to keep the file's order for equal times: chime 0.75, coin 0.25, coin2
  // 0.25 becomes coin, coin2, chime.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return out;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string name, const std::string& text) {
  // Ordered: the animations keep the file's order.
  nlohmann::ordered_json root;
  try {
    root = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::invalid_argument(name + ": invalid JSON: " + e.what());
  }
  if (!root.is_object() || !root.contains("animations") || !root["animations"].is_object()) {
    throw std::invalid_argument(name + ": skeleton data needs an object \"animations\"");
  }
  auto data = std::make_shared<SkeletonData>();
  // The parameter is moved from here, so messages below this point must use data->name_.
  data->name_ = std::move(name);
  for (const auto& [anim, body] : root["animations"].items()) {
    if (!body.is_object() || !body.contains("duration") || !body["duration"].is_number()) {
      throw std::invalid_argument(data->name_ + ": animation \"" + anim + "\" needs a number \"duration\"");
    }
    const float d = body["duration"].get<float>();
    // The finite check covers a number such as 1e39, which fits a double but not a float; an
    // infinite duration would let any finite event time of 0 or more pass.
    if (!std::isfinite(d) || d < 0) throw std::invalid_argument(data->name_ + ": animation \"" + anim + "\" has a negative duration");
    data->animations_.push_back({anim, d, ParseEvents(data->name_ + ": animation \"" + anim + "\"", body, d)});
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
  auto file = Resources::FindFile(path, {kExtension});
  if (!file) return nullptr;
  auto bytes = Resources::ReadFile(*file);
  // A file that is not found gives null above, while one that is found but cannot be read is an
  // error.
  if (!bytes) throw std::invalid_argument("Resources/" + path + kExtension + ": cannot read the file");
  const auto slash = path.rfind('/');
  // The asset is named after the last path segment: chars/dealer gives dealer, and a path without
  // a slash is used whole.
  return Parse(slash == std::string::npos ? path : path.substr(slash + 1), std::string(bytes->begin(), bytes->end()));
}

std::vector<std::string> SkeletonData::animationNames() const {
  std::vector<std::string> out;
  for (const Entry& a : animations_) out.push_back(a.name);
  return out;
}

std::optional<float> SkeletonData::Duration(const std::string& animation) const {
  for (const Entry& a : animations_) {
    if (a.name == animation) return a.duration;
  }
  return std::nullopt;
}

const std::vector<SkeletonData::EventKey>& SkeletonData::Events(const std::string& animation) const {
  // The result is returned by reference, so the empty list has to be static to outlive the call.
  static const std::vector<EventKey> kNone;
  for (const Entry& a : animations_) {
    if (a.name == animation) return a.events;
  }
  return kNone;
}

}  // namespace qz::engine
