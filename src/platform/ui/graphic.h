#pragma once
// The base of what the UI draws (images, texts): a colour, and whether pointers hit it.
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace furrow {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // A text (else an image): what the painter draws it as, without a type test per frame.
  bool isText() const { return is_text_; }

  static void Declare(Declaration<Graphic>& d);

 protected:
  explicit Graphic(bool is_text = false) : is_text_(is_text) {}

 private:
  bool is_text_;
};

}  // namespace furrow
