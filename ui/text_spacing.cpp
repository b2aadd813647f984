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
  auto stream = vh.GetUIVertexStream();
  const int size = static_cast<int>(stream.size());
  for (const auto& [line, characters] : BuildLines(label->text())) {
    const int start = line.StartVertexIndex();
    for (int i = start + 6; i <= line.EndVertexIndex() && i < size; ++i) {
      stream[static_cast<std::size_t>(i)].position.x += _textSpacing * static_cast<float>((i - start) / 6);
    }
    qz::ui::WriteBackStream(vh, stream, start + 6, line.EndVertexIndex());
  }
}
