/*
 * Binds the immediate-mode GUI to Lua as thin forwarding lambdas: each script call converts its
 * arguments and goes straight to the static functions of Gui or GuiLayout. No state is kept here,
 * so a script holds its own window rectangles, toggle values and scroll positions and passes them
 * back in on the next call. Text given as a string is wrapped in a GuiContent first, so both text
 * forms end in the same C++ call. Layout options arrive as two optional arguments and are gathered
 * into a vector before the call.
 */
#include "engine/gui/gui_lua.h"

#include "engine/engine_lua.h"  // before other binding headers: value types cross as tables

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_types.h"

namespace qz::engine::gui {
namespace {

using Opt = std::optional<GuiLayoutOption>;

// Keeps the order a, b and skips what is not set, so a gap leaves no placeholder: with only `b`
// given the result has one element, with neither it is empty.
std::vector<GuiLayoutOption> Options(const Opt& a, const Opt& b) {
  std::vector<GuiLayoutOption> out;
  if (a) out.push_back(*a);
  if (b) out.push_back(*b);
  return out;
}

}  // namespace

// Everything is registered in one go on the registry passed in. A function that takes text needs
// one overload for a string and one for a GuiContent; a new optional style doubles that again, as
// the four forms of `GUI.Label` show.
void RegisterGuiLua(qz::lua::Registry& r) {
  using qz::lua::overloads;
  auto ns = r.Namespace("");
  // The names on the left are what scripts see, and they must stay in step with the enumerators by
  // hand: an enumerator added to GuiEventType has no script name until it is listed here.
  ns.Enum<GuiEventType>("EventType", {{"MouseDown", GuiEventType::MouseDown},
                                      {"MouseUp", GuiEventType::MouseUp},
                                      {"MouseDrag", GuiEventType::MouseDrag},
                                      {"ScrollWheel", GuiEventType::ScrollWheel},
                                      {"Repaint", GuiEventType::Repaint},
                                      {"Layout", GuiEventType::Layout},
                                      {"Used", GuiEventType::Used}});
  // Getters only and no constructor: a script can read an event but neither build nor change one
  // through this class.
  ns.Class<GuiEvent>("Event")
      .Property("type", [](const GuiEvent& e) { return e.type; })
      .Property("mousePosition", [](const GuiEvent& e) { return e.mousePosition; })
      .Property("delta", [](const GuiEvent& e) { return e.delta; })
      .StaticProperty("current", []() -> std::optional<GuiEvent> {
        // The pass check comes before currentEvent() is asked for, and gives the script nil
        // outside a pass. Inside a pass the optional holds a copy, so an event the script stores
        // does not follow later changes to the current one.
        if (!Gui::inPass()) return std::nullopt;
        return Gui::currentEvent();
      });
  // Three constructor forms: empty, text only, text with tooltip. Both fields stay writable
  // afterwards, so a script can create one content object and change its text between calls.
  ns.Class<GuiContent>("GUIContent")
      .Constructor(overloads([] { return std::make_shared<GuiContent>(); },
                             [](std::string text) { return std::make_shared<GuiContent>(std::move(text)); },
                             [](std::string text, std::string tip) {
                               return std::make_shared<GuiContent>(std::move(text), std::move(tip));
                             }))
      .Field("text", &GuiContent::text)
      .Field("tooltip", &GuiContent::tooltip);
  ns.Class<GuiStyle>("GUIStyle").Constructor([] { return std::make_shared<GuiStyle>(); }).Field("fontSize", &GuiStyle::fontSize);
  // Registered without constructor or fields: among these bindings a script gets an option only
  // from `GUILayout.ExpandWidth` or `GUILayout.ExpandHeight` and hands it on unchanged.
  ns.Class<GuiLayoutOption>("GUILayoutOption");

  ns.Class<Gui>("GUI")
      .StaticMethod("Label", overloads([](Rect rect, std::string text) { Gui::Label(rect, GuiContent(std::move(text))); },
                                       [](Rect rect, const GuiContent& c) { Gui::Label(rect, c); },
                                       [](Rect rect, std::string text, const GuiStyle& s) { Gui::Label(rect, GuiContent(std::move(text)), s); },
                                       [](Rect rect, const GuiContent& c, const GuiStyle& s) { Gui::Label(rect, c, s); }))
      .StaticMethod("Button", overloads([](Rect rect, std::string text) { return Gui::Button(rect, GuiContent(std::move(text))); },
                                        [](Rect rect, const GuiContent& c) { return Gui::Button(rect, c); }))
      .StaticMethod("Toggle",
                    overloads([](Rect rect, bool v, std::string text) { return Gui::Toggle(rect, v, GuiContent(std::move(text))); },
                              [](Rect rect, bool v, const GuiContent& c) { return Gui::Toggle(rect, v, c); }))
      .StaticMethod("Window",
                    [](int id, Rect rect, qz::lua::LuaFunction func, std::string title) {
                      // The callback refers to `func`, a parameter of this lambda, so it is valid
                      // only until the lambda returns. Gui::Window has to run it within the call;
                      // keeping it for later would leave a dangling reference. The returned
                      // rectangle carries a drag's movement, so the script must store it and pass
                      // it in next time.
                      return Gui::Window(id, rect, [&func](int windowId) { func.Call(windowId); }, title);
                    })
      .StaticMethod("DragWindow", [](Rect area) { Gui::DragWindow(area); })
      .StaticProperty("color", [] { return Gui::color(); }, [](Color c) { Gui::SetColor(c); })
      .StaticProperty("contentColor", [] { return Gui::contentColor(); }, [](Color c) { Gui::SetContentColor(c); })
      .StaticProperty("backgroundColor", [] { return Gui::backgroundColor(); }, [](Color c) { Gui::SetBackgroundColor(c); });

  // The layout is recorded in one pass and its rectangles are handed out in call order in the
  // others, so a script should make the same `GUILayout` calls in each pass of a frame; extra ones
  // get empty rectangles.
  ns.Class<GuiLayout>("GUILayout")
      .StaticMethod("Label",
                    overloads([](std::string text, Opt a, Opt b) { GuiLayout::Label(GuiContent(std::move(text)), {}, Options(a, b)); },
                              [](const GuiContent& c, Opt a, Opt b) { GuiLayout::Label(c, {}, Options(a, b)); },
                              [](std::string text, const GuiStyle& s, Opt a, Opt b) {
                                // The style sits between the content and the options; the
                                // overloads without one pass `{}` in that position.
                                GuiLayout::Label(GuiContent(std::move(text)), s, Options(a, b));
                              },
                              [](const GuiContent& c, const GuiStyle& s, Opt a, Opt b) { GuiLayout::Label(c, s, Options(a, b)); }))
      .StaticMethod("Button", overloads([](std::string text, Opt a, Opt b) { return GuiLayout::Button(GuiContent(std::move(text)), Options(a, b)); },
                                        [](const GuiContent& c, Opt a, Opt b) { return GuiLayout::Button(c, Options(a, b)); }))
      .StaticMethod("Toggle", overloads(
                                  [](bool v, std::string text, Opt a, Opt b) {
                                    return GuiLayout::Toggle(v, GuiContent(std::move(text)), Options(a, b));
                                  },
                                  [](bool v, const GuiContent& c, Opt a, Opt b) { return GuiLayout::Toggle(v, c, Options(a, b)); }))
      .StaticMethod("BeginHorizontal", [] { GuiLayout::BeginHorizontal(); })
      .StaticMethod("EndHorizontal", [] { GuiLayout::EndHorizontal(); })
      .StaticMethod("BeginScrollView", [](Vector2 pos) { return GuiLayout::BeginScrollView(pos); })
      .StaticMethod("EndScrollView", [] { GuiLayout::EndScrollView(); })
      .StaticMethod("ExpandWidth", [](bool v) { return GuiLayout::ExpandWidth(v); })
      .StaticMethod("ExpandHeight", [](bool v) { return GuiLayout::ExpandHeight(v); });
}

}  // namespace qz::engine::gui
