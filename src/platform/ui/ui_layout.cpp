#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/compact_form.h"
#include "platform/ui/fit_content.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_parts.h"

namespace furrow {

namespace {

// Nested flows deeper than this are a mistake in the data (or a flow among its own items).
constexpr int kMaxFlowDepth = 16;

// The along-the-line and across-the-line parts of a size.
float Main(Vector2 v, bool row) { return row ? v.x : v.y; }
float Cross(Vector2 v, bool row) { return row ? v.y : v.x; }
Vector2 FromMainCross(float main, float cross, bool row) { return row ? Vector2{main, cross} : Vector2{cross, main}; }

// How much of a parent an element with this maximum may take, per axis.
float Limit(float max, float parent) { return max <= 0 ? std::max(0.0f, parent + max) : std::min(max, parent); }

bool Live(const Component* c) { return c && c->enabled() && !c->IsBeingDestroyed(); }

// The alignment split into its column (0 left, 1 centre, 2 right) and row (0 upper ... 2 lower).
int AlignColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
int AlignRow(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

const TextMetrics& UiLayout::metrics() const {
  if (!metrics_) metrics_.emplace();
  return *metrics_;
}

void UiLayout::BeginCanvas(uint64_t layout, Vector2 units) {
  layout_ = layout;
  canvas_units_ = units;
}

void UiLayout::SetCanvasRect(RectTransform& rt, Rect r) {
  rt.rect_ = r;
  rt.laid_out_ = true;
  rt.written_position_ = rt.transform().localPosition();
}

void UiLayout::SetScale(Canvas& c, float s) { c.scale_factor_ = s; }

UiLayout::Placement UiLayout::Effective(const UiParts& p, const RectTransform& rt) const {
  Placement e{rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, std::nullopt};
  if (Live(p.form))
    if (const CompactPlacement* f = p.form->For(canvas_units_)) {
      if (f->anchorMin) e.anchorMin = *f->anchorMin;
      if (f->anchorMax) e.anchorMax = *f->anchorMax;
      if (f->pivot) e.pivot = *f->pivot;
      if (f->anchoredPosition) e.anchoredPosition = *f->anchoredPosition;
      if (f->sizeDelta) e.sizeDelta = *f->sizeDelta;
      e.maxSize = f->maxSize;
    }
  return e;
}

Rect UiLayout::Place(RectTransform& rt, Rect parent) {
  Transform& t = rt.transform();
  const UiParts& p = parts_.Of(rt.sceneObject(), layout_);
  if (rt.laid_out_) {
    // Code moved the element since the last layout: its anchored position moves as far.
    // Only the position counts: an element that code turns or scales (the steering wheel,
    // a needle) is still placed by its anchors, so it follows every change of screen size.
    const Vector3 moved = t.localPosition() - rt.written_position_;
    rt.anchoredPosition += Vector2{moved.x, moved.y};
  }
  const Placement e = Effective(p, rt);
  Vector2 size, at;
  if (rt.driven_layout_ == layout_) {
    size = rt.driven_.size();
    at = rt.driven_.min() + Vector2{e.pivot.x * size.x, e.pivot.y * size.y};
  } else {
    const Vector2 ps = parent.size();
    const Vector2 amin = parent.min() + Vector2{e.anchorMin.x * ps.x, e.anchorMin.y * ps.y};
    const Vector2 amax = parent.min() + Vector2{e.anchorMax.x * ps.x, e.anchorMax.y * ps.y};
    const Vector2 span = amax - amin;
    size = SizeOf(rt.sceneObject(), ps, false, 0);
    at = amin + Vector2{span.x * e.pivot.x, span.y * e.pivot.y} + e.anchoredPosition;
  }
  const Vector3 want{at.x, at.y, t.localPosition().z};
  if (t.localPosition() != want) t.SetLocalPosition(want);
  rt.written_position_ = want;
  rt.laid_out_ = true;
  rt.rect_ = {-e.pivot.x * size.x, -e.pivot.y * size.y, size.x, size.y};
  return rt.rect_;
}

Vector2 UiLayout::SizeOf(const SceneObject& obj, Vector2 parent_size, bool as_item, int depth) {
  const UiParts& p = parts_.Of(obj, layout_);
  if (!p.rect) return {};
  const Placement e = Effective(p, *p.rect);
  const Vector2 span = as_item ? Vector2{} : Vector2{(e.anchorMax.x - e.anchorMin.x) * parent_size.x,
                                                       (e.anchorMax.y - e.anchorMin.y) * parent_size.y};
  const Vector2 base = span + e.sizeDelta;
  if (!Live(p.fit) || depth > kMaxFlowDepth) return base;
  const FitContent& fit = *p.fit;
  const Vector2 max = e.maxSize.value_or(fit.maxSize);
  const Vector2 limit{Limit(max.x, parent_size.x), Limit(max.y, parent_size.y)};
  Vector2 size = base;
  if (Live(p.flow)) {
    // Fitted along its lines, a flow may take up to its limit before it wraps.
    const Vector2 room{fit.horizontal ? limit.x : std::min(base.x, limit.x), fit.vertical ? limit.y : std::min(base.y, limit.y)};
    const FlowPlan& plan = Plan(obj, *p.flow, LimitsOf(*p.flow, room), depth);
    if (fit.horizontal) size.x = std::max(size.x, plan.content.x);
    if (fit.vertical) size.y = std::max(size.y, plan.content.y);
  } else {
    if (fit.horizontal) size.x = std::max(size.x, TextWidthNeed(obj, p));
    size.x = std::min(size.x, limit.x);
    if (fit.vertical) size.y = std::max(size.y, TextHeightNeed(obj, p, size.x));
  }
  return {std::min(size.x, limit.x), std::min(size.y, limit.y)};
}

UiLayout::FlowLimits UiLayout::LimitsOf(const FlowLayout& flow, Vector2 room) {
  const bool row = flow.direction == FlowDirection::Row;
  const Vector2 inner{std::max(0.0f, room.x - flow.padding.horizontal()), std::max(0.0f, room.y - flow.padding.vertical())};
  return {Main(inner, row), inner};
}

void UiLayout::CollectItems(const SceneObject& obj, const FlowLayout& flow, std::vector<RectTransform*>& out) {
  out.clear();
  auto usable = [](const SceneObject& o) { return o.activeSelf() && !o.IsBeingDestroyed(); };
  if (flow.items.empty()) {
    for (const Transform* child : obj.transform().children()) {
      const SceneObject& c = child->sceneObject();
      if (!usable(c)) continue;
      // A child that a flow beside it places is that flow's: the flow takes its place here.
      if (RectTransform* rt = parts_.Of(c, layout_).rect; rt && !rt->IsBeingDestroyed() && !IsSiblingFlowItem(obj.transform(), *rt))
        out.push_back(rt);
    }
    return;
  }
  const Transform* parent = obj.transform().parent();
  for (const Ref<RectTransform>& ref : flow.items) {
    RectTransform* rt = ref.get();
    if (!rt || !usable(rt->sceneObject())) continue;
    // Items share the flow's parent, so that their places and the flow's are in one space.
    if (rt->transform().parent() != parent || &rt->sceneObject() == &obj) continue;
    out.push_back(rt);
  }
}

UiLayout::FlowPlan& UiLayout::Plan(const SceneObject& obj, const FlowLayout& flow, const FlowLimits& limits, int depth) {
  while (plans_.size() <= static_cast<size_t>(depth)) plans_.emplace_back();
  FlowPlan& plan = plans_[static_cast<size_t>(depth)];
  CollectItems(obj, flow, plan.items);
  const bool row = flow.direction == FlowDirection::Row;
  const float gap = row ? flow.spacing.x : flow.spacing.y, line_gap = row ? flow.spacing.y : flow.spacing.x;
  plan.sizes.clear();
  plan.lineStart.clear();
  plan.lineSize.clear();
  // An item is no larger than the flow's room; along the lines only where they wrap (a flow
  // that does not wrap, as a column that scrolls, lets its items run as long as they are).
  Vector2 box = limits.box;
  if (!flow.wrap) (row ? box.x : box.y) = std::numeric_limits<float>::max();
  for (RectTransform* item : plan.items) plan.sizes.push_back(SizeOf(item->sceneObject(), box, true, depth + 1));
  float along = 0, across = 0;
  for (size_t i = 0; i < plan.sizes.size(); ++i) {
    const float m = Main(plan.sizes[i], row), c = Cross(plan.sizes[i], row);
    const bool starts = plan.lineStart.empty() || (flow.wrap && along + gap + m > limits.main + 0.01f);
    if (starts) {
      if (!plan.lineStart.empty()) plan.lineSize.push_back({along, across});
      plan.lineStart.push_back(static_cast<uint32_t>(i));
      along = m;
      across = c;
    } else {
      along += gap + m;
      across = std::max(across, c);
    }
  }
  if (!plan.lineStart.empty()) plan.lineSize.push_back({along, across});
  plan.lineStart.push_back(static_cast<uint32_t>(plan.sizes.size()));
  float longest = 0, total = 0;
  for (size_t l = 0; l < plan.lineSize.size(); ++l) {
    longest = std::max(longest, plan.lineSize[l].x);
    total += plan.lineSize[l].y + (l > 0 ? line_gap : 0);
  }
  plan.content = FromMainCross(longest, total, row) + Vector2{flow.padding.horizontal(), flow.padding.vertical()};
  return plan;
}

void UiLayout::Drive(const FlowLayout& flow, const FlowPlan& plan, Rect rect) {
  const bool row = flow.direction == FlowDirection::Row;
  const Padding& pad = flow.padding;
  const Rect inner{rect.x + pad.left, rect.y + pad.bottom, std::max(0.0f, rect.width - pad.horizontal()),
                   std::max(0.0f, rect.height - pad.vertical())};
  const int column = AlignColumn(flow.alignment), line_row = AlignRow(flow.alignment);
  const float gap = row ? flow.spacing.x : flow.spacing.y, line_gap = row ? flow.spacing.y : flow.spacing.x;
  const size_t lines = plan.lineSize.size();
  float block = 0;
  for (size_t l = 0; l < lines; ++l) block += plan.lineSize[l].y + (l > 0 ? line_gap : 0);
  // Lines stack away from the edge they are aligned to (centred ones down and rightwards);
  // `edge` is where the next line starts, `sign` the way they go.
  float edge, sign;
  if (row) {
    sign = line_row == 2 ? 1.0f : -1.0f;
    edge = line_row == 0 ? inner.yMax() : line_row == 2 ? inner.y : inner.y + (inner.height + block) / 2;
  } else {
    sign = column == 2 ? -1.0f : 1.0f;
    edge = column == 0 ? inner.x : column == 2 ? inner.xMax() : inner.x + (inner.width - block) / 2;
  }
  for (size_t l = 0; l < lines; ++l) {
    const float length = plan.lineSize[l].x, breadth = plan.lineSize[l].y;
    // The line's near and far sides across it, lowest coordinate first.
    const float lo = sign > 0 ? edge : edge - breadth;
    edge += sign * (breadth + line_gap);
    // Where the line's first item starts along it.
    const float inner_length = row ? inner.width : inner.height;
    const int along_align = row ? column : line_row;
    float at = along_align == 0 ? 0 : along_align == 2 ? inner_length - length : (inner_length - length) / 2;
    for (uint32_t i = plan.lineStart[l]; i < plan.lineStart[l + 1]; ++i) {
      const Vector2 s = plan.sizes[i];
      const float m = Main(s, row), c = Cross(s, row);
      // Across the line, by the alignment: rows by their vertical one, columns by the horizontal.
      const int across_align = row ? line_row : column;
      const float rows_low = row ? (across_align == 0 ? lo + breadth - c : across_align == 2 ? lo : lo + (breadth - c) / 2)
                                 : (across_align == 0 ? lo : across_align == 2 ? lo + breadth - c : lo + (breadth - c) / 2);
      Rect r;
      if (row) r = {inner.x + at, rows_low, s.x, s.y};
      else r = {rows_low, inner.yMax() - at - m, s.x, s.y};
      RectTransform& rt = *plan.items[i];
      rt.driven_ = r;
      rt.driven_layout_ = layout_;
      at += m + gap;
    }
  }
}

bool UiLayout::IsSiblingFlowItem(const Transform& parent, const RectTransform& rt) {
  for (const Transform* child : parent.children()) {
    const UiParts& p = parts_.Of(child->sceneObject(), layout_);
    if (!Live(p.flow) || p.flow->items.empty() || !child->sceneObject().activeSelf()) continue;
    for (const Ref<RectTransform>& item : p.flow->items)
      if (item.get() == &rt) return true;
  }
  return false;
}

void UiLayout::ArrangeSiblingFlow(RectTransform& rt, Rect parent_rect, int depth) {
  if (depth > kMaxFlowDepth) return;
  const SceneObject& obj = rt.sceneObject();
  const UiParts& p = parts_.Of(obj, layout_);
  const Rect own = Place(rt, parent_rect);
  const Vector3 at = rt.transform().localPosition();
  const Rect in_parent{at.x + own.x, at.y + own.y, own.width, own.height};
  // Lines broken at the flow's own size break as they did when its size was worked out (at
  // most its limit, and it is as long as its longest line).
  FlowPlan& plan = Plan(obj, *p.flow, LimitsOf(*p.flow, own.size()), depth);
  Drive(*p.flow, plan, in_parent);
  // Flows among the items are placed now that their own places are known. The plan's list
  // is reused deeper down, so walk a copy of the few items.
  const size_t count = plan.items.size();
  for (size_t i = 0; i < count; ++i) {
    RectTransform* item = plans_[static_cast<size_t>(depth)].items[i];
    const UiParts& ip = parts_.Of(item->sceneObject(), layout_);
    if (Live(ip.flow) && !ip.flow->items.empty()) ArrangeSiblingFlow(*item, parent_rect, depth + 1);
  }
}

void UiLayout::ArrangeChildren(const Transform& parent, Rect parent_rect) {
  const SceneObject& obj = parent.sceneObject();
  const UiParts& p = parts_.Of(obj, layout_);
  if (Live(p.flow) && p.flow->items.empty() && p.rect) {
    FlowPlan& plan = Plan(obj, *p.flow, LimitsOf(*p.flow, parent_rect.size()), 0);
    Drive(*p.flow, plan, parent_rect);
  }
  for (const Transform* child : parent.children()) {
    const SceneObject& c = child->sceneObject();
    if (!c.activeSelf() || c.IsBeingDestroyed()) continue;
    const UiParts& cp = parts_.Of(c, layout_);
    if (!Live(cp.flow) || cp.flow->items.empty() || !cp.rect) continue;
    if (!IsSiblingFlowItem(parent, *cp.rect)) ArrangeSiblingFlow(*cp.rect, parent_rect, 0);
  }
}

template <class Visit>
void UiLayout::ForEachChildText(const SceneObject& obj, const Visit& visit) {
  for (const Transform* child : obj.transform().children()) {
    const SceneObject& c = child->sceneObject();
    if (!c.activeSelf()) continue;
    const UiParts& cp = parts_.Of(c, layout_);
    if (Live(cp.text) && cp.rect) visit(*cp.text, Effective(cp, *cp.rect));
  }
}

float UiLayout::TextWidthNeed(const SceneObject& obj, const UiParts& p) {
  const TextMetrics& m = metrics();
  // A wrapping text needs its longest word, another its longest line.
  auto need = [&](const Text& t) {
    m.BreakLines(t.text, static_cast<float>(t.fontSize), t.fontStyle == FontStyle::Bold, t.wrap ? 1e-3f : 0, lines_);
    float w = 0;
    for (const TextLine& l : lines_) w = std::max(w, l.width);
    return w;
  };
  const float margin = Live(p.fit) ? 2 * p.fit->margin.x : 0;
  float width = Live(p.text) ? need(*p.text) + margin : 0;
  ForEachChildText(obj, [&](const Text& t, const Placement& e) {
    const float span = e.anchorMax.x - e.anchorMin.x;
    if (span > 0) width = std::max(width, (need(t) - e.sizeDelta.x) / span);
  });
  return width;
}

float UiLayout::TextHeightNeed(const SceneObject& obj, const UiParts& p, float width) {
  const TextMetrics& m = metrics();
  auto need = [&](const Text& t, float w) {
    const float px = static_cast<float>(t.fontSize);
    m.BreakLines(t.text, px, t.fontStyle == FontStyle::Bold, t.wrap ? std::max(w, 1e-3f) : 0, lines_);
    return TextMetrics::Height(lines_.size(), px);
  };
  const Vector2 margin = Live(p.fit) ? p.fit->margin * 2 : Vector2{};
  float height = Live(p.text) ? need(*p.text, width - margin.x) + margin.y : 0;
  ForEachChildText(obj, [&](const Text& t, const Placement& e) {
    const float span_x = e.anchorMax.x - e.anchorMin.x, span_y = e.anchorMax.y - e.anchorMin.y;
    if (span_y > 0) height = std::max(height, (need(t, width * span_x + e.sizeDelta.x) - e.sizeDelta.y) / span_y);
  });
  return height;
}

}  // namespace furrow
