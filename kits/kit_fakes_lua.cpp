/*
 * Builds script tables out of journal entries, and passes registration and reset on to the
 * separate fakes. Reset covers the three singleton kits; the notification fake keeps its state in
 * a scene component instead.
 */
#include "kits/kit_fakes_lua.h"

#include "binding/vm.h"
#include "kits/analytics/fake_analytics_kit.h"
#include "kits/attribution/fake_attribution_kit.h"
#include "kits/social/fake_social_kit.h"

namespace qz::kits {

qz::lua::LuaTable JournalTable(lua_State* L, const std::vector<KitCall>& calls) {
  auto& vm = qz::lua::Vm::From(L);
  auto list = vm.NewTable();
  // Both counters start at 1, as Lua sequences do; an empty journal gives an empty table.
  lua_Integer i = 1;
  for (const auto& c : calls) {
    auto entry = vm.NewTable();
    entry.Set("seq", static_cast<lua_Integer>(c.seq));
    entry.Set("op", c.op);
    auto args = vm.NewTable();
    lua_Integer j = 1;
    for (const auto& a : c.args) args.Set(j++, a);
    entry.Set("args", args);
    list.Set(i++, entry);
  }
  return list;
}

void RegisterKitFakesLua(qz::lua::Registry& r) {
  RegisterFakeSocialLua(r);
  RegisterFakeAttributionLua(r);
  RegisterFakeAnalyticsLua(r);
  RegisterFakeNotificationsLua(r);
}

void ResetKitFakes() {
  FakeSocialKit::Instance().Reset();
  FakeAttributionKit::Instance().Reset();
  FakeAnalyticsKit::Instance().Reset();
}

}  // namespace qz::kits
