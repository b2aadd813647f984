#include "engine/assets/skeleton_data.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/resources.h"

namespace qz::engine {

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
  data->name_ = std::move(name);
  for (const auto& [anim, body] : root["animations"].items()) {
    if (!body.is_object() || !body.contains("duration") || !body["duration"].is_number()) {
      throw std::invalid_argument(data->name_ + ": animation \"" + anim + "\" needs a number \"duration\"");
    }
    const float d = body["duration"].get<float>();
    if (!std::isfinite(d) || d < 0) throw std::invalid_argument(data->name_ + ": animation \"" + anim + "\" has a negative duration");
    data->animations_.emplace_back(anim, d);
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
  auto file = Resources::FindFile(path, {kExtension});
  if (!file) return nullptr;
  auto bytes = Resources::ReadFile(*file);
  if (!bytes) throw std::invalid_argument("Resources/" + path + kExtension + ": cannot read the file");
  const auto slash = path.rfind('/');
  return Parse(slash == std::string::npos ? path : path.substr(slash + 1), std::string(bytes->begin(), bytes->end()));
}

std::vector<std::string> SkeletonData::animationNames() const {
  std::vector<std::string> out;
  for (const auto& [n, d] : animations_) out.push_back(n);
  return out;
}

std::optional<float> SkeletonData::Duration(const std::string& animation) const {
  for (const auto& [n, d] : animations_) {
    if (n == animation) return d;
  }
  return std::nullopt;
}

}  // namespace qz::engine
