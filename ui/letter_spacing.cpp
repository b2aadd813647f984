/*
 * Moves the glyphs of a label sideways when its mesh is rebuilt. ModifyMesh reads the anchor and
 * text of the Text on the same object, cuts the text into lines with BuildLines, and shifts each
 * line's stream entries by Spacing times Shift. The x values are saved before the first move, and
 * all shifts start from them.
 */
#include "ui/letter_spacing.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "ui/mesh_stream.h"

namespace {

LetterSpacing::HorizontalAligmentType AlignmentOf(qz::engine::TextAnchor anchor) {
  using qz::engine::TextAnchor;
  using H = LetterSpacing::HorizontalAligmentType;
  switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return H::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return H::Right;
    default:
      return H::Left;
  }
}

}  // namespace

// For an even n no letter sits in the middle, so half a step is added: n = 2 gives -0.5 and 0.5, n
// = 3 gives -1, 0 and 1.
float LetterSpacing::Shift(HorizontalAligmentType alignment, int p, int n) {
  switch (alignment) {
    case HorizontalAligmentType::Center:
      return static_cast<float>(p - n / 2) + (n % 2 == 0 ? 0.5f : 0.0f);
    case HorizontalAligmentType::Right:
      return static_cast<float>(p - (n - 1));
    case HorizontalAligmentType::Left:
      break;
  }
  return static_cast<float>(p);
}

void LetterSpacing::ModifyMesh(qz::engine::VertexHelper& vh) {
  if (!IsActive() || vh.currentVertCount() == 0) return;
  auto go = gameObject();
  auto label = go ? go->GetComponent<qz::engine::Text>() : nullptr;
  if (!label) {
    qz::engine::Log::Error("Missing Text component");
    return;
  }
  const HorizontalAligmentType alignment = AlignmentOf(label->alignment());
  const auto originalX = qz::ui::XOf(vh);
  for (const auto& [line, characters] : BuildLines(label->text())) {
    const int start = line.StartVertexIndex();
    const int n = characters;
    // Six entries make one glyph, so entries 6 to 11 of a line give p = 1. A line's break has p =
    // n. Corners that occur twice in the stream are still moved once, as each write starts from
    // originalX.
    qz::ui::ShiftStreamX(vh, originalX, start, line.EndVertexIndex(),
                         [&](int i) { return Spacing * Shift(alignment, (i - start) / 6, n); });
  }
}
