// WWW: the engine's simple download object, a GET of one address whose body is kept in memory.
// It starts when it is made and completes like every web request (web_request.h): on the main
// thread, during the update phase of a later frame.
//
// Dispose() stops a running transfer and frees the body; from then on the object reads as
// released: every member except url() and released() throws WWWReleasedError, so a script that
// kept it gets an error naming it instead of a stale or dangling object. Dispose again does
// nothing.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/web/web_request.h"

namespace qz::engine {

class WWWReleasedError : public std::logic_error {
 public:
  WWWReleasedError() : std::logic_error("the WWW download object has been released (Dispose)") {}
};

class WWW {
 public:
  // Starts a GET of `url`. Main thread.
  explicit WWW(std::string url);
  ~WWW();
  WWW(const WWW&) = delete;
  WWW& operator=(const WWW&) = delete;

  const std::string& url() const { return url_; }
  bool released() const { return !request_; }

  bool isDone() const;
  // Nothing for a success; the failure text otherwise ("HTTP/1.1 404 Not Found", "Request
  // timeout", ...). Nothing while the transfer runs.
  std::optional<std::string> error() const;
  // The body received so far (all of it once done), as UTF-8 text and as bytes.
  std::string text() const;
  std::vector<std::uint8_t> bytes() const;
  // 0 until a response arrived.
  long responseCode() const;
  // 0..1 by the announced length (1 once done).
  float progress() const;

  void Dispose();

 private:
  const WebRequest& Live() const;
  std::string url_;
  std::shared_ptr<WebRequest> request_;
};

}  // namespace qz::engine
