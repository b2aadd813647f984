/*
 * Fills process-wide registries with the engine core's types, so that scene data can refer to them
 * by name. Value types are described as lists of named members, the text asset as a load function,
 * and components either by a lookup-only entry or through their own RegisterComponent. A new core
 * type must be added here to be found.
 */
#include "engine/engine_classes.h"

#include "engine/animation.h"
#include "engine/animation_event_player.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/text_asset.h"
#include "engine/transform.h"

namespace qz::engine {

void RegisterEngineClasses() {
  // Value types as scene records: [x, y, z] or {"x": .., "y": .., "z": ..}.
  Records::Register<Vector2>().Field("x", &Vector2::x).Field("y", &Vector2::y);
  Records::Register<Vector3>().Field("x", &Vector3::x).Field("y", &Vector3::y).Field("z", &Vector3::z);
  Records::Register<Vector4>().Field("x", &Vector4::x).Field("y", &Vector4::y).Field("z", &Vector4::z).Field("w", &Vector4::w);
  // The order of the Field calls matches the array form, with w last: [0, 0, 0, 1] gives w = 1.
  Records::Register<Quaternion>()
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w);
  Records::Register<Color>().Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a);
  Records::Register<Color32>().Field("r", &Color32::r).Field("g", &Color32::g).Field("b", &Color32::b).Field("a", &Color32::a);
  // The last two numbers are a size, not a second corner: [10, 20, 30, 40] spans x from 10 to 40.
  Records::Register<Rect>().Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);

  AssetLoaders::Register<TextAsset>("TextAsset", &TextAsset::Load);
  // Every object has one; it is found by name but never added.
  ComponentRegistry::RegisterLookupOnly<Transform>("Transform");
  Camera::RegisterComponent();
  AnimationEventPlayer::RegisterComponent();
  Animation::RegisterComponent();
}

}  // namespace qz::engine
