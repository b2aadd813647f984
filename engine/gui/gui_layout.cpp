#include "engine/gui/gui_layout.h"

#include <algorithm>

#include "engine/gui/gui_skin.h"

namespace qz::engine::gui {

void GuiLayoutTree::BeginRoot(Rect area) {
  area_ = area;
  groups_.clear();
  groups_.emplace_back();
  stack_.assign(1, 0);
}

void GuiLayoutTree::AddControl(Vector2 size, bool expandWidth, bool expandHeight) {
  if (stack_.empty()) return;
  Entry e;
  e.size = size;
  e.expandWidth = expandWidth;
  e.expandHeight = expandHeight;
  groups_[static_cast<std::size_t>(stack_.back())].entries.push_back(e);
}

void GuiLayoutTree::BeginGroup(bool horizontal) {
  if (stack_.empty()) return;
  const int child = static_cast<int>(groups_.size());
  Group g;
  g.horizontal = horizontal;
  groups_.push_back(std::move(g));
  Entry e;
  e.group = child;
  // A horizontal group spans its parent's width; a vertical one its own content.
  e.expandWidth = horizontal;
  groups_[static_cast<std::size_t>(stack_.back())].entries.push_back(e);
  stack_.push_back(child);
}

void GuiLayoutTree::BeginScroll() {
  if (stack_.empty()) return;
  const int child = static_cast<int>(groups_.size());
  Group g;
  g.scroll = true;
  groups_.push_back(std::move(g));
  Entry e;
  e.group = child;
  e.expandWidth = true;
  e.expandHeight = true;
  groups_[static_cast<std::size_t>(stack_.back())].entries.push_back(e);
  stack_.push_back(child);
}

void GuiLayoutTree::EndGroup() {
  if (stack_.size() > 1) stack_.pop_back();
}

Vector2 GuiLayoutTree::Measure(int gi) {
  Vector2 total;
  const std::size_t n = groups_[static_cast<std::size_t>(gi)].entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = groups_[static_cast<std::size_t>(gi)].entries[i];
    if (e.group >= 0) {
      const Vector2 inner = Measure(e.group);
      // A scroll view needs no room of its own: it shows what fits.
      e.size = groups_[static_cast<std::size_t>(e.group)].scroll ? Vector2{} : inner;
    }
    const Group& g = groups_[static_cast<std::size_t>(gi)];
    const float gap = i == 0 ? 0.0f : GuiSkin::kSpacing;
    if (g.horizontal) {
      total.x += gap + e.size.x;
      total.y = std::max(total.y, e.size.y);
    } else {
      total.x = std::max(total.x, e.size.x);
      total.y += gap + e.size.y;
    }
  }
  groups_[static_cast<std::size_t>(gi)].measured = total;
  return total;
}

void GuiLayoutTree::Place(int gi, Rect area) {
  Group& g = groups_[static_cast<std::size_t>(gi)];
  const bool horizontal = g.horizontal;
  const float along = horizontal ? area.width : area.height;
  const float used = horizontal ? g.measured.x : g.measured.y;
  int expanding = 0;
  for (const Entry& e : g.entries) expanding += (horizontal ? e.expandWidth : e.expandHeight) ? 1 : 0;
  const float share = expanding > 0 && along > used ? (along - used) / static_cast<float>(expanding) : 0.0f;

  float cursor = horizontal ? area.x : area.y;
  for (Entry& e : g.entries) {
    Rect r;
    if (horizontal) {
      r.x = cursor;
      r.y = area.y;
      r.width = e.size.x + (e.expandWidth ? share : 0.0f);
      r.height = e.expandHeight ? area.height : e.size.y;
      cursor += r.width + GuiSkin::kSpacing;
    } else {
      r.x = area.x;
      r.y = cursor;
      r.width = e.expandWidth ? area.width : e.size.x;
      r.height = e.size.y + (e.expandHeight ? share : 0.0f);
      cursor += r.height + GuiSkin::kSpacing;
    }
    e.rect = r;
  }
  // Children after the loop: placing them may grow groups_ no more, but keep the references plain.
  const std::size_t n = g.entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry e = groups_[static_cast<std::size_t>(gi)].entries[i];
    if (e.group < 0) continue;
    const Group& child = groups_[static_cast<std::size_t>(e.group)];
    if (child.scroll) {
      // Content coordinates: the view's top-left is (0, 0) before scrolling.
      Place(e.group, Rect(0, 0, e.rect.width, std::max(child.measured.y, e.rect.height)));
    } else {
      Place(e.group, e.rect);
    }
  }
}

void GuiLayoutTree::Arrange() {
  if (groups_.empty()) return;
  Measure(0);
  Place(0, area_);
  Rewind();
}

void GuiLayoutTree::Rewind() {
  for (Group& g : groups_) g.next = 0;
  stack_.assign(groups_.empty() ? 0 : 1, 0);
}

GuiLayoutTree::Entry* GuiLayoutTree::TakeEntry() {
  if (stack_.empty() || stack_.back() < 0) return nullptr;
  Group& g = groups_[static_cast<std::size_t>(stack_.back())];
  if (g.next >= g.entries.size()) return nullptr;
  return &g.entries[g.next++];
}

Rect GuiLayoutTree::NextControl() {
  const Entry* e = TakeEntry();
  return e != nullptr && e->group < 0 ? e->rect : Rect();
}

void GuiLayoutTree::EnterGroup() {
  const Entry* e = TakeEntry();
  stack_.push_back(e != nullptr && e->group >= 0 ? e->group : -1);
}

GuiLayoutTree::ScrollSlot GuiLayoutTree::EnterScroll() {
  const Entry* e = TakeEntry();
  if (e == nullptr || e->group < 0 || !groups_[static_cast<std::size_t>(e->group)].scroll) {
    stack_.push_back(-1);
    return {};
  }
  stack_.push_back(e->group);
  const Group& content = groups_[static_cast<std::size_t>(e->group)];
  return {e->rect, {content.measured.x, std::max(content.measured.y, 0.0f)}};
}

void GuiLayoutTree::LeaveGroup() {
  if (stack_.size() > 1) stack_.pop_back();
}

}  // namespace qz::engine::gui
