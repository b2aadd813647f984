// Sending a pointer event to the components that handle it.
//
// Execute: every active and enabled component of `target` implementing H, in component order (a
// component destroyed or disabled by an earlier handler is skipped). GetEventHandler: the nearest
// object from `start` upwards with such a component. ExecuteHierarchy: both; returns the object
// that handled it (null when none).
#pragma once

#include <exception>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/event_handlers.h"

namespace qz::engine::ExecuteEvents {

template <class H>
bool CanHandle(const SceneObject& o) {
  for (const Handle<Component>& c : o.components()) {
    if (c && c->isActiveAndEnabled() && dynamic_cast<H*>(c.Get()) != nullptr) return true;
  }
  return false;
}

template <class H>
bool Execute(const ObjectHandle& target, PointerEventData& data, void (H::*method)(PointerEventData&)) {
  if (!target) return false;
  bool handled = false;
  for (const Handle<Component>& c : target->components()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (H* h = dynamic_cast<H*>(c.Get())) {
      handled = true;
      try {
        (h->*method)(data);
      } catch (const std::exception& ex) {
        Log::Exception(ex);
      }
    }
  }
  return handled;
}

template <class H>
ObjectHandle GetEventHandler(ObjectHandle start) {
  for (ObjectHandle o = std::move(start); o; o = o->parent()) {
    if (CanHandle<H>(*o)) return o;
  }
  return {};
}

template <class H>
ObjectHandle ExecuteHierarchy(const ObjectHandle& start, PointerEventData& data, void (H::*method)(PointerEventData&)) {
  ObjectHandle target = GetEventHandler<H>(start);
  if (target) Execute<H>(target, data, method);
  return target;
}

}  // namespace qz::engine::ExecuteEvents
