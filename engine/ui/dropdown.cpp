/*
 * Holds a list of shared options, an index into it and the caption that shows the chosen one.
 * Changes from scripts go through SetOptions, AddOptions, ClearOptions or Set, which refresh the
 * caption; of these only Set can raise the event. Scene loading uses SetOptionRecords, which
 * touches neither value nor caption and leaves those to Awake and Start.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

namespace qz::engine {

void Dropdown::SetOptions(std::vector<OptionRef> options) {
  for (OptionRef& o : options) {
    if (!o) o = std::make_shared<OptionData>();
  }
  options_ = std::move(options);
  KeepValueInside();
  RefreshShownValue();
}

void Dropdown::KeepValueInside() {
  // With two options a value of 5 becomes 1 and -3 becomes 0; the empty list is split off because
  // clamp needs its low bound not above its high one.
  value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
  if (v == value_ || options_.empty()) return;
  value_ = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  RefreshShownValue();
  if (notify) on_value_changed_->Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // Starts as an empty option, so an empty list clears the caption instead of leaving the old one.
  OptionData shown;
  if (!options_.empty()) shown = *options_[static_cast<std::size_t>(std::clamp(value_, 0, static_cast<int>(options_.size()) - 1))];
  if (caption_text_) caption_text_->SetText(shown.text);
  if (caption_image_) {
    caption_image_->SetSprite(shown.image);
    caption_image_->SetEnabled(shown.image != nullptr);
  }
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionRef>& options) {
  for (const OptionRef& o : options) options_.push_back(o ? o : std::make_shared<OptionData>());
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back(std::make_shared<OptionData>(OptionData{t, nullptr}));
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::shared_ptr<Sprite>>& images) {
  for (const auto& s : images) options_.push_back(std::make_shared<OptionData>(OptionData{"", s}));
  RefreshShownValue();
}

std::vector<Dropdown::OptionData> Dropdown::optionRecords() const {
  std::vector<OptionData> out;
  for (const OptionRef& o : options_) out.push_back(*o);
  return out;
}

void Dropdown::SetOptionRecords(const std::vector<OptionData>& records) {
  options_.clear();
  for (const OptionData& r : records) options_.push_back(std::make_shared<OptionData>(r));
}

}  // namespace qz::engine
