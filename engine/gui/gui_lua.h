// Script names of the immediate-mode GUI, as the engine's binding layer offers them: `GUI`
// (`Label`, `Button`, `Toggle`, `Window`, `DragWindow`, `color`, `contentColor`,
// `backgroundColor`), `GUILayout` (`Label`, `Button`, `Toggle`, `BeginHorizontal`,
// `EndHorizontal`, `BeginScrollView`, `EndScrollView`, `ExpandWidth`, `ExpandHeight`),
// `GUILayoutOption`, `GUIContent(text [, tooltip])` (`text`, `tooltip`), `GUIStyle()`
// (`fontSize`), `Event` (`Event.current`: nil outside a pass; `type`, `mousePosition`, `delta`)
// and `EventType`; each also under CS. Scripts have no OnGUI of their own: the calls work inside a
// pass that a C++ handler runs (a call outside raises "GUI calls are only valid inside a GUI pass").
// Text parameters take a string or a GUIContent; layout calls take up to two options.
//
// Add with qz::lua::Bindings::Add(&RegisterGuiLua) after RegisterEngineLua.
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine::gui {

void RegisterGuiLua(qz::lua::Registry& r);

}  // namespace qz::engine::gui
