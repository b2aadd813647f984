// The fakes' script-facing control surface, under the global QZFake (QZFake.Social,
// QZFake.Attribution, QZFake.Analytics, QZFake.Notifications; also CS.QZFake.*). Only qzhost and
// tests register it: it arms the outside kits' answers and fires their callbacks, as the device
// and the outside services would. The operations are listed in README "Fake platform".
#pragma once

#include <lua.hpp>

#include <vector>

#include "binding/lua_ref.h"
#include "kits/kit_journal.h"

namespace qz::lua {
class Registry;
}

namespace qz::kits {

// All four parts.
void RegisterKitFakesLua(qz::lua::Registry& r);
void RegisterFakeSocialLua(qz::lua::Registry& r);
void RegisterFakeAttributionLua(qz::lua::Registry& r);
void RegisterFakeAnalyticsLua(qz::lua::Registry& r);
void RegisterFakeNotificationsLua(qz::lua::Registry& r);

// Every fake kit back to its defaults (tests call it in their fixtures).
void ResetKitFakes();

// A journal as a script table: { {seq=1, op="LogIn", args={...}}, ... }.
qz::lua::LuaTable JournalTable(lua_State* L, const std::vector<KitCall>& calls);

}  // namespace qz::kits
