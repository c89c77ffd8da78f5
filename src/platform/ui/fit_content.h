#pragma once
// An element that grows with what it holds: a plate as large as its texts need (its own text
// and the texts stretched over it, less their insets), a flow as large as its lines. It never
// shrinks below its own size (its sizeDelta), so a button keeps its designed size and only a
// longer or larger caption widens it; a non-wrapping text grows the width, a wrapping one the
// height, line by line. It never grows past `maxSize` of its parent either, so a card on a
// narrow screen becomes narrower and taller instead of leaving the screen.
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {

class FitContent final : public Component {
 public:
  bool horizontal = true;  // grow the width with the content
  bool vertical = true;    // grow the height with the content
  // The most of its parent the element takes, per axis: 0 or less leaves that much of the
  // parent free (0: the whole parent), more is a size in canvas units (at most the parent).
  Vector2 maxSize{0, 0};
  // Room kept on each side of a text on the element itself (a plate that carries its own
  // caption), per axis.
  Vector2 margin{0, 0};

  static void Declare(Declaration<FitContent>& d);
};

}  // namespace furrow
