/*
 * Spaces out a label's letters by pushing every six-vertex quad of a line right according to its
 * place in that line.
 */
#include "ui/text_spacing.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "ui/line.h"
#include "ui/mesh_stream.h"

void TextSpacing::ModifyMesh(qz::engine::VertexHelper& vh) {
  if (!IsActive() || vh.currentVertCount() == 0) return;
  auto go = gameObject();
  auto label = go ? go->GetComponent<qz::engine::Text>() : nullptr;
  if (!label) {
    qz::engine::Log::Error("Missing Text component");
    return;
  }
  const auto originalX = qz::ui::XOf(vh);
  for (const auto& [line, characters] : BuildLines(label->text())) {
    const int start = line.StartVertexIndex();
    // With start 0 and a spacing of 5, vertices 6 to 11 give 1 x 5 = 5 and 12 to 17 give 10; the
    // integer division keeps a letter's six vertices together.
    qz::ui::ShiftStreamX(vh, originalX, start + 6, line.EndVertexIndex(),
                         [&](int i) { return _textSpacing * static_cast<float>((i - start) / 6); });
  }
}
