#pragma once
// The base of what the UI draws (images, texts): a colour, and whether pointers hit it.
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace furrow {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  static void Declare(Declaration<Graphic>& d);
};

}  // namespace furrow
