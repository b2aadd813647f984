/*
 * Turns one frame's input into a list of events and feeds each to the enabled handlers, as a
 * layout pass and then a pass of the event itself. RunFrame drives RunPass, which publishes its
 * Pass in current_ while OnGUI runs, so the drawing calls can find their recorder entry, clip and
 * layout tree through Current. Handlers are known by serial rather than by pointer, because they
 * may come and go while the loop is running. Layout trees and the hot control outlive a pass and
 * are keyed by the same serials.
 */
#include "engine/gui/gui_system.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/gui/gui_handler.h"
#include "engine/gui/gui_screen_overlay.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/screen_composite.h"

namespace qz::engine::gui {
namespace {

// Layout key of a handler's screen-level tree. It lies far below the range of a 32-bit int, so no
// Space::windowId can equal it.
constexpr std::int64_t kScreenRoot = std::numeric_limits<std::int64_t>::min();

Rect ScreenRect() {
  const Screen& s = Engine::Get().screen();
  return {0, 0, static_cast<float>(s.width()), static_cast<float>(s.height())};
}

}  // namespace

GuiSystem& GuiSystem::Get() {
  static GuiSystem system;
  return system;
}

namespace {
// False once the system is gone at process exit (handlers destroyed later must not reach it).
bool alive = false;
}  // namespace

// Reads the flag without calling Get, so asking does not create the system.
bool GuiSystem::Alive() { return alive; }

GuiSystem::~GuiSystem() {
  RemoveScreenOverlay(overlay_);
  alive = false;
}

GuiSystem::GuiSystem() {
  alive = true;
  hook_ = Engine::Get().AddPhaseHook(FramePhase::Gui, [this] { RunFrame(); });
  overlay_ = AddScreenOverlay([this](Rasterizer& raster) { DrawGuiPasses(recorder_, raster); });
}

std::vector<const GuiHandler*> GuiSystem::handlers() const {
  std::vector<const GuiHandler*> out;
  for (const auto& [serial, h] : handlers_) out.push_back(h);
  return out;
}

void GuiSystem::Reset() {
  recorder_.Reset();
  layouts_.clear();
  hot_ = 0;
  lastMouse_ = {};
}

// Serials only rise, so appending keeps handlers_ ascending. A handler enabled again gets a new
// serial and goes last.
void GuiSystem::Enable(GuiHandler& h) {
  h.serial_ = nextSerial_++;
  handlers_.emplace_back(h.serial_, &h);
}

void GuiSystem::Disable(GuiHandler& h) {
  const std::uint64_t serial = h.serial_;
  // Its layouts go at the end of the frame: a handler may disable itself inside its own pass.
  std::erase_if(handlers_, [serial](const auto& e) { return e.first == serial; });
  // The upper 32 bits of a control key are its handler's serial (see NextControlKey), so this
  // releases a press held by any control of h.
  if ((hot_ >> 32) == serial) hot_ = 0;
  h.serial_ = 0;
}

void GuiSystem::RunFrame() {
  recorder_.BeginFrame();
  std::vector<GuiEvent> events = recorder_.TakeScripted();

  // The engine's pointer, as a mouse: screen points are from the bottom-left.
  const Input& input = Engine::Get().input();
  const float height = static_cast<float>(Engine::Get().screen().height());
  const Vector3 m = input.mousePosition();
  // Flips y: on a screen 1080 high, a pointer at y 960 becomes GUI y 120.
  const Vector2 mouse(m.x, height - m.y);
  if (input.GetMouseButtonDown(0)) {
    events.push_back({GuiEventType::MouseDown, mouse, {}});
  } else if (input.GetMouseButton(0) && !(mouse == lastMouse_)) {
    events.push_back({GuiEventType::MouseDrag, mouse, mouse - lastMouse_});
  }
  if (input.GetMouseButtonUp(0)) events.push_back({GuiEventType::MouseUp, mouse, {}});
  lastMouse_ = mouse;
  events.push_back({GuiEventType::Repaint, mouse, {}});

  for (GuiEvent& event : events) {
    // Kept aside because a control may turn the event into Used, and the release check after the
    // handlers needs the original kind.
    const GuiEventType type = event.type;
    // A handler enabled by another one's pass joins from the next event; one disabled is skipped.
    std::vector<std::uint64_t> order;
    for (const auto& [serial, h] : handlers_) order.push_back(serial);
    for (std::uint64_t serial : order) {
      const auto it = std::find_if(handlers_.begin(), handlers_.end(), [serial](const auto& e) { return e.first == serial; });
      if (it == handlers_.end()) continue;
      GuiHandler& h = *it->second;
      GuiEvent layout{GuiEventType::Layout, event.mousePosition, {}};
      RunPass(h, layout);
      // The layout pass may have disabled the handler, or disabled and enabled it again under a
      // new serial; both skip the event pass.
      if (!h.guiEnabled() || h.serial_ != serial) continue;
      RunPass(h, event);
    }
    // A release that no control took still ends a press.
    if (type == GuiEventType::MouseUp) hot_ = 0;
  }
  std::erase_if(layouts_, [this](const auto& e) {
    return std::none_of(handlers_.begin(), handlers_.end(), [&e](const auto& h) { return h.first == e.first.first; });
  });
}

void GuiSystem::RunPass(GuiHandler& h, GuiEvent& event) {
  Pass pass;
  pass.serial = h.serial_;
  pass.event = &event;
  pass.record = &recorder_.BeginPass(Time::frameCount(), h.guiName(), event.type);
  GuiLayoutTree& root = LayoutOf(h.serial_, kScreenRoot);
  const Rect screen = ScreenRect();
  const bool layoutPass = event.type == GuiEventType::Layout;
  if (layoutPass) {
    root.BeginRoot(screen);
  } else {
    root.Rewind();
  }
  Space s;
  s.clip = screen;
  s.layout = &root;
  pass.spaces.push_back(s);

  // Saved and put back on both exits, since pass is a local and current_ must not outlast it.
  Pass* outer = current_;
  current_ = &pass;
  try {
    h.OnGUI();
  } catch (const std::exception& e) {
    current_ = outer;
    Log::Exception(e);
    return;
  }
  current_ = outer;
  if (layoutPass && h.guiEnabled()) LayoutOf(pass.serial, kScreenRoot).Arrange();
}

GuiSystem::Pass& GuiSystem::Current() {
  GuiSystem& g = Get();
  if (g.current_ == nullptr) throw std::logic_error("GUI calls are only valid inside a GUI pass");
  return *g.current_;
}

void GuiSystem::Record(Pass& p, GuiDrawCommand c) {
  if (p.record->type == GuiEventType::Layout) return;
  const Rect& r = c.rect;
  const Rect& k = c.clip;
  // Strict comparisons drop a command that merely touches the clip. With a clip starting at y 60,
  // a label spanning 32 to 50 is dropped and one spanning 54 to 72 is kept.
  const bool visible = r.xMax() > k.xMin() && r.xMin() < k.xMax() && r.yMax() > k.yMin() && r.yMin() < k.yMax();
  if (!visible) return;
  p.record->commands.push_back(std::move(c));
}

}  // namespace qz::engine::gui
