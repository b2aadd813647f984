/*
 * Binds the engine's input state to Lua: KeyCode, TouchPhase, Touch and a static Input class to
 * read it, and a separate QzStandIn.Input class to feed it. The bound input functions fetch the
 * engine's Input when called and forward to it, so pointer, button and index checks happen there.
 * Keys may be given by name or by number, and the helpers here turn both into a KeyCode before the
 * call.
 */
#include "engine/input.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "binding/registry.h"
#include "engine/engine.h"
#include "engine/engine_lua.h"
#include "engine/key_code.h"

namespace qz::engine {
namespace {

// The scripts' test hook (QzStandIn.Input): a class of its own, apart from the script-facing Input.
struct InputStandIn {};

// Looked up on each call, so the registered functions keep no reference to Input across an engine
// reset.
Input& In() { return Engine::Get().input(); }

KeyCode KeyByName(const std::string& name) {
  if (auto k = KeyFromName(name)) return *k;
  throw std::invalid_argument("unknown key name \"" + name + "\"");
}

// A KeyCode number outside the list is no key: never pressed.
std::optional<KeyCode> KeyByNumber(long long value) { return KeyFromNumber(value); }

// Query is a template argument, so one body serves GetKey, GetKeyDown and GetKeyUp. An unknown
// name raises an error, but an unlisted number just reads false: GetKey('nokey') throws while
// GetKey(12345) is false.
template <bool (Input::*Query)(KeyCode) const>
auto KeyQuery() {
  return qz::lua::overloads([](const std::string& name) { return (In().*Query)(KeyByName(name)); },
                            [](long long code) {
                              auto k = KeyByNumber(code);
                              return k.has_value() && (In().*Query)(*k);
                            });
}

// Feeding is stricter than asking: an unlisted number or None throws here, before anything is
// queued.
KeyCode KeyForFeed(long long code) {
  auto k = KeyByNumber(code);
  if (!k || *k == KeyCode::None) throw std::invalid_argument("not a KeyCode: " + std::to_string(code));
  return *k;
}

}  // namespace

void RegisterInputLua(qz::lua::Registry& r) {
  // KeyCode entries reach Lua as plain integers (KeyCode.Escape == 27), which is why the key
  // functions have a long long overload.
  std::vector<std::pair<std::string, lua_Integer>> keys;
  for (const KeyInfo& k : AllKeys()) keys.emplace_back(std::string(k.enumName), static_cast<lua_Integer>(k.code));
  qz::lua::detail::AddEnum(r.vm(), "", "KeyCode", keys);
  r.Namespace("").Enum<TouchPhase>("TouchPhase", {{"Began", TouchPhase::Began},
                                                  {"Moved", TouchPhase::Moved},
                                                  {"Stationary", TouchPhase::Stationary},
                                                  {"Ended", TouchPhase::Ended},
                                                  {"Canceled", TouchPhase::Canceled}});
  // GetTouch returns a Touch by value, so one kept by a script still shows the frame in which it
  // was taken.
  r.Class<Touch>("Touch")
      .Property("fingerId", [](const Touch& t) { return t.fingerId; })
      .Property("position", [](const Touch& t) { return t.position; })
      .Property("deltaPosition", [](const Touch& t) { return t.deltaPosition; })
      .Property("phase", [](const Touch& t) { return t.phase; });
  r.Class<Input>("Input")
      .StaticProperty("mousePosition", [] { return In().mousePosition(); })
      .StaticProperty("acceleration", [] { return In().acceleration(); })
      .StaticMethod("GetMouseButton", [](int b) { return In().GetMouseButton(b); })
      .StaticMethod("GetMouseButtonDown", [](int b) { return In().GetMouseButtonDown(b); })
      .StaticMethod("GetMouseButtonUp", [](int b) { return In().GetMouseButtonUp(b); })
      .StaticProperty("touchCount", [] { return In().touchCount(); })
      .StaticMethod("GetTouch", [](int i) { return In().GetTouch(i); })
      .StaticMethod("GetKey", KeyQuery<&Input::GetKey>())
      .StaticMethod("GetKeyDown", KeyQuery<&Input::GetKeyDown>())
      .StaticMethod("GetKeyUp", KeyQuery<&Input::GetKeyUp>());
}

// Default arguments are not visible through these lambdas, so each argument count has an overload
// of its own. For Release the count also decides the meaning: one number is a pointer released in
// place, two are a position for pointer 0.
void RegisterInputStandInLua(qz::lua::Registry& r) {
  r.Namespace("QzStandIn")
      .Class<InputStandIn>("Input")
      .StaticMethod("Press", qz::lua::overloads([](float x, float y) { In().Press(x, y); },
                                                [](float x, float y, int pointer) { In().Press(x, y, pointer); }))
      .StaticMethod("Move", qz::lua::overloads([](float x, float y) { In().Move(x, y); },
                                               [](float x, float y, int pointer) { In().Move(x, y, pointer); }))
      .StaticMethod("Release", qz::lua::overloads([] { In().Release(); },
                                                  [](int pointer) { In().Release(pointer); },
                                                  [](float x, float y) { In().Release(x, y); },
                                                  [](float x, float y, int pointer) { In().Release(x, y, pointer); }))
      .StaticMethod("Key", qz::lua::overloads([](const std::string& name, bool down) { In().Key(KeyByName(name), down); },
                                              [](long long code, bool down) { In().Key(KeyForFeed(code), down); }))
      .StaticMethod("Acceleration", [](float x, float y, float z) { In().Acceleration(x, y, z); });
}

}  // namespace qz::engine
