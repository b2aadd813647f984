/*
 * Wraps one GET request that is sent in the constructor; the state reads go through Live, which
 * throws once Dispose has dropped the request.
 */
#include "engine/web/www.h"

namespace qz::engine {

// url_ is declared before request_, so it is already set when Get copies it.
WWW::WWW(std::string url) : url_(std::move(url)), request_(WebRequest::Get(url_)) { request_->SendWebRequest(); }

WWW::~WWW() { Dispose(); }

const WebRequest& WWW::Live() const {
  if (!request_) throw WWWReleasedError();
  return *request_;
}

bool WWW::isDone() const { return Live().isDone(); }

std::optional<std::string> WWW::error() const {
  const WebRequest& r = Live();
  if (!r.isDone() || r.error().empty()) return std::nullopt;
  return r.error();
}

std::string WWW::text() const { return Live().downloadHandler()->text(); }

std::vector<std::uint8_t> WWW::bytes() const { return Live().downloadHandler()->data(); }

long WWW::responseCode() const { return Live().responseCode(); }

float WWW::progress() const {
  const WebRequest& r = Live();
  return r.isDone() ? 1.0f : r.downloadProgress();
}

void WWW::Dispose() {
  // Makes a second call, or the destructor after an explicit Dispose, do nothing.
  if (!request_) return;
  request_->Dispose();
  request_.reset();
}

}  // namespace qz::engine
