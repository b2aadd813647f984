// Dropdown: a drop-down control's list of options (a text and an image each), the chosen index
// and the caption that shows the chosen option.
//
// RefreshShownValue puts the chosen option into the caption: its text into `captionText` and its
// image into `captionImage` (enabled only when there is an image); with no options the caption
// shows an empty option. Every change of the options and of the value refreshes it, and so does
// the component's Start.
//
// `value` is kept inside the options (0 .. count-1, 0 without options; a scene's stored value too,
// from the component's wake); setting it with no options, or to the value it has, changes nothing;
// otherwise the caption is refreshed and onValueChanged gets the new value (SetValueWithoutNotify
// skips the notice). ClearOptions empties the list and puts value back to 0.
//
// Options are shared objects: a script that changes an option's text changes the option (call
// RefreshShownValue to show it). The list that `options` reads is a copy of the list of them.
//
// Scene fields: options (records {text, image}), value, captionText (a Text), captionImage (an
// Image). The list popup of the engine's drop-down (template, item text and image, Show/Hide) is
// not part of this stand-in.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/unity_event.h"

namespace qz::engine {

class Dropdown : public Component {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };
  using OptionRef = std::shared_ptr<OptionData>;
  using DropdownEvent = UnityEvent<int>;

  // The stored value (a scene's or a copy's) is put inside the options.
  void Awake() override { KeepValueInside(); }
  void Start() override { RefreshShownValue(); }

  const std::vector<OptionRef>& options() const { return options_; }
  // Null entries become empty options; the value is put inside the new list.
  void SetOptions(std::vector<OptionRef> options);

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }

  const Handle<Text>& captionText() const { return caption_text_; }
  void SetCaptionText(Handle<Text> t) { caption_text_ = std::move(t); }
  const Handle<Image>& captionImage() const { return caption_image_; }
  void SetCaptionImage(Handle<Image> i) { caption_image_ = std::move(i); }

  const std::shared_ptr<DropdownEvent>& onValueChanged() const { return on_value_changed_; }

  void RefreshShownValue();
  void ClearOptions();
  // Append after the existing options, in order, then refresh the caption.
  void AddOptions(const std::vector<OptionRef>& options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<std::shared_ptr<Sprite>>& images);

  // Scene files and copies: the options as plain records, and the value as stored.
  std::vector<OptionData> optionRecords() const;
  void SetOptionRecords(const std::vector<OptionData>& records);
  void SetStoredValue(int v) { value_ = v; }

 private:
  void Set(int v, bool notify);
  // value_ into 0 .. count-1 (0 without options), without a notice.
  void KeepValueInside();

  std::vector<OptionRef> options_;
  int value_ = 0;
  Handle<Text> caption_text_;
  Handle<Image> caption_image_;
  std::shared_ptr<DropdownEvent> on_value_changed_ = std::make_shared<DropdownEvent>();
};

}  // namespace qz::engine
