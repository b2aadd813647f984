// Scene classes of the layout pieces.
#include "engine/component_registry.h"
#include "engine/field_codec.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_lua.h"
#include "engine/ui/vertical_layout_group.h"

namespace qz::engine {

namespace {

// Registers a property from a getter and a setter. Callers name T and V outright because
// &T::spacing on a derived class has the base class's member pointer type: deduction would clash
// with the builder's T, while an explicit T lets the pointer convert. The lambdas hold the
// pointers by value, so they stay valid after Prop returns.
template <class T, class V>
void Prop(ComponentRegistry::Builder<T>& b, const char* name, V (T::*get)() const, void (T::*set)(V)) {
  b.template Property<V>(name, [get](const T& t) { return (t.*get)(); }, [set](T& t, V v) { (t.*set)(std::move(v)); });
}

// The padding is reached through a pointer, so it does not fit Prop: reading copies the RectOffset
// out, and writing makes a new one, so groups do not come to share a padding set this way.
template <class T>
void GroupFields(ComponentRegistry::Builder<T>& b) {
  b.template Property<RectOffset>(
      "padding", [](const T& g) { return *g.padding(); },
      [](T& g, RectOffset p) { g.SetPadding(std::make_shared<RectOffset>(p)); });
  Prop<T, TextAnchor>(b, "childAlignment", &T::childAlignment, &T::SetChildAlignment);
}

// For rows and columns; the grid calls GroupFields directly because its spacing is a Vector2, not
// a float.
template <class T>
void RowFields(ComponentRegistry::Builder<T>& b) {
  GroupFields(b);
  Prop<T, float>(b, "spacing", &T::spacing, &T::SetSpacing);
  Prop<T, bool>(b, "childForceExpandWidth", &T::childForceExpandWidth, &T::SetChildForceExpandWidth);
  Prop<T, bool>(b, "childForceExpandHeight", &T::childForceExpandHeight, &T::SetChildForceExpandHeight);
  Prop<T, bool>(b, "childControlWidth", &T::childControlWidth, &T::SetChildControlWidth);
  Prop<T, bool>(b, "childControlHeight", &T::childControlHeight, &T::SetChildControlHeight);
}

}  // namespace

// Value types come first, then the components whose properties use them. The strings are the
// registered names, so renaming a C++ member does not change them.
void RegisterLayoutClasses() {
  Records::Register<RectOffset>()
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  using G = GridLayoutGroup;
  Enums::Register<G::Corner>({{"UpperLeft", G::Corner::UpperLeft},
                              {"UpperRight", G::Corner::UpperRight},
                              {"LowerLeft", G::Corner::LowerLeft},
                              {"LowerRight", G::Corner::LowerRight}});
  Enums::Register<G::Axis>({{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}});
  Enums::Register<G::Constraint>({{"Flexible", G::Constraint::Flexible},
                                  {"FixedColumnCount", G::Constraint::FixedColumnCount},
                                  {"FixedRowCount", G::Constraint::FixedRowCount}});
  using F = ContentSizeFitter;
  Enums::Register<F::FitMode>({{"Unconstrained", F::FitMode::Unconstrained},
                               {"MinSize", F::FitMode::MinSize},
                               {"PreferredSize", F::FitMode::PreferredSize}});

  // These base classes are registered for lookup only and get no properties here; the concrete
  // classes below each register the shared ones through GroupFields and RowFields.
  ComponentRegistry::RegisterLookupOnly<LayoutGroup>("LayoutGroup");
  ComponentRegistry::RegisterLookupOnly<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup");
  {
    auto b = ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RowFields(b);
  }
  {
    auto b = ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    RowFields(b);
  }
  {
    auto b = ComponentRegistry::Register<G>("GridLayoutGroup");
    GroupFields(b);
    Prop<G, G::Corner>(b, "startCorner", &G::startCorner, &G::SetStartCorner);
    Prop<G, G::Axis>(b, "startAxis", &G::startAxis, &G::SetStartAxis);
    Prop<G, Vector2>(b, "cellSize", &G::cellSize, &G::SetCellSize);
    Prop<G, Vector2>(b, "spacing", &G::spacing, &G::SetSpacing);
    Prop<G, G::Constraint>(b, "constraint", &G::constraint, &G::SetConstraint);
    Prop<G, int>(b, "constraintCount", &G::constraintCount, &G::SetConstraintCount);
  }
  {
    // Takes no GroupFields: it registers just a fit mode for each axis.
    auto b = ComponentRegistry::Register<F>("ContentSizeFitter");
    Prop<F, F::FitMode>(b, "horizontalFit", &F::horizontalFit, &F::SetHorizontalFit);
    Prop<F, F::FitMode>(b, "verticalFit", &F::verticalFit, &F::SetVerticalFit);
  }
}

}  // namespace qz::engine
