// Scripts lay out their interface: layout groups, the content-size fitter, RectOffset padding,
// LayoutRebuilder.ForceRebuildLayoutImmediate(rect) and LayoutUtility's size queries.
#include "engine/ui/layout_lua.h"

#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <memory>
#include <optional>

#include "binding/registry.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/vertical_layout_group.h"

namespace qz::engine {

namespace {

// Offsets are handed to scripts as shared objects. A script that reads group.padding and writes
// its left field therefore changes the very offset the group lays out with. These setters assign
// the field and do nothing else, so the new number shows when the group is next laid out.
void RegisterRectOffsetLua(qz::lua::Registry& r) {
  using O = RectOffset;
  // The two sums are registered with a getter only; a script changes them through the four sides.
  r.Class<O>("RectOffset")
      .Constructor(qz::lua::overloads([] { return std::make_shared<O>(); },
                                      [](int left, int right, int top, int bottom) {
                                        // The order is left, right, top, bottom: RectOffset(4, 6,
                                        // 10, 20) has a horizontal sum of 10 and a vertical sum of
                                        // 30.
                                        return std::make_shared<O>(O{left, right, top, bottom});
                                      }))
      .Property("left", [](const O& o) { return o.left; }, [](O& o, int v) { o.left = v; })
      .Property("right", [](const O& o) { return o.right; }, [](O& o, int v) { o.right = v; })
      .Property("top", [](const O& o) { return o.top; }, [](O& o, int v) { o.top = v; })
      .Property("bottom", [](const O& o) { return o.bottom; }, [](O& o, int v) { o.bottom = v; })
      .Property("horizontal", &O::horizontal)
      .Property("vertical", &O::vertical);
}

// Registers the group classes from the base down, so each base is known before a class names it as
// its second template argument. The enums and the fitter follow.
void RegisterGroupsLua(qz::lua::Registry& r) {
  using L = LayoutGroup;
  // Writes go through the C++ setters, so their checks hold for scripts too: nil padding becomes
  // an empty offset, and a childAlignment of 9 raises an error. The sizes are read-only, as they
  // are results of the last input step. The step methods are called on the base reference and
  // dispatch virtually, so a concrete group runs its own version.
  r.Class<L, Component>("LayoutGroup")
      .Property("padding", [](const L& g) { return g.padding(); },
                [](L& g, std::shared_ptr<RectOffset> p) { g.SetPadding(std::move(p)); })
      .Property("childAlignment", &L::childAlignment, &L::SetChildAlignment)
      .Property("minWidth", &L::minWidth)
      .Property("preferredWidth", &L::preferredWidth)
      .Property("flexibleWidth", &L::flexibleWidth)
      .Property("minHeight", &L::minHeight)
      .Property("preferredHeight", &L::preferredHeight)
      .Property("flexibleHeight", &L::flexibleHeight)
      .Property("layoutPriority", &L::layoutPriority)
      .Method("CalculateLayoutInputHorizontal", [](L& g) { g.CalculateLayoutInputHorizontal(); })
      .Method("CalculateLayoutInputVertical", [](L& g) { g.CalculateLayoutInputVertical(); })
      .Method("SetLayoutHorizontal", [](L& g) { g.SetLayoutHorizontal(); })
      .Method("SetLayoutVertical", [](L& g) { g.SetLayoutVertical(); });

  using HV = HorizontalOrVerticalLayoutGroup;
  // Holds what rows and columns share, so both concrete classes below get these settings from one
  // place.
  r.Class<HV, L>("HorizontalOrVerticalLayoutGroup")
      .Property("spacing", &HV::spacing, &HV::SetSpacing)
      .Property("childForceExpandWidth", &HV::childForceExpandWidth, &HV::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &HV::childForceExpandHeight, &HV::SetChildForceExpandHeight)
      .Property("childControlWidth", &HV::childControlWidth, &HV::SetChildControlWidth)
      .Property("childControlHeight", &HV::childControlHeight, &HV::SetChildControlHeight);
  // Neither concrete class adds members here; padding, alignment and spacing reach a script
  // through the two bases.
  r.Class<HorizontalLayoutGroup, HV>("HorizontalLayoutGroup");
  r.Class<VerticalLayoutGroup, HV>("VerticalLayoutGroup");

  using G = GridLayoutGroup;
  // The grid derives from LayoutGroup directly, not from the row and column base, so it has to
  // register a spacing of its own.
  r.Class<G, L>("GridLayoutGroup")
      .Property("startCorner", &G::startCorner, &G::SetStartCorner)
      .Property("startAxis", &G::startAxis, &G::SetStartAxis)
      .Property("cellSize", &G::cellSize, &G::SetCellSize)
      .Property("spacing", &G::spacing, &G::SetSpacing)
      .Property("constraint", &G::constraint, &G::SetConstraint)
      .Property("constraintCount", &G::constraintCount, &G::SetConstraintCount);
  // The enums are placed in a namespace that bears the class's name, which lets a script write
  // GridLayoutGroup.Corner.UpperRight.
  r.Namespace("GridLayoutGroup")
      .Enum<G::Corner>("Corner", {{"UpperLeft", G::Corner::UpperLeft},
                                  {"UpperRight", G::Corner::UpperRight},
                                  {"LowerLeft", G::Corner::LowerLeft},
                                  {"LowerRight", G::Corner::LowerRight}});
  r.Namespace("GridLayoutGroup").Enum<G::Axis>("Axis", {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}});
  r.Namespace("GridLayoutGroup")
      .Enum<G::Constraint>("Constraint", {{"Flexible", G::Constraint::Flexible},
                                          {"FixedColumnCount", G::Constraint::FixedColumnCount},
                                          {"FixedRowCount", G::Constraint::FixedRowCount}});

