/*
 * Answers social requests from settings that a test arms beforehand. A request is journalled at
 * once, then a closure goes to completer_, which decides when it runs. The closure reads the armed
 * answer under mutex_ and calls the delegate after letting the lock go. So the answer is the one
 * armed at completion, not at request time. Login, logout and the session setters all work on the
 * same session_.
 */
#include "kits/social/fake_social_kit.h"

#include <utility>

namespace qz::kits {

namespace {

// {"email", "friends"} becomes "email,friends"; an empty list gives "".
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += ",";
    out += p;
  }
  return out;
}

// Raw texts in the shape a social kit gives them: small JSON objects with quoted values.
std::string Quote(const std::string& s) {
  // Quotes and backslashes get a backslash in front, so a"b turns into "a\"b"; other characters
  // are copied unchanged.
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

}  // namespace

// The interface's accessor is defined here, so a program that links this file gets the fake
// wherever it asks for the social kit.
SocialKit& SocialKit::Get() { return FakeSocialKit::Instance(); }

FakeSocialKit& FakeSocialKit::Instance() {
  // Built on first use and kept until the program ends, so the `this` captured by completion
  // closures stays valid.
  static FakeSocialKit kit;
  return kit;
}

// Reset also sets the starting values, so a new kit and a reset one cannot drift apart; give new
// fields their default there.
FakeSocialKit::FakeSocialKit() : completer_("SocialKit", Completion::Immediate) { Reset(); }

void FakeSocialKit::Reset() {
  {
    std::lock_guard lock(mutex_);
    initialized_ = false;
    init_fails_ = false;
    hide_game_.reset();
    login_ = Outcome::Ok;
    login_id_ = "10001";
    login_token_ = "fake-token";
    login_error_.clear();
    login_keeps_session_ = false;
    session_.reset();
    graph_.clear();
    app_link_.clear();
    app_link_error_.clear();
    share_ = Outcome::Ok;
    share_post_id_.clear();
    share_error_.clear();
  }
  // Done after mutex_ is released: the journal takes a lock of its own, and the two are not held
  // together here.
  completer_.Reset();
  journal_.Clear();
}

void FakeSocialKit::SetInitialized(bool initialized) {
  std::lock_guard lock(mutex_);
  initialized_ = initialized;
}
void FakeSocialKit::SetInitFails(bool fails) {
  std::lock_guard lock(mutex_);
  init_fails_ = fails;
}
void FakeSocialKit::SetHideGame(std::optional<bool> isGameShown) {
  std::lock_guard lock(mutex_);
  // Three states: empty means Init reports nothing, while true or false is passed to the hide-game
  // delegate.
  hide_game_ = isGameShown;
}
void FakeSocialKit::LoginSucceeds(std::string userId, std::string token) {
  std::lock_guard lock(mutex_);
  login_ = Outcome::Ok;
  login_id_ = std::move(userId);
  login_token_ = std::move(token);
}
void FakeSocialKit::LoginCancels(bool keepSession) {
  std::lock_guard lock(mutex_);
  login_ = Outcome::Cancel;
  // Decides whether a session from before survives the cancelled login.
  login_keeps_session_ = keepSession;
}
void FakeSocialKit::LoginFails(std::string error, bool keepSession) {
  std::lock_guard lock(mutex_);
  login_ = Outcome::Fail;
  login_error_ = std::move(error);
  login_keeps_session_ = keepSession;
}
void FakeSocialKit::SetSession(std::string userId, std::string token) {
  std::lock_guard lock(mutex_);
  // Puts a session in place without a login: nothing is journalled, and its permission list is
  // empty.
  session_ = SocialAccessToken{std::move(userId), std::move(token), {}};
}
void FakeSocialKit::ClearSession() {
  std::lock_guard lock(mutex_);
  session_.reset();
}
void FakeSocialKit::SetGraphAnswer(std::string query, std::string rawResult, std::string error) {
  std::lock_guard lock(mutex_);
  // The key is the exact query text; arming the same query again replaces the earlier answer.
  graph_[std::move(query)] = GraphAnswer{std::move(rawResult), std::move(error)};
}
void FakeSocialKit::SetAppLink(std::string url, std::string error) {
  std::lock_guard lock(mutex_);
  app_link_ = std::move(url);
  app_link_error_ = std::move(error);
}
void FakeSocialKit::ShareSucceeds(std::string postId) {
  std::lock_guard lock(mutex_);
  share_ = Outcome::Ok;
  share_post_id_ = std::move(postId);
}
void FakeSocialKit::ShareCancels() {
  std::lock_guard lock(mutex_);
  share_ = Outcome::Cancel;
}
void FakeSocialKit::ShareFails(std::string error) {
  std::lock_guard lock(mutex_);
  share_ = Outcome::Fail;
  share_error_ = std::move(error);
}

