/*
 * Stores what each GUI pass drew and queues scripted input for the next phase. Lookups return
 * pointers into the stored passes, so they hold only until the passes are cleared or another one
 * is added.
 */
#include "engine/gui/gui_recorder.h"

#include <stdexcept>
#include <utility>

namespace qz::engine::gui {

std::vector<const GuiDrawCommand*> GuiPassRecord::WithText(std::string_view text) const {
  std::vector<const GuiDrawCommand*> out;
  for (const GuiDrawCommand& c : commands) {
    if (c.text == text) out.push_back(&c);
  }
  return out;
}

std::vector<const GuiDrawCommand*> GuiPassRecord::OfKind(GuiDrawCommand::Kind kind) const {
  std::vector<const GuiDrawCommand*> out;
  for (const GuiDrawCommand& c : commands) {
    if (c.kind == kind) out.push_back(&c);
  }
  return out;
}

std::vector<const GuiPassRecord*> GuiRecorder::Repaints() const {
  std::vector<const GuiPassRecord*> out;
  for (const GuiPassRecord& p : passes_) {
    if (p.type == GuiEventType::Repaint) out.push_back(&p);
  }
  return out;
}

// Searches repaint passes only, in draw order, so of several controls with equal text the earliest
// drawn wins.
const GuiDrawCommand* GuiRecorder::FindDrawn(std::string_view text) const {
  for (const GuiPassRecord* p : Repaints()) {
    for (const GuiDrawCommand& c : p->commands) {
      if (c.text == text) return &c;
    }
  }
  return nullptr;
}

void GuiRecorder::Click(Vector2 point) {
  scripted_.push_back({GuiEventType::MouseDown, point, {}});
  scripted_.push_back({GuiEventType::MouseUp, point, {}});
}

void GuiRecorder::ClickOn(std::string_view text) {
  const GuiDrawCommand* c = FindDrawn(text);
  if (c == nullptr) throw std::invalid_argument("GuiRecorder::ClickOn: nothing drawn with the text \"" + std::string(text) + "\"");
  // The centre is taken now, from the recorded rectangle: (352, 312, 80, 18) gives (392, 321). A
  // control that moves before the click is played is not followed.
  Click({c->rect.x + c->rect.width / 2, c->rect.y + c->rect.height / 2});
}

void GuiRecorder::Drag(Vector2 from, Vector2 to) {
  scripted_.push_back({GuiEventType::MouseDown, from, {}});
  // The drag event carries the whole movement in one step: (100, 50) to (110, 60) gives a delta of
  // (10, 10).
  scripted_.push_back({GuiEventType::MouseDrag, to, to - from});
  scripted_.push_back({GuiEventType::MouseUp, to, {}});
}

void GuiRecorder::Scroll(Vector2 point, Vector2 delta) { scripted_.push_back({GuiEventType::ScrollWheel, point, delta}); }

// Leaves the queue empty, so each event is handed out once.
std::vector<GuiEvent> GuiRecorder::TakeScripted() { return std::exchange(scripted_, {}); }

GuiPassRecord& GuiRecorder::BeginPass(int frame, std::string owner, GuiEventType type) {
  // The returned reference points into the vector; the next BeginPass may reallocate it, so don't
  // keep it across passes.
  GuiPassRecord& p = passes_.emplace_back();
  p.frame = frame;
  p.owner = std::move(owner);
  p.type = type;
  return p;
}

void GuiRecorder::Reset() {
  // Unlike BeginFrame, which keeps queued input for the coming phase, this drops both.
  passes_.clear();
  scripted_.clear();
}

}  // namespace qz::engine::gui
