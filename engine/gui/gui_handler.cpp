#include "engine/gui/gui_handler.h"

#include <utility>

#include "engine/gui/gui_system.h"

namespace qz::engine::gui {

GuiHandler::~GuiHandler() {
  if (serial_ != 0 && GuiSystem::Alive()) GuiSystem::Get().Disable(*this);
}

void GuiHandler::EnableGui(std::string name) {
  name_ = std::move(name);
  if (serial_ == 0) GuiSystem::Get().Enable(*this);
}

void GuiHandler::DisableGui() {
  if (serial_ != 0) GuiSystem::Get().Disable(*this);
}

}  // namespace qz::engine::gui
