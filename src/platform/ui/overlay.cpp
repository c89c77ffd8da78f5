#include "platform/ui/overlay.h"

namespace furrow {

namespace {
// A frame that asks for more labels than this is broken; keep the memory bounded.
constexpr size_t kMaxLabels = 4096;
}

void ImmediateOverlay::Label(Rect rect, std::string text, Color color, int font_size) {
  if (labels_.size() >= kMaxLabels) return;
  labels_.push_back({rect, std::move(text), color, font_size});
}

}  // namespace furrow
