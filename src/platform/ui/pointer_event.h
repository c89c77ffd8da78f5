#pragma once
// A pointer event as the widgets receive it: which finger, where (screen pixels, bottom-left
// origin), how far it moved since the last event, where it went down, and a flag a handler
// sets when it has dealt with the event.
#include "platform/math/vector.h"

namespace furrow {

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  bool dragging = false;
  bool used = false;
  void Use() { used = true; }
};

}  // namespace furrow
