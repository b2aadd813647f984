// UtilsTool for scripts (a global class; also CS.UtilsTool).
//
// ToUnixTime takes a date table in the form of os.date("*t") ({year=, month=, day=, hour=, min=,
// sec=}, hour/min/sec 0 when missing) with two optional members: msec (milliseconds) and utc (true:
// the fields are UTC, else local time). A table that is no date gives -1.
// SpringDampen returns the travelled offset and then the updated velocity (the by-reference
// argument of the engine's form).
#include "engine/engine_lua.h"  // before other binding headers: engine objects are held by handles

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "binding/registry.h"
#include "engine/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "script_host/utils.h"
#include "ui/ui_lua.h"
#include "ui/utils_tool.h"

namespace {

using qz::engine::Handle;
using qz::engine::Transform;
using qz::engine::Vector2;
using qz::engine::Vector3;
using qz::lua::LuaTable;
using T = UtilsTool;

std::int64_t ToUnixTimeOfTable(const LuaTable& t) {
  try {
    auto field = [&](const char* k, std::optional<lua_Integer> def) -> int {
      auto v = t.Get<std::optional<lua_Integer>>(k);
      if (!v && !def) throw std::invalid_argument(k);
      const lua_Integer x = v.value_or(*def);
      if (x < -100000 || x > 100000) throw std::out_of_range(k);
      return static_cast<int>(x);
    };
    UtilsTool::DateTime d;
    d.year = field("year", std::nullopt);
    d.month = field("month", std::nullopt);
    d.day = field("day", std::nullopt);
    d.hour = field("hour", 0);
    d.minute = field("min", 0);
    d.second = field("sec", 0);
    d.millisecond = field("msec", 0);
    d.utc = t.Get<std::optional<bool>>("utc").value_or(false);
    return UtilsTool::ToUnixTime(d);
  } catch (const std::exception&) {
    return -1;  // any fault of the date reads as "no time"
  }
}

}  // namespace

void RegisterUtilsToolLua(qz::lua::Registry& r) {
  r.Class<T>("UtilsTool")
      .Constructor<>()
      .StaticMethod("GetMoneyStringByLong", &T::GetMoneyStringByLong)
      .StaticMethod("GetMoneyStringByLongWithSymbol", &T::GetMoneyStringByLongWithSymbol)
      .StaticMethod("GetMoneyStringByLongPic", &T::GetMoneyStringByLongPic)
      .StaticMethod("ShortNumString", &T::ShortNumString)
      .StaticMethod("IntegerNumString", &T::IntegerNumString)
      .StaticMethod("GetMoneyAddSymbolString",
                    qz::lua::overloads(static_cast<std::string (*)(std::int64_t)>(&T::GetMoneyAddSymbolString),
                                       [](const std::string& s) { return T::GetMoneyAddSymbolString(s); }))
      .StaticMethod("CmycurD", &T::CmycurD)
      .StaticMethod("GetTraditionalChinses", &T::GetTraditionalChinses)
      // A plain string is a text; System.Bytes(s) reaches the byte form.
      .StaticMethod("EncryptString",
                    qz::lua::overloads([](const std::string& text) { return T::EncryptString(text); },
                                       [](std::vector<std::uint8_t> bs) { return T::EncryptString(bs); }))
      .StaticMethod("ToUnixTime", &ToUnixTimeOfTable)
      .StaticMethod("GetNowUnixTime", &T::GetNowUnixTime)
      .StaticMethod("SpringLerp",
                    qz::lua::overloads(static_cast<float (*)(float, float)>(&T::SpringLerp),
                                       static_cast<float (*)(float, float, float, float)>(&T::SpringLerp),
                                       static_cast<Vector2 (*)(Vector2, Vector2, float, float)>(&T::SpringLerp)))
      .StaticMethod("SpringDampen", qz::lua::overloads(
                                        [](Vector2 v, float strength, float dt) {
                                          const Vector2 offset = T::SpringDampen(v, strength, dt);
                                          return std::make_tuple(offset, v);
                                        },
                                        [](Vector2 v, float strength, float dt, Vector2 def) {
                                          const Vector2 offset = T::SpringDampen(v, strength, dt, def);
                                          return std::make_tuple(offset, v);
                                        }))
      .StaticMethod("GetAngle", &T::GetAngle)
      .StaticMethod("TransPos", &T::TransPos)
      .StaticMethod("ResetTransform", [](std::optional<Handle<Transform>> t) { T::ResetTransform(t.value_or(Handle<Transform>())); })
      .StaticMethod("SetLayer",
                    [](std::optional<Handle<Transform>> t, int layer) { T::SetLayer(t.value_or(Handle<Transform>()), layer); })
      .StaticMethod("ScreenAspect", [](std::optional<Handle<Transform>> t) { T::ScreenAspect(t.value_or(Handle<Transform>())); })
      .StaticMethod("checkGB", [](std::optional<Handle<qz::engine::RectTransform>> bg) {
        T::checkGB(bg.value_or(Handle<qz::engine::RectTransform>()));
      })
      .StaticMethod("AdpaterFullScreen", [](std::optional<Handle<qz::engine::CanvasScaler>> scale) {
        T::AdpaterFullScreen(scale.value_or(Handle<qz::engine::CanvasScaler>()));
      })
      .StaticProperty("isMobile", &T::isMobile)
      .StaticProperty("isWindow", &T::isWindow)
      .StaticProperty("isEditor", &T::isEditor);
  // The script utility class offers the same capital numerals.
  r.Extend<LuaUsage::Utils>().StaticMethod("CmycurD", &T::CmycurD);
}
