/*
 * Keeps handlers added from code beside triggers bound in scene data, and delivers each event to
 * the handlers first, then to the triggers.
 */
#include "platform/ui/pointer_events.h"

#include "platform/device/user_gesture.h"
#include "platform/scene/declaration.h"

namespace furrow {

void PointerTrigger::Declare(Declaration<PointerTrigger>& d) {
  d.Field("eventID", &PointerTrigger::eventID).Field("callback", &PointerTrigger::callback);
}

void PointerEvents::Add(PointerEventType type, Handler handler) { handlers_.emplace_back(type, std::move(handler)); }

void PointerEvents::Dispatch(PointerEventType type, PointerEventData& data) {
  UserGesture gesture;
  // Iterating a copy keeps the loop valid when a handler calls Add or RemoveAll; such changes
  // count from the next dispatch.
  const auto now = handlers_;  // a handler may add more
  for (const auto& [t, h] : now)
    if (t == type) h(data);
  for (const PointerTrigger& trigger : triggers)
    if (trigger.eventID == type) trigger.callback.Invoke(*this);
}

void PointerEvents::Declare(Declaration<PointerEvents>& d) { d.Field("triggers", &PointerEvents::triggers); }

}  // namespace furrow
