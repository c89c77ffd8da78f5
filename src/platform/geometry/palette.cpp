/*
 * Holds the fixed colour table and looks names up in it by a linear search with exact,
 * case-sensitive matching. CheckName builds on Find and lists the table when a name is missing.
 */
#include "platform/geometry/palette.h"

#include <array>

namespace furrow::palette {

namespace {
// The size is written by hand and must grow with the list; a number larger than the list would
// leave blank entries that Entries and CheckName pass on.
constexpr std::array<Entry, 25> kEntries{{
    {"Paint", {1.0f, 1.0f, 1.0f}},
    {"White", {0.9f, 0.9f, 0.87f}},
    {"TractorGreen", {0.2f, 0.5f, 0.17f}},
    {"HarvestYellow", {0.95f, 0.74f, 0.12f}},
    {"BarnRed", {0.72f, 0.16f, 0.12f}},
    {"FarmBlue", {0.17f, 0.37f, 0.68f}},
    {"Cream", {0.93f, 0.86f, 0.62f}},
    {"Rubber", {0.1f, 0.1f, 0.11f}},
    {"Chassis", {0.22f, 0.22f, 0.24f}},
    {"Steel", {0.63f, 0.65f, 0.68f}},
    {"Glass", {0.3f, 0.42f, 0.5f}},
    {"Grain", {0.88f, 0.72f, 0.34f}},
    {"Wood", {0.56f, 0.37f, 0.2f}},
    {"LampWhite", {1.0f, 0.97f, 0.84f}},
    {"LampRed", {0.95f, 0.1f, 0.07f}},
    {"Amber", {1.0f, 0.58f, 0.06f}},
    // The land: grass and meadow, leaves and needles, stone and gravel, roads, water, roofs.
    {"Grass", {0.33f, 0.5f, 0.2f}},
    {"Meadow", {0.47f, 0.56f, 0.25f}},
    {"Leaf", {0.3f, 0.52f, 0.19f}},
    {"Pine", {0.15f, 0.33f, 0.2f}},
    {"Stone", {0.56f, 0.55f, 0.51f}},
    {"Gravel", {0.6f, 0.55f, 0.45f}},
    {"Asphalt", {0.3f, 0.3f, 0.32f}},
    {"Water", {0.27f, 0.48f, 0.58f}},
    {"Slate", {0.34f, 0.36f, 0.4f}},
}};
}  // namespace

std::span<const Entry> Entries() { return kEntries; }

// On a miss `out` keeps its old value, so a caller can put a fallback there first, as PaletteColor
// does with white.
bool Find(std::string_view name, Color& out) {
  for (const Entry& e : kEntries)
    if (e.name == name) {
      out = e.color;
      return true;
    }
  return false;
}

std::string CheckName(const std::string& name) {
  Color unused;
  if (Find(name, unused)) return {};
  std::string why = "no palette colour \"" + name + "\" (there are";
  for (const Entry& e : kEntries) why += " " + std::string(e.name);
  return why + ")";
}

}  // namespace furrow::palette
