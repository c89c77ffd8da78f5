#pragma once
// The one small palette every model is painted from. Few colours on one screen keep the world
// calm and let each machine read by its paint; models name their colours, never mix their own.
// "Paint" is white: a part in it takes its renderer's material colour, so one template can be
// sold in another paint by changing that colour alone.
#include <span>
#include <string>
#include <string_view>

#include "platform/math/color.h"

namespace furrow::palette {

struct Entry {
  std::string_view name;
  Color color;  // as authored on screen (sRGB)
};

// Every entry, in a fixed order.
std::span<const Entry> Entries();
// The colour called `name`; false when there is none.
bool Find(std::string_view name, Color& out);
// "" for a known name, otherwise why not (with the names there are): a field check.
std::string CheckName(const std::string& name);

}  // namespace furrow::palette
