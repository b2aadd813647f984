// The rename rule shared by INI sections and keys.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "storage/ini_names.h"

namespace Tools::ini {

// Moves `self` from its old entry to the entry of `newName` in `table` (null when the owner is
// gone) and stores the trimmed new name. False for an empty name or a name that another object of
// the table has; an object that is no longer the table's entry under its name is renamed alone.
template <class T>
bool Rename(std::map<std::string, std::shared_ptr<T>>* table, const std::shared_ptr<T>& self, std::string& name,
            std::string_view newName) {
  std::string trimmed = TrimName(newName);
  if (trimmed.empty()) return false;
  try {
    std::string newKey = FoldName(trimmed);
    auto old = table != nullptr ? table->find(FoldName(name)) : typename std::map<std::string, std::shared_ptr<T>>::iterator();
    bool registered = table != nullptr && old != table->end() && old->second == self;
    if (registered) {
      auto other = table->find(newKey);
      if (other != table->end() && other->second != self) return false;
      table->erase(old);
      (*table)[newKey] = self;
    }
    name = std::move(trimmed);
    return true;
  } catch (const std::exception& e) {
    Say(e.what());
    return false;
  }
}

}  // namespace Tools::ini
