// QZFake.Social: the social kit's fake for scripts.
#include <optional>
#include <string>

#include "binding/registry.h"
#include "kits/kit_fakes_lua.h"
#include "kits/social/fake_social_kit.h"

namespace qz::kits {

namespace {
// An empty tag: Class<> needs a C++ type to register the script class under, and since each entry
// below is a static method, no object of it has to exist.
struct FakeSocialLua {};
// Fetched anew in each lambda, so none of them captures anything, and scripts and C++ callers act
// on the same process-wide kit.
FakeSocialKit& Kit() { return FakeSocialKit::Instance(); }
}  // namespace

// Registering only describes the methods; kit state changes when a script calls one. Most entries
// forward straight to a knob, with counts cast to lua_Integer so that scripts receive integers.
void RegisterFakeSocialLua(qz::lua::Registry& r) {
  r.Namespace("QZFake")
      .Class<FakeSocialLua>("Social")
      .StaticMethod("Reset", [] { Kit().Reset(); })
      .StaticMethod("SetMode", [](const std::string& mode) { Kit().completer().SetMode(ParseCompletion(mode)); })
      .StaticMethod("Complete", [] { return static_cast<lua_Integer>(Kit().completer().Complete(false)); })
      .StaticMethod("CompleteOnThread", [] { return static_cast<lua_Integer>(Kit().completer().Complete(true)); })
      .StaticMethod("Pending", [] { return static_cast<lua_Integer>(Kit().completer().pending()); })
      .StaticMethod("SetInitialized", [](bool b) { Kit().SetInitialized(b); })
      .StaticMethod("SetInitFails", [](bool b) { Kit().SetInitFails(b); })
      .StaticMethod("SetHideGame", [](std::optional<bool> shown) { Kit().SetHideGame(shown); })
      .StaticMethod("LoginSucceeds", [](const std::string& id, const std::string& token) { Kit().LoginSucceeds(id, token); })
      .StaticMethod("LoginCancels", [](std::optional<bool> keep) { Kit().LoginCancels(keep.value_or(false)); })
      .StaticMethod("LoginFails",
                    [](const std::string& error, std::optional<bool> keep) { Kit().LoginFails(error, keep.value_or(false)); })
      .StaticMethod("SetSession", [](const std::string& id, const std::string& token) { Kit().SetSession(id, token); })
      .StaticMethod("ClearSession", [] { Kit().ClearSession(); })
      .StaticMethod("SetGraphAnswer",
                    [](const std::string& query, const std::string& raw, std::optional<std::string> error) {
                      // A script may leave the error out: SetGraphAnswer("me", raw) stores "" as
                      // the error, which is how an answer without an error is marked.
                      Kit().SetGraphAnswer(query, raw, error.value_or(""));
                    })
      .StaticMethod("SetAppLink", [](const std::string& url, std::optional<std::string> error) {
        // As with graph answers, an omitted error is stored as "", so the link counts as a
        // success.
        Kit().SetAppLink(url, error.value_or(""));
      })
      .StaticMethod("ShareSucceeds", [](std::optional<std::string> postId) { Kit().ShareSucceeds(postId.value_or("")); })
      .StaticMethod("ShareCancels", [] { Kit().ShareCancels(); })
      .StaticMethod("ShareFails", [](const std::string& error) { Kit().ShareFails(error); })
      .StaticMethod("IsInitialized", [] { return Kit().IsInitialized(); })
      .StaticMethod("IsLoggedIn", [] { return Kit().IsLoggedIn(); })
      .StaticMethod("Token", []() -> std::optional<std::string> {
        // One snapshot is taken and tested. Asking IsLoggedIn first and fetching the token
        // afterwards would leave a gap in which another thread could log out.
        auto t = Kit().CurrentAccessToken();
        if (!t) return std::nullopt;
        return t->tokenString;
      })
      .StaticMethod("Calls", [](lua_State* L) { return JournalTable(L, Kit().journal().Calls()); });
}

}  // namespace qz::kits