  using F = ContentSizeFitter;
  // The fitter is a Component but not a LayoutGroup, so it has no padding or alignment in scripts.
  r.Class<F, Component>("ContentSizeFitter")
      .Property("horizontalFit", &F::horizontalFit, &F::SetHorizontalFit)
      .Property("verticalFit", &F::verticalFit, &F::SetVerticalFit)
      .Method("SetLayoutHorizontal", [](F& f) { f.SetLayoutHorizontal(); })
      .Method("SetLayoutVertical", [](F& f) { f.SetLayoutVertical(); });
  // Same arrangement as the grid's enums: scripts write ContentSizeFitter.FitMode.PreferredSize.
  r.Namespace("ContentSizeFitter")
      .Enum<F::FitMode>("FitMode", {{"Unconstrained", F::FitMode::Unconstrained},
                                    {"MinSize", F::FitMode::MinSize},
                                    {"PreferredSize", F::FitMode::PreferredSize}});
}

// Exposes the static entry points. Marking only queues work for a later pass, while the forced
// rebuild has finished when the call returns. Both take the rectangle by reference, so a nil
// argument ends in a script error that names the method.
void RegisterRebuilderLua(qz::lua::Registry& r) {
  r.Class<LayoutRebuilder>("LayoutRebuilder")
      .StaticMethod("MarkLayoutForRebuild", [](RectTransform& rect) { LayoutRebuilder::MarkLayoutForRebuild(rect); })
      .StaticMethod("ForceRebuildLayoutImmediate",
                    [](RectTransform& rect) { LayoutRebuilder::ForceRebuildLayoutImmediate(rect); });
  using U = LayoutUtility;
  // Scripts pass the axis as a plain number, so it is checked before the query runs:
  // GetMinSize(rect, 2) raises this error and never reaches LayoutUtility.
  auto axis = [](int a) {
    if (a != 0 && a != 1) throw std::invalid_argument("axis must be 0 (horizontal) or 1 (vertical)");
    return a;
  };
  // The checker is captured by value because the registered callbacks outlive this function's
  // locals.
  r.Class<U>("LayoutUtility")
      .StaticMethod("GetMinSize", [axis](const RectTransform& rect, int a) { return U::GetMinSize(rect, axis(a)); })
      .StaticMethod("GetPreferredSize",
                    [axis](const RectTransform& rect, int a) { return U::GetPreferredSize(rect, axis(a)); })
      .StaticMethod("GetFlexibleSize",
                    [axis](const RectTransform& rect, int a) { return U::GetFlexibleSize(rect, axis(a)); })
      .StaticMethod("GetMinWidth", [](const RectTransform& rect) { return U::GetMinWidth(rect); })
      .StaticMethod("GetPreferredWidth", [](const RectTransform& rect) { return U::GetPreferredWidth(rect); })
      .StaticMethod("GetFlexibleWidth", [](const RectTransform& rect) { return U::GetFlexibleWidth(rect); })
      .StaticMethod("GetMinHeight", [](const RectTransform& rect) { return U::GetMinHeight(rect); })
      .StaticMethod("GetPreferredHeight", [](const RectTransform& rect) { return U::GetPreferredHeight(rect); })
      .StaticMethod("GetFlexibleHeight", [](const RectTransform& rect) { return U::GetFlexibleHeight(rect); });
}

}  // namespace

void RegisterLayoutLua(qz::lua::Registry& r) {
  // The padding property of LayoutGroup hands out a RectOffset, so that class is registered first.
  RegisterRectOffsetLua(r);
  RegisterGroupsLua(r);
  RegisterRebuilderLua(r);
}

}  // namespace qz::engine
