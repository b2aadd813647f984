// Engine internals: the hidden component that completes web requests on the main thread.
#pragma once

#include <memory>

#include "engine/component.h"

namespace qz::engine {
class WebRequest;
namespace detail {

class WebRequestPump : public Component {
 public:
  // Registers a sent request and makes sure the pump object exists. Main thread.
  static void Track(const std::shared_ptr<WebRequest>& request);
  // Takes every finished transfer over (also called by the component each frame).
  static void PumpAll();
  void Update() override { PumpAll(); }
};

}  // namespace detail
}  // namespace qz::engine