bool FakeSocialKit::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void FakeSocialKit::Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) {
  journal_.Add("Init");
  completer_.Finish([this, onInitComplete = std::move(onInitComplete), onHideGame = std::move(onHideGame)] {
    std::optional<bool> hide;
    {
      std::lock_guard lock(mutex_);
      hide = hide_game_;
      // A failing Init leaves the flag as it was and still calls onInitComplete, which has no
      // argument, so callers learn the outcome from IsInitialized.
      if (!init_fails_) initialized_ = true;
    }
    // Reported before onInitComplete, when the flag is already updated. The journal gets its entry
    // even if no delegate was passed.
    if (hide.has_value()) {
      journal_.Add("HideGame", {*hide ? "true" : "false"});
      if (onHideGame) onHideGame(*hide);
    }
    if (onInitComplete) onInitComplete();
  });
}

void FakeSocialKit::ActivateApp() { journal_.Add("ActivateApp"); }

void FakeSocialKit::LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDelegate done) {
  journal_.Add("LogIn", permissions);
  completer_.Finish([this, permissions, done = std::move(done)] {
    SocialLoginResult result;
    {
      std::lock_guard lock(mutex_);
      // Read when the completer runs the closure: if a held login was requested and LoginFails is
      // called before its release, the login fails.
      switch (login_) {
        case Outcome::Ok:
          // Grants exactly the permissions asked for and replaces any earlier session.
          session_ = SocialAccessToken{login_id_, login_token_, permissions};
          result.accessToken = session_;
          result.rawResult = "{\"user_id\":" + Quote(login_id_) + ",\"granted_permissions\":" +
                             Quote(Join(permissions)) + "}";
          break;
        case Outcome::Cancel:
          result.cancelled = true;
          result.rawResult = "{\"cancelled\":true}";
          if (!login_keeps_session_) session_.reset();
          break;
        case Outcome::Fail:
          result.error = login_error_;
          result.rawResult = "{\"error\":" + Quote(login_error_) + "}";
          if (!login_keeps_session_) session_.reset();
          break;
      }
    }
    // Called outside the lock, so the delegate can use the kit again, for example
    // CurrentAccessToken, which takes the same mutex.
    if (done) done(result);
  });
}

bool FakeSocialKit::IsLoggedIn() const {
  std::lock_guard lock(mutex_);
  return session_.has_value();
}

std::optional<SocialAccessToken> FakeSocialKit::CurrentAccessToken() const {
  std::lock_guard lock(mutex_);
  return session_;
}

void FakeSocialKit::LogOut() {
  // Logging out does not go through the completer: the session is gone when the call returns, even
  // while other answers are held.
  journal_.Add("LogOut");
  std::lock_guard lock(mutex_);
  session_.reset();
}

void FakeSocialKit::GraphRequest(const std::string& query, const std::string& method, GraphDelegate done) {
  // The method is only recorded; the answer is looked up by query alone, so a GET and a POST of
  // one query get the same one.
  journal_.Add("Graph", {method, query});
  completer_.Finish([this, query, done = std::move(done)] {
    SocialGraphResult result;
    {
      std::lock_guard lock(mutex_);
      if (auto it = graph_.find(query); it != graph_.end()) {
        result.rawResult = it->second.raw;
        result.error = it->second.error;
      } else {
        // A query nobody armed fails visibly instead of giving an empty success: "me" gives the
        // error "no answer for me", with the same text inside the raw JSON.
        result.error = "no answer for " + query;
        result.rawResult = "{\"error\":{\"message\":" + Quote(result.error) + "}}";
      }
    }
    if (done) done(result);
  });
}

void FakeSocialKit::GetAppLink(AppLinkDelegate done) {
  journal_.Add("AppLink");
  completer_.Finish([this, done = std::move(done)] {
    SocialAppLinkResult result;
    {
      std::lock_guard lock(mutex_);
      result.url = app_link_;
      result.error = app_link_error_;
    }
    // Built from the copied result, so it needs no lock. The raw text has this shape even when an
    // error is armed; with nothing armed it is {"url":""}.
    result.rawResult = "{\"url\":" + Quote(result.url) + "}";
    if (done) done(result);
  });
}

void FakeSocialKit::ShareLink(const Uri& contentUrl, const std::string& contentTitle,
                              const std::string& contentDescription, const std::optional<Uri>& photoUrl,
                              ShareDelegate done) {
  // A missing photo is recorded as "", so a Share entry has four arguments either way.
  journal_.Add("Share", {contentUrl.AbsoluteUri(), contentTitle, contentDescription,
                         photoUrl ? photoUrl->AbsoluteUri() : std::string()});
  completer_.Finish([this, done = std::move(done)] {
    SocialShareResult result;
    {
      std::lock_guard lock(mutex_);
      // Only the field for the armed outcome is filled, so a post id armed earlier does not show
      // in a cancelled or failed share. By default the share succeeds with an empty post id.
      switch (share_) {
        case Outcome::Ok:
          result.postId = share_post_id_;
          result.rawResult = "{\"postId\":" + Quote(share_post_id_) + "}";
          break;
        case Outcome::Cancel:
          result.cancelled = true;
          result.rawResult = "{\"cancelled\":true}";
          break;
        case Outcome::Fail:
          result.error = share_error_;
          result.rawResult = "{\"error\":" + Quote(share_error_) + "}";
          break;
      }
    }
    if (done) done(result);
  });
}

}  // namespace qz::kits
