#include "platform/ui/button.h"

#include "platform/device/user_gesture.h"
#include "platform/scene/declaration.h"

namespace furrow {

void Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UserGesture gesture;  // what the click runs may open a link
  onClick.Invoke(*this);
}

void Button::Declare(Declaration<Button>& d) {
  d.Inherit<Selectable>().Field("onClick", &Button::onClick).Op("Click", &Button::Click);
}

}  // namespace furrow
