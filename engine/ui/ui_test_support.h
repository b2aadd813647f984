// Test fixture of the interface model: a fresh engine with the interface classes and phases.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/assets/asset_classes.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_classes.h"

namespace qz::engine {

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(x:" << r.x << ", y:" << r.y << ", w:" << r.width << ", h:" << r.height << ")";
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    RegisterEngineClasses();
    RegisterAssetClasses();
    RegisterEngineUiClasses();
    Graphic::ResetDefaultMaterial();
  }
  void TearDown() override { Engine::Reset(); }

  // A new object with a RectTransform (under `parent` when given, keeping local values).
  static RectTransform& NewRect(const char* name, RectTransform* parent = nullptr) {
    ObjectHandle o = Engine::Get().CreateObject(name);
    RectTransform& r = RectTransform::Ensure(*o);
    if (parent != nullptr) o->SetParent(parent->gameObject(), false);
    return r;
  }
  static void Frame() { Engine::Get().Step(1.0f / 60.0f); }
};

}  // namespace qz::engine
