// FakeSocialKit: the stand-in social kit, armed by tests (and by scripts through QZFake.Social).
//
// Knobs: initialised or not, init fails, a hide-game notice sent during init, the login outcome
// (ok with an id and a token, cancel or fail, keeping an old session or not), graph answers by
// query, the app link, the share outcome, and how completions arrive (KitCompleter; thread name
// "SocialKit"). The journal records, in order: "Init", "HideGame" (value), "ActivateApp",
// "LogIn" (permissions), "LogOut", "Graph" (method, query), "AppLink",
// "Share" (content url, title, description, photo url or "").
// Threads: any thread; no lock is held while a completion runs.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "kits/kit_completion.h"
#include "kits/kit_journal.h"
#include "kits/social/social_kit.h"

namespace qz::kits {

class FakeSocialKit final : public SocialKit {
 public:
  static FakeSocialKit& Instance();

  // Every knob back to its default: not initialised, init succeeds, no hide-game notice, login
  // ok as ("10001", "fake-token"), no session, no graph answers, app link "", share ok,
  // completions immediate, journal empty, pending completions dropped.
  void Reset();

  // --- knobs ---
  void SetInitialized(bool initialized);
  void SetInitFails(bool fails);
  void SetHideGame(std::optional<bool> isGameShown);
  void LoginSucceeds(std::string userId, std::string token);
  void LoginCancels(bool keepSession);
  void LoginFails(std::string error, bool keepSession);
  void SetSession(std::string userId, std::string token);
  void ClearSession();
  // The answer to a graph query (matched in full); a query without one answers with the error
  // "no answer for <query>" and a raw error object.
  void SetGraphAnswer(std::string query, std::string rawResult, std::string error = {});
  void SetAppLink(std::string url, std::string error = {});
  void ShareSucceeds(std::string postId = {});
  void ShareCancels();
  void ShareFails(std::string error);

  KitCompleter& completer() { return completer_; }
  KitJournal& journal() { return journal_; }

  // --- SocialKit ---
  bool IsInitialized() const override;
  void Init(InitDelegate onInitComplete, HideGameDelegate onHideGame) override;
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDelegate done) override;
  bool IsLoggedIn() const override;
  std::optional<SocialAccessToken> CurrentAccessToken() const override;
  void LogOut() override;
  void GraphRequest(const std::string& query, const std::string& method, GraphDelegate done) override;
  void GetAppLink(AppLinkDelegate done) override;
  void ShareLink(const Uri& contentUrl, const std::string& contentTitle, const std::string& contentDescription,
                 const std::optional<Uri>& photoUrl, ShareDelegate done) override;

 private:
  FakeSocialKit();

  enum class Outcome { Ok, Cancel, Fail };
  struct GraphAnswer {
    std::string raw;
    std::string error;
  };

  mutable std::mutex mutex_;  // guards every knob and the session below
  bool initialized_ = false;
  bool init_fails_ = false;
  std::optional<bool> hide_game_;
  Outcome login_ = Outcome::Ok;
  std::string login_id_, login_token_, login_error_;
  bool login_keeps_session_ = false;
  std::optional<SocialAccessToken> session_;
  std::map<std::string, GraphAnswer> graph_;
  std::string app_link_, app_link_error_;
  Outcome share_ = Outcome::Ok;
  std::string share_post_id_, share_error_;

  KitCompleter completer_;
  KitJournal journal_;
};

}  // namespace qz::kits
