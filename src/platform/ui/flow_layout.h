#pragma once
// Places UI elements one after another in lines, as words run in a paragraph: a row runs left
// to right and wraps into a new row, a column runs top to bottom and wraps into a new column.
// So a cluster of buttons that has room lies in one row, and on a small or scaled-up screen
// becomes two rows or a column, without anyone placing them by hand.
//
// It places the active children of its object, or, when `items` names them, elements beside
// it (children of its own parent): a cluster of widgets whose places in the tree are fixed
// (scripts press them by path) still flows. A child that such a flow beside it places is left
// to that flow, which takes its place in the line instead (a dialog's column of title,
// message and a row of its buttons). An item in a flow is placed by its size alone:
// its sizeDelta, grown by a FitContent on it; an item whose anchors stretch across the line
// (a title over a column) takes the line's breadth plus its sizeDelta. A FitContent on the
// flow's own object makes it as large as its lines.
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace furrow {

class RectTransform;

enum class FlowDirection { Row, Column };
FURROW_ENUM_NAMES(FlowDirection, "Row", "Column");

// Space kept free inside an element's edges, in canvas units.
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  static void Declare(Declaration<Padding>& d);
};

class FlowLayout final : public Component {
 public:
  FlowDirection direction = FlowDirection::Row;
  bool wrap = true;
  Vector2 spacing{8, 8};  // x: between neighbours in a row and between columns; y: rows
  Padding padding;
  // Where the lines sit in the element and the items in their line: UpperRight puts a row's
  // items against the right edge and its rows from the top down. Lines always read left to
  // right (a row's items) or top to bottom (a column's); new lines grow away from the edge
  // the lines are aligned to (a row aligned to the bottom wraps upwards, a column aligned to
  // the right wraps leftwards), centred ones downwards and rightwards.
  TextAnchor alignment = TextAnchor::UpperLeft;
  std::vector<Ref<RectTransform>> items;  // empty: the object's own active children

  static void Declare(Declaration<FlowLayout>& d);
};

}  // namespace furrow
