// A paged banner scene for tests: a 400 x 200 scroll view at the screen's centre (screen x 760 to
// 1160, y 440 to 640) whose content lays 400 x 200 pages out in a row and grows with them, a
// page template, a marker template (a toggle, off) and a marker group below the view.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui/page_view.h"

namespace qz::ui::testing {

struct BannerScene {
  qz::engine::Handle<qz::engine::Canvas> canvas;
  qz::engine::Handle<qz::engine::ScrollRect> scroll;
  qz::engine::Handle<PageView> banner;
  qz::engine::Handle<qz::engine::ToggleGroup> markers;
  qz::engine::RectTransform* content = nullptr;

  // `markerGroupSet`: the marker template's toggle names the marker group itself.
  static BannerScene Build(bool markerGroupSet = true) {
    using namespace qz::engine;
    Engine& e = Engine::Get();
    e.CreateObject("EventSystem")->AddComponent<EventSystem>();
    BannerScene s;
    ObjectHandle canvasGo = e.CreateObject("Canvas");
    s.canvas = canvasGo->AddComponent<Canvas>();
    ObjectHandle bannerGo = Child("Banner", canvasGo, {400, 200});
    ObjectHandle viewport = Child("Viewport", bannerGo, {0, 0});
    auto& vr = RectTransform::Ensure(*viewport);
    vr.SetAnchorMin({0, 0});
    vr.SetAnchorMax({1, 1});
    ObjectHandle content = Child("Content", viewport, {0, 200});
    s.content = &RectTransform::Ensure(*content);
    s.content->SetAnchorMin({0, 1});
    s.content->SetAnchorMax({0, 1});
    s.content->SetPivot({0, 1});
    s.content->SetAnchoredPosition({0, 0});
    auto row = content->AddComponent<HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    content->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);

    ObjectHandle page = Child("PageTemp", bannerGo, {400, 200});
    page->AddComponent<Image>();
    page->SetActive(false);
    ObjectHandle markersRoot = Child("MarkersRoot", bannerGo, {200, 20});
    RectTransform::Ensure(*markersRoot).SetAnchoredPosition({0, -150});
    s.markers = markersRoot->AddComponent<ToggleGroup>();
    ObjectHandle marker = Child("PageMarkerTemp", bannerGo, {20, 20});
    RectTransform::Ensure(*marker).SetAnchoredPosition({0, -150});
    marker->AddComponent<Image>();
    auto toggle = marker->AddComponent<Toggle>();
    toggle->SetIsOn(false);
    if (markerGroupSet) toggle->SetGroup(s.markers.Get());
    marker->SetActive(false);

    s.scroll = bannerGo->AddComponent<ScrollRect>();
    s.scroll->SetContent(Handle<RectTransform>::From(s.content));
    s.scroll->SetViewport(Handle<RectTransform>::From(&vr));
    s.scroll->vertical = false;
    s.banner = bannerGo->AddComponent<PageView>();
    return s;
  }

  // "1" for each shown marker that is on, "0" for each that is off.
  std::string Markers() const {
    std::string out;
    if (!banner->mShowPageMarkers) return out;
    for (const auto& t : *banner->mShowPageMarkers) out += t && t->isOn() ? '1' : '0';
    return out;
  }

 private:
  static qz::engine::ObjectHandle Child(const char* name, const qz::engine::ObjectHandle& parent,
                                        qz::engine::Vector2 size) {
    qz::engine::ObjectHandle o = qz::engine::Engine::Get().CreateObject(name);
    auto& r = qz::engine::RectTransform::Ensure(*o);
    o->SetParent(parent, false);
    r.SetSizeDelta(size);
    return o;
  }
};

}  // namespace qz::ui::testing
