// Pointer event handlers: mix-ins a component implements to hear one kind of pointer event.
//
// The event system sends each event to the nearest object, from the one under the pointer
// upwards, that has an active and enabled component implementing the handler, and there to every
// such component in component order (execute_events.h).
#pragma once

#include "engine/ui/pointer_event_data.h"

namespace qz::engine {

#define QZ_POINTER_HANDLER(Interface, Method)     \
  class Interface {                               \
   public:                                        \
    virtual void Method(PointerEventData& e) = 0; \
                                                  \
   protected:                                     \
    ~Interface() = default;                       \
  };

QZ_POINTER_HANDLER(IPointerEnterHandler, OnPointerEnter)
QZ_POINTER_HANDLER(IPointerExitHandler, OnPointerExit)
QZ_POINTER_HANDLER(IPointerDownHandler, OnPointerDown)
QZ_POINTER_HANDLER(IPointerUpHandler, OnPointerUp)
QZ_POINTER_HANDLER(IPointerClickHandler, OnPointerClick)
QZ_POINTER_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
QZ_POINTER_HANDLER(IBeginDragHandler, OnBeginDrag)
QZ_POINTER_HANDLER(IDragHandler, OnDrag)
QZ_POINTER_HANDLER(IEndDragHandler, OnEndDrag)
QZ_POINTER_HANDLER(IDropHandler, OnDrop)
QZ_POINTER_HANDLER(IScrollHandler, OnScroll)

#undef QZ_POINTER_HANDLER

}  // namespace qz::engine
