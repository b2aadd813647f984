#include "ui/ui_components.h"

#include <memory>

#include "engine/assets/sprite.h"
#include "engine/component_registry.h"
#include "ui/base_image.h"
#include "ui/circle_image.h"
#include "ui/circle_text.h"
#include "ui/gradient.h"
#include "ui/letter_spacing.h"
#include "ui/reuse_content_size.h"
#include "ui/reuse_table_view.h"
#include "ui/page_view.h"
#include "ui/text_spacing.h"
#include "ui/ui_circle.h"

void RegisterUiComponents() {
  using qz::engine::ComponentRegistry;
  using qz::engine::Sprite;
  ComponentRegistry::Register<TextSpacing>("TextSpacing").Field("_textSpacing", &TextSpacing::_textSpacing);
  ComponentRegistry::Register<LetterSpacing>("LetterSpacing").Field("Spacing", &LetterSpacing::Spacing);
  ComponentRegistry::Register<LuaUsage::Gradient>("LuaUsage.Gradient")
      .Field("topColor", &LuaUsage::Gradient::topColor)
      .Field("bottomColor", &LuaUsage::Gradient::bottomColor);
  ComponentRegistry::Register<CircleText>("CircleText")
      .Field("radius", &CircleText::radius)
      .Field("spaceCoff", &CircleText::spaceCoff);
  ComponentRegistry::Register<BaseImage>("BaseImage")
      .Property<std::shared_ptr<Sprite>>(
          "m_Sprite", [](const BaseImage& i) { return i.m_Sprite; },
          [](BaseImage& i, std::shared_ptr<Sprite> s) { i.SetSprite(std::move(s)); })
      .Property<std::shared_ptr<Sprite>>(
          "m_OverrideSprite", [](const BaseImage& i) { return i.m_OverrideSprite; },
          [](BaseImage& i, std::shared_ptr<Sprite> s) { i.SetOverrideSprite(std::move(s)); });
  ComponentRegistry::Register<CircleImage>("CircleImage")
      .Inherit<BaseImage>()
      .Field("fillPercent", &CircleImage::fillPercent)
      .Field("fill", &CircleImage::fill)
      .Field("thickness", &CircleImage::thickness)
      .Field("segements", &CircleImage::segements);
  ComponentRegistry::Register<LuaUsage::UICircle>("LuaUsage.UICircle")
      .Field("thickness", &LuaUsage::UICircle::thickness)
      .Field("_segments", &LuaUsage::UICircle::_segments);
  ComponentRegistry::Register<ReuseTableView>("ReuseTableView")
      .Field("padding", &ReuseTableView::padding)
      .Field("spacing", &ReuseTableView::spacing);
  ComponentRegistry::Register<ReuseContentSize>("ReuseContentSize")
      .Field("axis", &ReuseContentSize::axis)
      .Field("size", &ReuseContentSize::size);
  ComponentRegistry::Register<PageView>("PageView")
      .Field("Viewport", &PageView::Viewport)
      .Field("PagesContent", &PageView::PagesContent)
      .Field("BannerPageTemp", &PageView::BannerPageTemp)
      .Field("PageMarkerTemp", &PageView::PageMarkerTemp)
      .Field("PagesMarkerGroup", &PageView::PagesMarkerGroup)
      .Field("ToggleList", &PageView::ToggleList)
      .Field("mDefaultCycleTime", &PageView::mDefaultCycleTime)
      .Field("mIsLoop", &PageView::mIsLoop)
      .Field("smooting", &PageView::smooting)
      .Field("sensitivity", &PageView::sensitivity)
      .Field("mCycleTime", &PageView::mCycleTime);
}
