// QZFake.Attribution: the attribution kit's fake for scripts. Results are given as tables with the
// members' names ({Adid=..., Message=..., Timestamp=..., EventToken=..., CallbackId=...,
// WillRetry=...}; an attribution record {adid=..., network=..., ..., costAmount=...}); a true
// second argument delivers on the kit's thread.
#include <optional>
#include <string>

#include "binding/registry.h"
#include "kits/attribution/fake_attribution_kit.h"
#include "kits/kit_fakes_lua.h"

namespace qz::kits {

namespace {

// Empty tag type: it only gives the script class a C++ type to be registered under. There are no
// instances, as the methods are all static and act on the shared fake.
struct FakeAttributionLua {};
FakeAttributionKit& Kit() { return FakeAttributionKit::Instance(); }
using qz::lua::LuaTable;

// The optional keeps a field without text apart from one that holds an empty string.
OptText Text(const LuaTable& t, const char* key) { return t.Get<std::optional<std::string>>(key); }

// Builds any of the four result structs from a script table. The three fields they share are read
// unconditionally; the rest depend on which members R has, so a struct with a new member needs a
// new branch here.
template <class R>
R Result(const LuaTable& t) {
  R r;
  r.Adid = Text(t, "Adid");
  r.Message = Text(t, "Message");
  r.Timestamp = Text(t, "Timestamp");
  // Tested at compile time: the session structs have no EventToken, and the discarded branch is
  // not instantiated for them. One test covers both fields because the event structs declare
  // EventToken and CallbackId together.
  if constexpr (requires { r.EventToken; }) {
    r.EventToken = Text(t, "EventToken");
    r.CallbackId = Text(t, "CallbackId");
  }
  // Only the two failure structs have this member. An empty optional counts as false.
  if constexpr (requires { r.WillRetry; }) r.WillRetry = t.Get<std::optional<bool>>("WillRetry").value_or(false);
  return r;
}

// The keys start in lower case here, unlike those of the results: the id is read from "adid", not
// "Adid".
AttributionRecord Record(const LuaTable& t) {
  AttributionRecord a;
  a.adid = Text(t, "adid");
  a.network = Text(t, "network");
  a.adgroup = Text(t, "adgroup");
  a.campaign = Text(t, "campaign");
  a.creative = Text(t, "creative");
  a.clickLabel = Text(t, "clickLabel");
  a.trackerName = Text(t, "trackerName");
  a.trackerToken = Text(t, "trackerToken");
  a.costType = Text(t, "costType");
  a.costAmount = t.Get<std::optional<double>>("costAmount");
  a.costCurrency = Text(t, "costCurrency");
  return a;
}

}  // namespace

// Each lambda fetches the singleton when it is called, so scripts and C++ tests arm and observe
// the same kit and the same journal.
void RegisterFakeAttributionLua(qz::lua::Registry& r) {
  r.Namespace("QZFake")
      .Class<FakeAttributionLua>("Attribution")
      .StaticMethod("Reset", [] { Kit().Reset(); })
      .StaticMethod("IsEnabled", [] { return Kit().IsEnabled(); })
      .StaticMethod("IsStarted", [] { return Kit().IsStarted(); })
      .StaticMethod("SetAttribution", [](std::optional<LuaTable> t) {
        // No argument or a nil one clears the current record, while an empty table still sets one.
        Kit().SetAttribution(t && !t->IsNil() ? std::optional(Record(*t)) : std::nullopt);
      })
      .StaticMethod("SetAdid", [](std::optional<std::string> v) { Kit().SetAdid(std::move(v)); })
      .StaticMethod("SetIdfa", [](std::optional<std::string> v) { Kit().SetIdfa(std::move(v)); })
      .StaticMethod("FireEventSuccess", [](const LuaTable& t, std::optional<bool> thread) {
        // The second argument may be left out, which delivers on the calling thread. The returned
        // flag tells the script whether a delegate was there to receive the result.
        return Kit().FireEventSuccess(Result<AttributionEventSuccess>(t), thread.value_or(false));
      })
      .StaticMethod("FireEventFailure", [](const LuaTable& t, std::optional<bool> thread) {
        return Kit().FireEventFailure(Result<AttributionEventFailure>(t), thread.value_or(false));
      })
      .StaticMethod("FireSessionSuccess", [](const LuaTable& t, std::optional<bool> thread) {
        return Kit().FireSessionSuccess(Result<AttributionSessionSuccess>(t), thread.value_or(false));
      })
      .StaticMethod("FireSessionFailure", [](const LuaTable& t, std::optional<bool> thread) {
        return Kit().FireSessionFailure(Result<AttributionSessionFailure>(t), thread.value_or(false));
      })
      .StaticMethod("FireDeferredDeeplink", [](const std::string& link, std::optional<bool> thread) {
        return Kit().FireDeferredDeeplink(link, thread.value_or(false));
      })
      .StaticMethod("FireAttributionChanged", [](const LuaTable& t, std::optional<bool> thread) {
        // This also replaces the current record, so no separate SetAttribution call is needed
        // first.
        return Kit().FireAttributionChanged(Record(t), thread.value_or(false));
      })
      .StaticMethod("EmitLog", [](const std::string& text, std::optional<bool> thread) {
        return Kit().EmitLog(text, thread.value_or(false));
      })
      .StaticMethod("Calls", [](lua_State* L) { return JournalTable(L, Kit().journal().Calls()); });
}

}  // namespace qz::kits
