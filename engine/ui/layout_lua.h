// Registration of the layout pieces: scene classes and script-facing classes.
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine {

// Scene classes: HorizontalLayoutGroup, VerticalLayoutGroup (padding {left, right, top, bottom},
// childAlignment, spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth,
// childControlHeight), GridLayoutGroup (padding, childAlignment, startCorner, startAxis, cellSize,
// spacing, constraint, constraintCount), ContentSizeFitter (horizontalFit, verticalFit:
// Unconstrained, MinSize, PreferredSize); LayoutGroup and HorizontalOrVerticalLayoutGroup for
// lookups. Called by RegisterEngineUiClasses.
void RegisterLayoutClasses();

// Scripts: RectOffset, LayoutGroup, HorizontalOrVerticalLayoutGroup, HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup (+ .Corner, .Axis, .Constraint), ContentSizeFitter
// (+ .FitMode), LayoutRebuilder, LayoutUtility. Called by RegisterEngineUiLua.
void RegisterLayoutLua(qz::lua::Registry& r);

}  // namespace qz::engine
