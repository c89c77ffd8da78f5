/*
 * Sorts an object's components by kind once and answers from the stored entry until the component
 * count or the last serial changes. Each call of Of stamps the entry with the layout's number, by
 * which ForgetOlderThan drops stale ones.
 */
#include "platform/ui/ui_parts.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/compact_form.h"
#include "platform/ui/fit_content.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace furrow {

namespace {

// The earliest match in component order wins; later ones are ignored.
template <class T>
void KeepFirst(T*& slot, Component* c) {
  if (slot) return;
  if (auto* t = dynamic_cast<T*>(c)) slot = t;
}

}  // namespace

const UiParts& UiPartsCache::Of(const SceneObject& obj, uint64_t layout) {
  const auto& components = obj.components();
  // One is added so that 0 can stand for no components.
  const uint64_t last = components.empty() ? 0 : components.back()->serial() + 1;
  // The reference survives later insertions, since unordered_map does not move its elements, but
  // not the erasing of this entry.
  UiParts& p = parts_[&obj];
  p.seenInLayout = layout;
  // A fresh entry already matches an object without components, whose parts are rightly empty.
  if (p.count == components.size() && p.lastSerial == last) return p;
  // The object is new to the layout or its components changed: sort them out once.
  p = UiParts{};
  p.count = components.size();
  p.lastSerial = last;
  p.seenInLayout = layout;
  for (const auto& c : components) {
    Component* comp = c.get();
    KeepFirst(p.rect, comp);
    KeepFirst(p.text, comp);
    KeepFirst(p.flow, comp);
    KeepFirst(p.fit, comp);
    KeepFirst(p.form, comp);
    KeepFirst(p.scroll, comp);
    if (auto* g = dynamic_cast<CanvasGroup*>(comp)) p.groups.push_back(g);
    if (auto* sel = dynamic_cast<Selectable*>(comp)) p.selectables.push_back(sel);
    if (auto* tg = dynamic_cast<Toggle*>(comp)) p.toggles.push_back(tg);
    if (dynamic_cast<Canvas*>(comp)) p.isCanvas = true;
    // The else chain puts a component into the drawn list at most once.
    if (dynamic_cast<Graphic*>(comp)) p.drawn.emplace_back(UiDrawItem::Kind::Graphic, comp);
    else if (dynamic_cast<Slider*>(comp)) p.drawn.emplace_back(UiDrawItem::Kind::SliderTrack, comp);
    else if (dynamic_cast<Toggle*>(comp)) p.drawn.emplace_back(UiDrawItem::Kind::ToggleBox, comp);
  }
  return p;
}

void UiPartsCache::ForgetOlderThan(uint64_t layout) {
  std::erase_if(parts_, [layout](const auto& entry) { return entry.second.seenInLayout < layout; });
}

}  // namespace furrow
