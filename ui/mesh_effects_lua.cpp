// The mesh effects for scripts: TextSpacing, LetterSpacing (with LetterSpacing.Line and
// LetterSpacing.HorizontalAligmentType), LuaUsage.Gradient, CircleText and Line.
//
// Changing an effect's values redraws nothing by itself: scripts call the graphic's
// SetVerticesDirty() (the effect's own ModifyMesh may also be called with a VertexHelper).
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include "binding/registry.h"
#include "engine/math/value_types_lua.h"
#include "engine/ui/base_mesh_effect.h"
#include "ui/circle_text.h"
#include "ui/gradient.h"
#include "ui/letter_spacing.h"
#include "ui/line.h"
#include "ui/text_spacing.h"
#include "ui/ui_lua.h"

namespace {

template <class L>
void BindLine(qz::lua::ClassBuilder<L>&& b) {
  b.template Constructor<int, int>()
      .Property("StartVertexIndex", [](const L& l) { return l.StartVertexIndex(); })
      .Property("EndVertexIndex", [](const L& l) { return l.EndVertexIndex(); })
      .Property("VertexCount", [](const L& l) { return l.VertexCount(); });
}

}  // namespace

void RegisterMeshEffectsLua(qz::lua::Registry& r) {
  using qz::engine::BaseMeshEffect;
  using qz::engine::VertexHelper;
  BindLine(r.Class<Line>("Line"));

  r.Class<TextSpacing, BaseMeshEffect>("TextSpacing")
      .Field("_textSpacing", &TextSpacing::_textSpacing)
      .Method("ModifyMesh", [](TextSpacing& e, VertexHelper& vh) { e.ModifyMesh(vh); });

  r.Class<LetterSpacing, BaseMeshEffect>("LetterSpacing")
      .Field("Spacing", &LetterSpacing::Spacing)
      .Method("ModifyMesh", [](LetterSpacing& e, VertexHelper& vh) { e.ModifyMesh(vh); });
  using H = LetterSpacing::HorizontalAligmentType;
  r.Namespace("LetterSpacing")
      .Enum<H>("HorizontalAligmentType", {{"Left", H::Left}, {"Center", H::Center}, {"Right", H::Right}});
  BindLine(r.Namespace("LetterSpacing").Class<LetterSpacing::Line>("Line"));

  r.Namespace("LuaUsage")
      .Class<LuaUsage::Gradient, BaseMeshEffect>("Gradient")
      .Field("topColor", &LuaUsage::Gradient::topColor)
      .Field("bottomColor", &LuaUsage::Gradient::bottomColor)
      .Property("Top", &LuaUsage::Gradient::Top, &LuaUsage::Gradient::SetTop)
      .Property("Bottom", &LuaUsage::Gradient::Bottom, &LuaUsage::Gradient::SetBottom)
      .Method("ModifyMesh", [](LuaUsage::Gradient& e, VertexHelper& vh) { e.ModifyMesh(vh); });

  r.Class<CircleText, BaseMeshEffect>("CircleText")
      .Field("radius", &CircleText::radius)
      .Field("spaceCoff", &CircleText::spaceCoff)
      .Method("ModifyMesh", [](CircleText& e, VertexHelper& vh) { e.ModifyMesh(vh); });
}
