// QZFake.Analytics: the analytics kit's fake for scripts.
#include <optional>
#include <string>

#include "binding/registry.h"
#include "kits/analytics/fake_analytics_kit.h"
#include "kits/kit_fakes_lua.h"

namespace qz::kits {

namespace {

// Empty tag that gives the binding a type to register static methods on; the state lives in the
// kit singleton.
struct FakeAnalyticsLua {};
FakeAnalyticsKit& Kit() { return FakeAnalyticsKit::Instance(); }

// Searches the names DependencyStatusName returns, so both directions share one spelling:
// "UnavailableUpdating" matches at 6. An unknown name throws instead of falling back to a status.
DependencyStatus StatusNamed(const std::string& name) {
  // The bound is the last enumerator's value and must grow with the enum, or a new status cannot
  // be selected by name.
  for (int i = 0; i <= 7; ++i) {
    const auto s = static_cast<DependencyStatus>(i);
    if (name == DependencyStatusName(s)) return s;
  }
  throw std::invalid_argument("unknown dependency status \"" + name + "\"");
}

}  // namespace

void RegisterFakeAnalyticsLua(qz::lua::Registry& r) {
  r.Namespace("QZFake")
      .Class<FakeAnalyticsLua>("Analytics")
      .StaticMethod("Reset", [] { Kit().Reset(); })
      .StaticMethod("SetMode", [](const std::string& mode) { Kit().completer().SetMode(ParseCompletion(mode)); })
      .StaticMethod("Complete", [] { return static_cast<lua_Integer>(Kit().completer().Complete(false)); })
      .StaticMethod("CompleteOnThread", [] { return static_cast<lua_Integer>(Kit().completer().Complete(true)); })
      .StaticMethod("Pending", [] { return static_cast<lua_Integer>(Kit().completer().pending()); })
      .StaticMethod("SetDependencyStatus", [](const std::string& name) { Kit().SetDependencyStatus(StatusNamed(name)); })
      .StaticMethod("LogLevel", []() -> std::optional<lua_Integer> {
        auto l = Kit().logLevel();
        // Tells a level that was never set apart from level 0.
        if (!l) return std::nullopt;
        return *l;
      })
      .StaticMethod("RaiseDynamicLink", [](const std::string& url, std::optional<bool> thread) {
        // Without the second argument the handlers run on the calling thread.
        return static_cast<lua_Integer>(Kit().RaiseDynamicLink(url, thread.value_or(false)));
      })
      .StaticMethod("Calls", [](lua_State* L) { return JournalTable(L, Kit().journal().Calls()); });
}

}  // namespace qz::kits
