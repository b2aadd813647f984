/*
 * Tells the engine's registries which names scene files use for the UI components and their enums,
 * and which members a scene may set. RegisterUiComponents is the way in; it registers most classes
 * itself and hands the tweens and the countdown text to RegisterTweenComponentClasses. The names
 * are strings separate from the C++ identifiers, so renaming a member in C++ leaves scenes
 * readable, while changing a string here breaks the scenes that use it.
 */
#include "ui/ui_components.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/component_registry.h"
#include "engine/tween/tween_names.h"
#include "ui/_camera_shake.h"
#include "ui/base_image.h"
#include "ui/bg_anim.h"
#include "ui/circle_image.h"
#include "ui/circle_text.h"
#include "ui/gradient.h"
#include "ui/letter_spacing.h"
#include "ui/qz_flip_card.h"
#include "ui/rotate.h"
#include "ui/safe_area_fitter.h"
#include "ui/screen_adapter.h"
#include "ui/stretch_screen_adapter.h"
#include "ui/reuse_content_size.h"
#include "ui/reuse_table_view.h"
#include "ui/page_view.h"
#include "ui/text_spacing.h"
#include "ui/tptest.h"
#include "ui/tween_position.h"
#include "ui/tween_position_add.h"
#include "ui/tween_rotation.h"
#include "ui/tween_scale.h"
#include "ui/ui_circle.h"
#include "ui/ui_depth.h"
#include "ui/visible_listener.h"
#include "ui/ui_time_text.h"

namespace {

// Enums come before the components whose fields have those types, and UITweener before the four
// classes that inherit from it; keep this order when adding a tween.
void RegisterTweenComponentClasses() {
  using qz::engine::ComponentRegistry;
  using qz::engine::Enums;
  // The names and values match those bound for scripts in RegisterTweenComponentsLua, so a scene
  // and a script use the same words. A new value has to be added in both places, and the same goes
  // for AddType below.
  Enums::Register<TweenPlayType>(
      {{"None", TweenPlayType::None}, {"OnEnablePlay", TweenPlayType::OnEnablePlay}, {"onClickPlay", TweenPlayType::onClickPlay}});
  Enums::Register<TweenPositionAdd::AddType>(
      {{"x", TweenPositionAdd::AddType::x}, {"y", TweenPositionAdd::AddType::y}, {"z", TweenPositionAdd::AddType::z}});
  // Scene files name eases and loop types as scripts do (DG.Tweening.Ease).
  DG::Tweening::RegisterTweenClasses();
  // tween and Finished, which scripts can reach, are not listed: they hold a running tween and a
  // callback, which come into being at run time.
  ComponentRegistry::Register<UITweener>("UITweener")
      .Field("easeType", &UITweener::easeType)
      .Field("Isloop", &UITweener::Isloop)
      .Field("loops", &UITweener::loops)
      .Field("loopType", &UITweener::loopType)
      .Field("Delay", &UITweener::Delay)
      .Field("DuraTime", &UITweener::DuraTime)
      .Field("playType", &UITweener::playType);
  // Inherit brings in the seven fields of UITweener, so only what the class adds is listed.
  ComponentRegistry::Register<TweenPosition>("TweenPosition")
      .Inherit<UITweener>()
      .Field("Rtran", &TweenPosition::Rtran)
      .Field("Form", &TweenPosition::Form)
      .Field("To", &TweenPosition::To);
  // localPosition is left out because Awake overwrites it with the transform's position, so a
  // value from a scene would be lost.
  ComponentRegistry::Register<TweenPositionAdd>("TweenPositionAdd")
      .Inherit<UITweener>()
      .Field("addDic", &TweenPositionAdd::addDic)
      .Field("AddDelta", &TweenPositionAdd::AddDelta);
  ComponentRegistry::Register<TweenRotation>("TweenRotation")
      .Inherit<UITweener>()
      .Field("Form", &TweenRotation::Form)
      .Field("To", &TweenRotation::To);
  ComponentRegistry::Register<TweenScale>("TweenScale")
      .Inherit<UITweener>()
      .Field("Form", &TweenScale::Form)
      .Field("To", &TweenScale::To);
  // A scene sets the label, the format, the time and the clock mode. The callback is missing here
  // because it is handed to StartTime by the caller.
  ComponentRegistry::Register<UITimeText>("UITimeText")
      .Field("lblTime", &UITimeText::lblTime)
      .Field("m_strFormat", &UITimeText::m_strFormat)
      .Field("m_Time", &UITimeText::m_Time)
      .Field("systemTime", &UITimeText::systemTime);
}

}  // namespace

