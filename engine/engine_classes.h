// Start-up registration of the engine core's classes: the value types as scene records (Vector2,
// Vector3, Vector4, Quaternion, Color, Color32, Rect), the text asset loader for scene fields
// (std::shared_ptr<TextAsset>) and Transform (found by name, never added). Call once at start
// (RegisterEverything); again changes nothing.
#pragma once

namespace qz::engine {

void RegisterEngineClasses();

}  // namespace qz::engine
