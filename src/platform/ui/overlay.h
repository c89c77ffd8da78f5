#pragma once
// The immediate-mode overlay (a world service): labels that code asks for during a frame are
// drawn over everything at the end of that frame, then forgotten. Rectangles are measured in
// pixels from the screen's top-left corner, as immediate-mode GUIs lay out.
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/rect.h"

namespace furrow {

struct OverlayLabel {
  Rect rect;  // x, y from the top-left corner, y down
  std::string text;
  Color color;
  int fontSize;
};

class ImmediateOverlay {
 public:
  // A label for this frame. The colour is the text colour.
  void Label(Rect rect, std::string text, Color color = Color::White(), int font_size = 14);

  const std::vector<OverlayLabel>& labels() const { return labels_; }
  // After the frame is drawn.
  void Clear() { labels_.clear(); }

 private:
  std::vector<OverlayLabel> labels_;
};

}  // namespace furrow
