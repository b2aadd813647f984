#include "foundation/engine_object_extensions.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

using qz::engine::Engine;

TEST(EngineObjectExtensions, IsDestroyedFollowsTheEngineObject) {
  Engine::Reset();
  auto object = Engine::Get().CreateObject("probe");
  auto component = object->AddComponent<qz::engine::Component>();
  EXPECT_FALSE(EngineObjectExtensions::IsDestroyed(object));
  EXPECT_FALSE(EngineObjectExtensions::IsDestroyed(component));
  EXPECT_TRUE(EngineObjectExtensions::IsDestroyed(qz::engine::ObjectHandle()));

  Engine::Get().Destroy(object);
  EXPECT_FALSE(EngineObjectExtensions::IsDestroyed(object));  // deferred to the end of the frame
  Engine::Get().Step(0.01f);
  EXPECT_TRUE(EngineObjectExtensions::IsDestroyed(object));
  EXPECT_TRUE(EngineObjectExtensions::IsDestroyed(component));

  auto other = Engine::Get().CreateObject("other");
  Engine::Get().DestroyImmediate(other);
  EXPECT_TRUE(EngineObjectExtensions::IsDestroyed(other));
  Engine::Reset();
}

}  // namespace
