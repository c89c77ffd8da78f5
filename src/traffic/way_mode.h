#pragma once
// How a road is driven (its lane mode) and which way a car travels along a road.
#include "platform/scene/field_codec.h"

namespace furrow {

// A road's lane mode. A node's `mode` holds one of these values, or 0 while it is still to be
// inherited from its neighbours.
enum class WayMode { Side = 1, Center = 2 };

// Which way a car travels along the plain nodes of a road.
enum class WayMove {
  Center = 1,  // no travel: the target never advances
  Right = 2,   // toward `way_next`, rising node numbers
  Left = 3,    // toward `way_before`, falling node numbers
};

// No value 0: the first name stands for nothing.
FURROW_ENUM_NAMES(WayMove, "", "Center", "Right", "Left");

}  // namespace furrow
