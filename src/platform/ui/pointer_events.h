#pragma once
// Pointer-event hooks on a UI element (the steering wheel's image): handlers for pointer
// down, up, click, begin drag, drag and end of drag, added from code or bound in scene data.
// An element with hooks takes every pointer event that lands on it or its children.
#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace furrow {

FURROW_ENUM_NAMES(PointerEventType, "PointerDown", "PointerUp", "PointerClick", "BeginDrag", "Drag", "EndDrag");

struct PointerTrigger {
  PointerEventType eventID = PointerEventType::PointerDown;
  UiEvent<> callback;
  static void Declare(Declaration<PointerTrigger>& d);
};

class PointerEvents final : public Component {
 public:
  using Handler = std::function<void(PointerEventData&)>;

  std::vector<PointerTrigger> triggers;  // scene-data bindings

  void Add(PointerEventType type, Handler handler);
  void RemoveAll() { handlers_.clear(); }
  // Delivers one event to every handler of its type, in the order they were added.
  void Dispatch(PointerEventType type, PointerEventData& data);

  static void Declare(Declaration<PointerEvents>& d);

 private:
  std::vector<std::pair<PointerEventType, Handler>> handlers_;
};

}  // namespace furrow
