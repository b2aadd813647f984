// LuaExtensionDropdown: the LuaExtension shortcuts that append options to a drop-down control,
// one per form of its AddOptions (scripts cannot pick among overloads that all take a list).
// Each appends in order after the existing options and refreshes the caption.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/ui/dropdown.h"

namespace LuaUsage {

class LuaExtensionDropdown {
 public:
  static void AddOptionsData(qz::engine::Dropdown& dropdown, const std::vector<qz::engine::Dropdown::OptionRef>& options) {
    dropdown.AddOptions(options);
  }
  static void AddStringOptions(qz::engine::Dropdown& dropdown, const std::vector<std::string>& options) {
    dropdown.AddOptions(options);
  }
  static void AddSpriteOptions(qz::engine::Dropdown& dropdown,
                               const std::vector<std::shared_ptr<qz::engine::Sprite>>& options) {
    dropdown.AddOptions(options);
  }
};

}  // namespace LuaUsage
