#pragma once
// Where the UI system puts each element (platform/ui's own; game code sees the results in the
// rect transforms): anchors and offsets, the compact forms a small canvas picks, plates that
// grow with their content, and flows that place their items in lines.
//
// Per parent, before its children are placed, the flows among them place their items (an
// item then has its place "driven" for this layout); then each child is placed, driven or by
// its own anchors. Sizes are worked out from the leaves up where a flow or a FitContent needs
// them. A steady layout allocates nothing: the scratch lists keep their room.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/rect.h"
#include "platform/ui/text_metrics.h"

namespace furrow {

class Canvas;
class FlowLayout;
class Text;
class RectTransform;
class SceneObject;
class Transform;
class UiPartsCache;
struct UiParts;

class UiLayout {
 public:
  explicit UiLayout(UiPartsCache& parts) : parts_(parts) {}

  // A canvas of `units` (its size in canvas units) is laid out in layout pass `layout`.
  void BeginCanvas(uint64_t layout, Vector2 units);
  // Before the children of `parent` (whose rectangle is `parent_rect`) are placed.
  void ArrangeChildren(const Transform& parent, Rect parent_rect);
  // Places an element in its parent's rectangle: its transform's local position, and its
  // rectangle in its own units (returned).
  Rect Place(RectTransform& rt, Rect parent);

  static void SetCanvasRect(RectTransform& rt, Rect r);
  static void SetScale(Canvas& c, float s);

  const TextMetrics& metrics() const;

 private:
  struct Placement {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    std::optional<Vector2> maxSize;
  };
  struct FlowPlan {
    std::vector<RectTransform*> items;
    std::vector<Vector2> sizes;
    std::vector<uint32_t> lineStart;  // the first item of each line, and the end
    std::vector<Vector2> lineSize;    // along the line, across it
    Vector2 content;                  // the lines and the padding
  };
  struct FlowLimits {
    float main;  // the length a line may take
    Vector2 box; // the room an item may take
  };

  Placement Effective(const UiParts& p, const RectTransform& rt) const;
  // The size an element takes in a parent of `parent_size`; an item of a flow (`as_item`) by
  // its size alone.
  Vector2 SizeOf(const SceneObject& obj, Vector2 parent_size, bool as_item, int depth);
  static FlowLimits LimitsOf(const FlowLayout& flow, Vector2 room);
  FlowPlan& Plan(const SceneObject& obj, const FlowLayout& flow, const FlowLimits& limits, int depth);
  void CollectItems(const SceneObject& obj, const FlowLayout& flow, std::vector<RectTransform*>& out);
  // Gives the items of `plan` their places in `rect` (the flow's rectangle, in the items'
  // parent's space).
  void Drive(const FlowLayout& flow, const FlowPlan& plan, Rect rect);
  void ArrangeSiblingFlow(RectTransform& rt, Rect parent_rect, int depth);
  bool IsSiblingFlowItem(const Transform& parent, const RectTransform& rt);
  // The texts on the element's active children, with the children's placements.
  template <class Visit>
  void ForEachChildText(const SceneObject& obj, const Visit& visit);
  float TextWidthNeed(const SceneObject& obj, const UiParts& p);
  float TextHeightNeed(const SceneObject& obj, const UiParts& p, float width);

  UiPartsCache& parts_;
  mutable std::optional<TextMetrics> metrics_;  // read on the first text measured
  uint64_t layout_ = 0;
  Vector2 canvas_units_;
  std::deque<FlowPlan> plans_;  // one per nesting depth, kept with their room
  std::vector<TextLine> lines_;
};

}  // namespace furrow
