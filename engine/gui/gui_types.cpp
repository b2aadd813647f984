/*
 * Maps each event kind to its enumerator's name; a value matching no enumerator falls past the
 * switch and yields "?", never a null pointer.
 */
#include "engine/gui/gui_types.h"

namespace qz::engine::gui {

const char* GuiEventTypeName(GuiEventType type) {
  switch (type) {
    case GuiEventType::MouseDown: return "MouseDown";
    case GuiEventType::MouseUp: return "MouseUp";
    case GuiEventType::MouseDrag: return "MouseDrag";
    case GuiEventType::ScrollWheel: return "ScrollWheel";
    case GuiEventType::Repaint: return "Repaint";
    case GuiEventType::Layout: return "Layout";
    case GuiEventType::Used: return "Used";
  }
  return "?";
}

}  // namespace qz::engine::gui
