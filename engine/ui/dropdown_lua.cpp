// Scripts fill drop-down controls: dd:AddOptions({...}) with option records, texts or sprites (the
// form is chosen by the first element), dd.value, dd.options, dd.captionText, dd.onValueChanged.
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <lua.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/lua_ref.h"
#include "binding/registry.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system_lua.h"
#include "engine/ui/unity_event_lua.h"

namespace qz::engine {

namespace {

using D = Dropdown;
using Option = D::OptionData;
using OptionRef = D::OptionRef;
using SpriteRef = std::shared_ptr<Sprite>;

// Element i of the list as a T, or an error that names the position and what was expected.
template <class T>
T Element(lua_State* L, int list, lua_Integer i, const char* expected) {
  lua_rawgeti(L, list, i);
  // nil is refused by its own test, whatever Match answers for it, so a hole in the list is
  // reported like a wrong type.
  if (qz::lua::Stack<T>::Match(L, -1) == qz::lua::kNoMatch || lua_isnil(L, -1)) {
    // Popped before the throw so the stack is level on the error path too.
    lua_pop(L, 1);
    throw std::invalid_argument("AddOptions: element " + std::to_string(i) + " is not " + expected +
                                " (the first element chose the form)");
  }
  T v = qz::lua::Stack<T>::Get(L, -1);
  lua_pop(L, 1);
  return v;
}

// Reads the whole list before any option is added, so an error part-way leaves the drop-down as it
// was: {"A", coin} fails at element 2 and A is not added either.
template <class T>
std::vector<T> Elements(lua_State* L, int list, const char* expected) {
  std::vector<T> out;
  // lua_rawlen ignores a __len metamethod, matching the raw reads in Element.
  const auto n = static_cast<lua_Integer>(lua_rawlen(L, list));
  for (lua_Integer i = 1; i <= n; ++i) out.push_back(Element<T>(L, list, i, expected));
  return out;
}

void AddDropdownOptions(Dropdown& d, const qz::lua::LuaTable& list, lua_State* L) {
  qz::lua::detail::StackGuard guard(L);
  list.Push(L);
  const int t = lua_gettop(L);
  // Only the first element decides the form; the others must then fit it.
  lua_rawgeti(L, t, 1);
  const bool empty = lua_isnil(L, -1);
  // lua_type is used because lua_isstring would also accept a number.
  const bool texts = lua_type(L, -1) == LUA_TSTRING;
  const bool records = !empty && !texts && qz::lua::Stack<OptionRef>::Match(L, -1) != qz::lua::kNoMatch;
  lua_pop(L, 1);
  if (empty) {
    // Nothing to append, but the caption is still refreshed, as in the other forms.
    d.RefreshShownValue();
  } else if (texts) {
    d.AddOptions(Elements<std::string>(L, t, "a text"));
  } else if (records) {
    d.AddOptions(Elements<OptionRef>(L, t, "a Dropdown.OptionData"));
  } else {
    // The form for whatever is neither text nor record, so a wrong first element is reported as
    // not a Sprite.
    d.AddOptions(Elements<SpriteRef>(L, t, "a Sprite"));
  }
}

}  // namespace

void RegisterDropdownLua(qz::lua::Registry& r) {
  // The setters take optionals so that a script can assign nil: it empties the option list or
  // drops the caption. Reading options hands out a copy of the list with the same shared records,
  // so a changed text reaches the control while an added entry does not.
  r.Class<D, Component>("Dropdown")
      .Property("options", [](const D& d) { return d.options(); },
                [](D& d, std::optional<std::vector<OptionRef>> list) { d.SetOptions(list.value_or(std::vector<OptionRef>{})); })
      .Property("value", &D::value, &D::SetValue)
      .Property("captionText", [](const D& d) { return d.captionText(); },
                [](D& d, std::optional<Handle<Text>> t) { d.SetCaptionText(t.value_or(Handle<Text>())); })
      .Property("captionImage", [](const D& d) { return d.captionImage(); },
                [](D& d, std::optional<Handle<Image>> i) { d.SetCaptionImage(i.value_or(Handle<Image>())); })
      .Property("onValueChanged", [](const D& d) { return d.onValueChanged(); })
      .Method("SetValueWithoutNotify", &D::SetValueWithoutNotify)
      .Method("RefreshShownValue", &D::RefreshShownValue)
      .Method("ClearOptions", &D::ClearOptions)
      .Method("AddOptions", &AddDropdownOptions);

  auto ns = r.Namespace("Dropdown");
  BindUnityEvent<int>(ns, "DropdownEvent");
  using qz::lua::overloads;
  ns.Class<Option>("OptionData")
      .Constructor(overloads([] { return std::make_shared<Option>(); },
                             [](std::string text) { return std::make_shared<Option>(Option{std::move(text), nullptr}); },
                             [](SpriteRef image) { return std::make_shared<Option>(Option{"", std::move(image)}); },
                             [](std::optional<std::string> text, std::optional<SpriteRef> image) {
                               // Two arguments may each be nil: OptionData(nil, coin) gives an
                               // empty text with the sprite.
                               return std::make_shared<Option>(Option{text.value_or(""), image.value_or(nullptr)});
                             }))
      .Property("text", [](const Option& o) { return o.text; },
                [](Option& o, std::optional<std::string> t) { o.text = t.value_or(""); })
      .Property("image", [](const Option& o) { return o.image; },
                [](Option& o, std::optional<SpriteRef> s) { o.image = s.value_or(nullptr); });
}

}  // namespace qz::engine
