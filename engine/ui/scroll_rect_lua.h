// Script-facing class of the scroll view (engine/README.md, "Interface model").
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine {

// ScrollRect (+ ScrollRect.MovementType, ScrollRect.ScrollRectEvent).
void RegisterScrollRectLua(qz::lua::Registry& r);

}  // namespace qz::engine