// Has to run before a scene that names these types is loaded. The tests call it after
// Engine::Reset and RegisterEngineClasses.
void RegisterUiComponents() {
  using qz::engine::ComponentRegistry;
  using qz::engine::Sprite;
  ComponentRegistry::Register<TextSpacing>("TextSpacing").Field("_textSpacing", &TextSpacing::_textSpacing);
  ComponentRegistry::Register<LetterSpacing>("LetterSpacing").Field("Spacing", &LetterSpacing::Spacing);
  // The prefix is part of the registered name, so a scene has to write LuaUsage.Gradient in full;
  // LuaUsage.UICircle and Tools.QZFlipCard work the same way.
  ComponentRegistry::Register<LuaUsage::Gradient>("LuaUsage.Gradient")
      .Field("topColor", &LuaUsage::Gradient::topColor)
      .Field("bottomColor", &LuaUsage::Gradient::bottomColor);
  ComponentRegistry::Register<CircleText>("CircleText")
      .Field("radius", &CircleText::radius)
      .Field("spaceCoff", &CircleText::spaceCoff);
  // The sprites are properties rather than fields, so that a value from a scene goes through
  // SetSprite and SetOverrideSprite instead of being written straight into the members. The
  // getters read the members directly.
  ComponentRegistry::Register<BaseImage>("BaseImage")
      .Property<std::shared_ptr<Sprite>>(
          "m_Sprite", [](const BaseImage& i) { return i.m_Sprite; },
          [](BaseImage& i, std::shared_ptr<Sprite> s) { i.SetSprite(std::move(s)); })
      .Property<std::shared_ptr<Sprite>>(
          "m_OverrideSprite", [](const BaseImage& i) { return i.m_OverrideSprite; },
          [](BaseImage& i, std::shared_ptr<Sprite> s) { i.SetOverrideSprite(std::move(s)); });
  // Inherit adds the two sprite properties with their setters. The key segements has to be spelled
  // in scenes as it is here.
  ComponentRegistry::Register<CircleImage>("CircleImage")
      .Inherit<BaseImage>()
      .Field("fillPercent", &CircleImage::fillPercent)
      .Field("fill", &CircleImage::fill)
      .Field("thickness", &CircleImage::thickness)
      .Field("segements", &CircleImage::segements);
  // _segments is written as a plain field, so a value set this way does not pass through
  // SetSegments and its check for a change.
  ComponentRegistry::Register<LuaUsage::UICircle>("LuaUsage.UICircle")
      .Field("thickness", &LuaUsage::UICircle::thickness)
      .Field("_segments", &LuaUsage::UICircle::_segments);
  ComponentRegistry::Register<Tools::QZFlipCard>("Tools.QZFlipCard")
      .Field("cameraName", &Tools::QZFlipCard::cameraName)
      .Field("x_count", &Tools::QZFlipCard::x_count)
      .Field("z_count", &Tools::QZFlipCard::z_count)
      .Field("is_createMesh", &Tools::QZFlipCard::is_createMesh)
      .Field("R", &Tools::QZFlipCard::R)
      .Field("speed", &Tools::QZFlipCard::speed)
      .Field("TcardType", &Tools::QZFlipCard::TcardType)
      .Field("TcardPoint_up", &Tools::QZFlipCard::TcardPoint_up)
      .Field("TcardPoint_down", &Tools::QZFlipCard::TcardPoint_down)
      .Field("is_screne", &Tools::QZFlipCard::is_screne);
  // Registered without fields, as is StretchScreenAdapter: a scene can attach it but has nothing
  // to set on it.
  ComponentRegistry::Register<ScreenAdapter>("ScreenAdapter");
  ComponentRegistry::Register<StretchScreenAdapter>("StretchScreenAdapter");
  ComponentRegistry::Register<UIDepth>("UIDepth").Field("order", &UIDepth::order).Field("isUI", &UIDepth::isUI);
  ComponentRegistry::Register<BgAnim>("BgAnim")
      .Field("wave", &BgAnim::wave)
      .Field("startPay", &BgAnim::startPay)
      .Field("t", &BgAnim::t);
  ComponentRegistry::Register<Rotate>("Rotate").Field("angle", &Rotate::angle);
  ComponentRegistry::Register<VisibleListener>("VisibleListener");
  ComponentRegistry::Register<SafeAreaFitter>("SafeAreaFitter").Field("Offset", &SafeAreaFitter::Offset);
  // The engine's CameraShake is registered ahead of _CameraShake, which names it as its base. They
  // remain two types with separate names in scenes.
  ComponentRegistry::Register<qz::engine::CameraShake>("CameraShake");
  ComponentRegistry::Register<_CameraShake>("_CameraShake").Inherit<qz::engine::CameraShake>();
  // The waits and the tick speed are compile-time constants, so there are no fields to offer.
  ComponentRegistry::Register<TPTest>("TPTest");
  RegisterTweenComponentClasses();
  ComponentRegistry::Register<ReuseTableView>("ReuseTableView")
      .Field("padding", &ReuseTableView::padding)
      .Field("spacing", &ReuseTableView::spacing);
  ComponentRegistry::Register<ReuseContentSize>("ReuseContentSize")
      .Field("axis", &ReuseContentSize::axis)
      .Field("size", &ReuseContentSize::size);
  // The keys repeat the member names letter for letter, smooting included, and a scene has to use
  // the same spelling.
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
