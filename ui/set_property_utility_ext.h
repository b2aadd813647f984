// SetPropertyUtilityExt: change-detecting setters; each stores the new value and returns true
// only when it differs from the current one.
#pragma once

#include <memory>

#include "engine/math/color32.h"

struct SetPropertyUtilityExt {
  static bool SetColor(qz::engine::Color32& currentValue, qz::engine::Color32 newValue) {
    if (currentValue == newValue) return false;
    currentValue = newValue;
    return true;
  }
  // Both unset: false; the same object: false; otherwise stored, true.
  template <class T>
  static bool SetClass(std::shared_ptr<T>& currentValue, std::shared_ptr<T> newValue) {
    if (!currentValue && !newValue) return false;
    if (currentValue && currentValue == newValue) return false;
    currentValue = std::move(newValue);
    return true;
  }
  template <class T>
  static bool SetStruct(T& currentValue, T newValue);
};
