#include "engine/gui/gui.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/gui/gui_skin.h"
#include "engine/gui/gui_system.h"

namespace qz::engine::gui {
namespace {

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Offset(Rect r, Vector2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

bool Over(Rect screen, Rect clip, Vector2 p) { return screen.Contains(p) && clip.Contains(p); }

void Use(GuiEvent& e) { e.type = GuiEventType::Used; }

// A drawn control: where it is, the clip, its text and the pass's tint.
GuiDrawCommand Command(GuiDrawCommand::Kind kind, Rect rect, Rect clip, std::string text, Color tint, int windowId,
                       int fontSize = GuiSkin::kDefaultFontSize) {
  GuiDrawCommand c;
  c.kind = kind;
  c.rect = rect;
  c.clip = clip;
  c.text = std::move(text);
  c.color = tint;
  c.fontSize = fontSize;
  c.windowId = windowId;
  return c;
}

struct Options {
  bool expandWidth = true;
  bool expandHeight = false;
};

Options Read(const std::vector<GuiLayoutOption>& options) {
  Options o;
  for (const GuiLayoutOption& opt : options) {
    if (opt.kind == GuiLayoutOption::Kind::ExpandWidth) o.expandWidth = opt.value;
    if (opt.kind == GuiLayoutOption::Kind::ExpandHeight) o.expandHeight = opt.value;
  }
  return o;
}

}  // namespace

// A press begun on the control and released over it.
class GuiClick {
 public:
  static bool Handle(GuiSystem& g, GuiSystem::Pass& p, std::uint64_t key, Rect screen, Rect clip) {
    GuiEvent& e = *p.event;
    switch (e.type) {
      case GuiEventType::MouseDown:
        if (Over(screen, clip, e.mousePosition)) {
          g.hot_ = key;
          Use(e);
        }
        return false;
      case GuiEventType::MouseUp:
        if (g.hot_ != key) return false;
        g.hot_ = 0;
        Use(e);
        return Over(screen, clip, e.mousePosition);
      case GuiEventType::MouseDrag:
        if (g.hot_ == key) Use(e);
        return false;
      default:
        return false;
    }
  }
};

bool Gui::inPass() { return GuiSystem::Get().current_ != nullptr; }
const GuiEvent& Gui::currentEvent() { return *GuiSystem::Current().event; }

Color Gui::color() { return GuiSystem::Current().color; }
void Gui::SetColor(Color c) { GuiSystem::Current().color = c; }
Color Gui::contentColor() { return GuiSystem::Current().contentColor; }
void Gui::SetContentColor(Color c) { GuiSystem::Current().contentColor = c; }
Color Gui::backgroundColor() { return GuiSystem::Current().backgroundColor; }
void Gui::SetBackgroundColor(Color c) { GuiSystem::Current().backgroundColor = c; }

void Gui::Label(Rect rect, const GuiContent& content, const GuiStyle& style) {
  GuiSystem::Pass& p = GuiSystem::Current();
  const GuiSystem::Space& s = p.spaces.back();
  GuiDrawCommand c = Command(GuiDrawCommand::Kind::Label, Offset(rect, s.origin), s.clip, content.text, p.color * p.contentColor, s.windowId,
                             GuiSkin::FontSize(style.fontSize));
  GuiSystem::Get().Record(p, std::move(c));
}

bool Gui::Button(Rect rect, const GuiContent& content) {
  GuiSystem& g = GuiSystem::Get();
  GuiSystem::Pass& p = GuiSystem::Current();
  const GuiSystem::Space& s = p.spaces.back();
  const std::uint64_t key = g.NextControlKey(p);
  const Rect screen = Offset(rect, s.origin);
  const bool clicked = GuiClick::Handle(g, p, key, screen, s.clip);
  GuiDrawCommand c = Command(GuiDrawCommand::Kind::Button, screen, s.clip, content.text, p.color * p.contentColor, s.windowId);
  c.activated = clicked;
  g.Record(p, std::move(c));
  return clicked;
}

bool Gui::Toggle(Rect rect, bool value, const GuiContent& content) {
  GuiSystem& g = GuiSystem::Get();
  GuiSystem::Pass& p = GuiSystem::Current();
  const GuiSystem::Space& s = p.spaces.back();
  const std::uint64_t key = g.NextControlKey(p);
  const Rect screen = Offset(rect, s.origin);
  const bool clicked = GuiClick::Handle(g, p, key, screen, s.clip);
  const bool result = clicked ? !value : value;
  GuiDrawCommand c = Command(GuiDrawCommand::Kind::Toggle, screen, s.clip, content.text, p.color * p.contentColor, s.windowId);
  c.on = result;
  c.activated = clicked;
  g.Record(p, std::move(c));
  return result;
}

Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& func, std::string_view title) {
  GuiSystem& g = GuiSystem::Get();
  GuiSystem::Pass& p = GuiSystem::Current();
  const Rect screen = p.spaces.front().clip;
  GuiDrawCommand c = Command(GuiDrawCommand::Kind::Window, rect, screen, std::string(title), p.color * p.contentColor, id);
  g.Record(p, std::move(c));

  GuiLayoutTree& layout = g.LayoutOf(p.serial, id);
  const bool layoutPass = p.event->type == GuiEventType::Layout;
  if (layoutPass) {
    layout.BeginRoot(Rect(GuiSkin::kWindowPaddingX, GuiSkin::kWindowPaddingTop,
                          std::max(0.0f, rect.width - 2 * GuiSkin::kWindowPaddingX),
                          std::max(0.0f, rect.height - GuiSkin::kWindowPaddingTop - GuiSkin::kWindowPaddingBottom)));
  } else {
    layout.Rewind();
  }
  Rect moved = rect;
  GuiSystem::Space s;
  s.origin = {rect.x, rect.y};
  s.clip = Intersect(rect, screen);
  s.windowId = id;
  s.inWindow = true;
  s.layout = &layout;
  s.windowRect = &moved;
  const std::size_t depth = p.spaces.size();
  p.spaces.push_back(s);
  // The function may leave scroll views open; the window closes them.
  struct Close {
    GuiSystem::Pass& pass;
    std::size_t depth;
    ~Close() { pass.spaces.resize(depth); }
  } close{p, depth};
  if (func) func(id);
  if (layoutPass) layout.Arrange();
  return moved;
}

void Gui::DragWindow(Rect area) {
  GuiSystem& g = GuiSystem::Get();
  GuiSystem::Pass& p = GuiSystem::Current();
  const GuiSystem::Space& s = p.spaces.back();
  if (!s.inWindow || s.windowRect == nullptr) throw std::logic_error("DragWindow can only be called inside a window function");
  const std::uint64_t key = g.NextControlKey(p);
  // Window coordinates, whatever scroll view is open.
  const Rect screen = Intersect(Offset(area, {s.windowRect->x, s.windowRect->y}), p.spaces.front().clip);
  GuiEvent& e = *p.event;
  switch (e.type) {
    case GuiEventType::MouseDown:
      if (screen.Contains(e.mousePosition)) {
        g.hot_ = key;
        Use(e);
      }
      break;
    case GuiEventType::MouseDrag:
      if (g.hot_ == key) {
        s.windowRect->x += e.delta.x;
        s.windowRect->y += e.delta.y;
        Use(e);
      }
      break;
    case GuiEventType::MouseUp:
      if (g.hot_ == key) {
        g.hot_ = 0;
        Use(e);
      }
      break;
    default:
      break;
  }
}

void GuiLayout::Label(const GuiContent& content, const GuiStyle& style, const std::vector<GuiLayoutOption>& options) {
  GuiSystem::Pass& p = GuiSystem::Current();
  GuiLayoutTree& layout = *p.spaces.back().layout;
  if (p.event->type == GuiEventType::Layout) {
    const Options o = Read(options);
    layout.AddControl(GuiSkin::LabelSize(content.text, GuiSkin::FontSize(style.fontSize)), o.expandWidth, o.expandHeight);
    return;
  }
  Gui::Label(layout.NextControl(), content, style);
}

bool GuiLayout::Button(const GuiContent& content, const std::vector<GuiLayoutOption>& options) {
  GuiSystem::Pass& p = GuiSystem::Current();
  GuiLayoutTree& layout = *p.spaces.back().layout;
  if (p.event->type == GuiEventType::Layout) {
    const Options o = Read(options);
    layout.AddControl(GuiSkin::ButtonSize(content.text, GuiSkin::kDefaultFontSize), o.expandWidth, o.expandHeight);
    // Keeps the control numbering of the other passes.
    GuiSystem::Get().NextControlKey(p);
    return false;
  }
  return Gui::Button(layout.NextControl(), content);
}

bool GuiLayout::Toggle(bool value, const GuiContent& content, const std::vector<GuiLayoutOption>& options) {
  GuiSystem::Pass& p = GuiSystem::Current();
  GuiLayoutTree& layout = *p.spaces.back().layout;
  if (p.event->type == GuiEventType::Layout) {
    const Options o = Read(options);
    layout.AddControl(GuiSkin::ToggleSize(content.text, GuiSkin::kDefaultFontSize), o.expandWidth, o.expandHeight);
    GuiSystem::Get().NextControlKey(p);
    return value;
  }
  return Gui::Toggle(layout.NextControl(), value, content);
}

void GuiLayout::BeginHorizontal() {
  GuiSystem::Pass& p = GuiSystem::Current();
  GuiLayoutTree& layout = *p.spaces.back().layout;
  if (p.event->type == GuiEventType::Layout) {
    layout.BeginGroup(true);
  } else {
    layout.EnterGroup();
  }
}

void GuiLayout::EndHorizontal() {
  GuiSystem::Pass& p = GuiSystem::Current();
  GuiLayoutTree& layout = *p.spaces.back().layout;
  if (p.event->type == GuiEventType::Layout) {
    layout.EndGroup();
  } else {
    layout.LeaveGroup();
  }
}

Vector2 GuiLayout::BeginScrollView(Vector2 scrollPosition) {
  GuiSystem& g = GuiSystem::Get();
  GuiSystem::Pass& p = GuiSystem::Current();
  GuiSystem::Space s = p.spaces.back();
  GuiLayoutTree& layout = *s.layout;
  g.NextControlKey(p);  // a control of its own, as in every pass, so the ids after it stay put
  s.scroll = true;
  if (p.event->type == GuiEventType::Layout) {
    layout.BeginScroll();
    p.spaces.push_back(s);
    return scrollPosition;
  }
  const GuiLayoutTree::ScrollSlot slot = layout.EnterScroll();
  const Rect view = Offset(slot.view, s.origin);
  const Vector2 max(std::max(0.0f, slot.content.x - slot.view.width), std::max(0.0f, slot.content.y - slot.view.height));
  const auto clamp = [&max](Vector2 v) { return Vector2(std::clamp(v.x, 0.0f, max.x), std::clamp(v.y, 0.0f, max.y)); };
  Vector2 pos = clamp(scrollPosition);
  GuiEvent& e = *p.event;
  if (e.type == GuiEventType::ScrollWheel && Over(view, s.clip, e.mousePosition)) {
    pos = clamp(pos + e.delta);
    Use(e);
  }
  GuiDrawCommand c;
  c.kind = GuiDrawCommand::Kind::ScrollView;
  c.rect = view;
  c.clip = s.clip;
  c.windowId = s.windowId;
  g.Record(p, c);
  if (slot.content.y > slot.view.height && slot.content.y > 0) {
    GuiDrawCommand bar = c;
    bar.kind = GuiDrawCommand::Kind::ScrollBar;
    bar.rect = Rect(view.xMax() - GuiSkin::kScrollBarWidth, view.y + view.height * (pos.y / slot.content.y),
                    GuiSkin::kScrollBarWidth, view.height * (slot.view.height / slot.content.y));
    g.Record(p, std::move(bar));
  }
  s.origin = Vector2(view.x, view.y) - pos;
  s.clip = Intersect(view, s.clip);
  p.spaces.push_back(s);
  return pos;
}

void GuiLayout::EndScrollView() {
  GuiSystem::Pass& p = GuiSystem::Current();
  if (!p.spaces.back().scroll) throw std::logic_error("EndScrollView without an open scroll view");
  GuiLayoutTree& layout = *p.spaces.back().layout;
  if (p.event->type == GuiEventType::Layout) {
    layout.EndGroup();
  } else {
    layout.LeaveGroup();
  }
  p.spaces.pop_back();
}

}  // namespace qz::engine::gui
