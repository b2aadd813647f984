/*
 * Keeps a process-wide list of sent requests and, once per frame, lets each live one take over its
 * finished transfer on the main thread. The list holds weak pointers, so tracking never keeps a
 * request alive. Track fills it and creates the component that runs PumpAll.
 */
#include "engine/web/web_request_pump.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/engine.h"
#include "engine/web/web_request.h"

namespace qz::engine::detail {
namespace {

struct Tracked {
  std::mutex mutex;  // guards requests
  std::vector<std::weak_ptr<WebRequest>> requests;
};

Tracked& Requests() {
  static Tracked t;
  return t;
}

// The pump object; main thread only.
ObjectHandle& PumpObject() {
  static ObjectHandle h;
  return h;
}

}  // namespace

void WebRequestPump::Track(const std::shared_ptr<WebRequest>& request) {
  {
    Tracked& t = Requests();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.requests.push_back(request);
  }
  ObjectHandle& h = PumpObject();
  if (!h) {
    h = Engine::Get().CreateObject("WebRequestPump");
    h->SetHidden(true);
    h->SetSurviveScene(true);
    h->AddComponent<WebRequestPump>();
  }
}

void WebRequestPump::PumpAll() {
  // Strong copies let the mutex be released before handlers run, so a handler may send another
  // request without deadlocking in Track.
  std::vector<std::shared_ptr<WebRequest>> live;
  {
    Tracked& t = Requests();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (const auto& w : t.requests) {
      if (auto r = w.lock()) live.push_back(std::move(r));
    }
  }
  std::vector<WebRequest*> done;
  for (const auto& r : live) {
    if (r->PumpOnMainThread()) done.push_back(r.get());
  }
  Tracked& t = Requests();
  std::lock_guard<std::mutex> lock(t.mutex);
  // live still owns the finished requests here, so the raw pointers in done stay valid.
  std::erase_if(t.requests, [&](const std::weak_ptr<WebRequest>& w) {
    auto r = w.lock();
    return !r || std::find(done.begin(), done.end(), r.get()) != done.end();
  });
}

}  // namespace qz::engine::detail
