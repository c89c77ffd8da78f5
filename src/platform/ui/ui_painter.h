#pragma once
// Draws the laid-out UI (and the overlay labels) through Dear ImGui's draw lists, in the
// UI system's drawing order. Needs a current ImGui context in a frame (between NewFrame and
// Render); the widgets themselves stay scene objects, ImGui only draws them.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/text_metrics.h"

struct ImFont;

namespace furrow {

class UiSystem;
class ImmediateOverlay;

class UiPainter {
 public:
  // The GL texture name (as ImGui's texture id) of a texture.
  using TextureIds = std::function<void*(const TexturePtr&)>;

  // Adds the UI fonts to the current ImGui context's atlas (before the font texture is built).
  // Falls back to ImGui's own font, with a log line, when the font files are missing.
  void LoadFonts();
  void Paint(const UiSystem& ui, const ImmediateOverlay& overlay, const TextureIds& texture_ids);

 private:
  ImFont* FontFor(bool bold, float pixels) const;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  ImFont* small_ = nullptr;
  std::vector<TextLine> lines_;  // a text's lines while it is painted
};

}  // namespace furrow
