/*
 * Lays out a world's canvases into one flat list of draw items, and turns touches and the mouse
 * wheel into events for the controls in it. Layout scales each outermost canvas and walks its tree
 * from parent to child, passing down opacity, raycast blocking and clipping. Raycast reads the
 * list backwards, so what is drawn last is hit first; ProcessPointers therefore works on the
 * places of the latest Layout. Each pointer goes through Begin, Move and End and keeps the press
 * and drag targets found at Begin.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace furrow {

namespace {

// Keeps a slider's fill and handle where its value says, before they are laid out.
void PlaceSliderParts(const Slider& s) {
  // At 0.3 the fill's anchors span 0 to 0.3 and the handle sits at 0.3; reversed, the fill spans
  // 0.7 to 1 and the handle sits at 0.7.
  const float t = s.normalizedValue();
  const bool horizontal = s.direction == SliderDirection::LeftToRight || s.direction == SliderDirection::RightToLeft;
  const bool reverse = s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  // Only the anchors along the slider are written; those across it stay as the scene set them.
  auto set = [axis](Vector2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (RectTransform* fill = s.fillRect.get()) {
    set(fill->anchorMin, reverse ? 1 - t : 0);
    set(fill->anchorMax, reverse ? 1 : t);
  }
  if (RectTransform* handle = s.handleRect.get()) {
    set(handle->anchorMin, reverse ? 1 - t : t);
    set(handle->anchorMax, reverse ? 1 - t : t);
  }
}

enum class HandlerKind { Down, Click, Drag };

// The nearest object from `hit` up to its canvas that handles this kind of event.
Component* FindHandler(SceneObject* hit, HandlerKind kind) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    SceneObject& o = t->sceneObject();
    // An enabled PointerEvents takes every kind of event, ahead of a Selectable on the same object
    // and of anything above it.
    if (PointerEvents* pe = o.GetComponent<PointerEvents>(); pe && pe->isActiveAndEnabled()) return pe;
    // A Selectable that does not handle this kind lets the search go on upwards, so a drag begun
    // on a click-only control can reach a handler around it.
    if (Selectable* s = o.GetComponent<Selectable>(); s && s->isActiveAndEnabled()) {
      if (kind == HandlerKind::Down) return s;
      if (kind == HandlerKind::Click && s->handlesClick()) return s;
      if (kind == HandlerKind::Drag && s->handlesDrag()) return s;
    }
    // Tested after the object's own components, so the canvas object itself can still be the
    // handler.
    if (o.GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// Targets may vanish between events, so a null or dying one is skipped here and callers need not
// check.
void Send(Component* target, PointerEventType type, PointerEventData data) {
  if (!target || target->IsBeingDestroyed()) return;
  if (auto* hooks = dynamic_cast<PointerEvents*>(target)) {
    // Disabled hooks miss the event, whereas a Selectable below is called without that test: a
    // control disabled during a press still gets its PointerUp.
    if (hooks->isActiveAndEnabled()) hooks->Dispatch(type, data);
    return;
  }
  auto* s = dynamic_cast<Selectable*>(target);
  if (!s) return;
  switch (type) {
    case PointerEventType::PointerDown: s->OnPointerDown(data); break;
    case PointerEventType::PointerUp: s->OnPointerUp(data); break;
    case PointerEventType::PointerClick: s->OnPointerClick(data); break;
    case PointerEventType::BeginDrag: s->OnBeginDrag(data); break;
    case PointerEventType::Drag: s->OnDrag(data); break;
    case PointerEventType::EndDrag: s->OnEndDrag(data); break;
  }
}

}  // namespace

// Walks from the graphic's object up to its canvas for the nearest Selectable that tints it and
// the nearest Toggle that uses it as its check mark. The two searches end separately, as they may
// be answered by different objects.
void UiSystem::FindControls(const Transform& at, const Component& graphic, UiDrawItem& item) {
  bool tint_found = false, toggle_found = false;
  for (const Transform* t = &at; t && !(tint_found && toggle_found); t = t->parent()) {
    const UiParts& parts = PartsOf(t->sceneObject());
    for (Selectable* s : parts.selectables)
      if (!tint_found && !s->IsBeingDestroyed() && s->isActiveAndEnabled() && s->tintedGraphic() == &graphic) {
        item.tintedBy = s;
        tint_found = true;
      }
    // Unlike the tint, this does not ask for an active toggle, so a disabled one that is off still
    // hides its mark.
    for (Toggle* tg : parts.toggles)
      if (!toggle_found && !tg->IsBeingDestroyed() && tg->graphic.get() == &graphic) {
        item.checkmarkOf = tg;
        toggle_found = true;
      }
    if (parts.isCanvas) break;
  }
}

// Opacity and raycast blocking of the canvas groups on one object.
void UiSystem::ApplyGroups(const SceneObject& obj, float& alpha, bool& blocks) {
  for (CanvasGroup* g : PartsOf(obj).groups) {
    if (!g->enabled() || g->IsBeingDestroyed()) continue;
    // The reset comes before the group's own values: under a parent of 0.5, a group of 0.8 gives
    // 0.8 instead of 0.4.
    if (g->ignoreParentGroups) {
      alpha = 1;
      blocks = true;
    }
    alpha *= g->alpha;
    // Once blocking is off, only a group that ignores its parents turns it on again further down.
    blocks = blocks && g->blocksRaycasts;
  }
}

void UiSystem::Layout(World& world, const UiScreen& screen) {
  // At least one pixel, so that a window without size does not lead to empty canvases.
  width_ = std::max(1, screen.width);
  height_ = std::max(1, screen.height);
  // The pad's focus went to a control out of its window at the last frame: scroll to it now
  // (its place is the last layout's).
  RevealFocus();
  items_.clear();
  // Numbered across every UI system, so that a place one gave an element never passes for
  // another's.
  static std::atomic<uint64_t> passes{0};
  layouts_ = ++passes;
  // The screen canvases: running ones with no running canvas above them (a canvas below a
  // canvas is laid out as part of the outer one).
  const std::vector<Canvas*>& running = world.Running<Canvas>();
  canvases_.clear();
  for (Canvas* c : running) {
    if (c->IsBeingDestroyed()) continue;
    bool nested = false;
    for (const Transform* up = c->transform().parent(); up && !nested; up = up->parent())
      for (Canvas* outer : running)
        if (&outer->transform() == up && !outer->IsBeingDestroyed()) nested = true;
    if (!nested) canvases_.push_back(c);
  }
  // Ties keep creation order (a plain sort with it as the last key allocates nothing).
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial() < b->serial();
  });

  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  for (Canvas* canvas : canvases_) {
    // On a 96 dpi screen with the automatic scale, a fitted scale of 0.5 gets a factor of 2 and
    // ends at one pixel a unit.
    const float fitted = CanvasScale(*canvas, w, h, screen.dpiScale);
    const float s = canvas->followsUiScale ? fitted * UiScaleFor(screen, fitted) : fitted;
    // Scroll views read the canvas's scale factor while the children are laid out, so it is set
    // first.
    UiLayout::SetScale(*canvas, s);
    // The canvas covers the screen: its centre at the screen's centre, one unit s pixels, so
    // every element's transform position reads in screen pixels.
    Transform& t = canvas->transform();
    const Vector3 centre{w / 2, h / 2, 0};
    // Written only when different, so a steady canvas leaves its transform untouched.
    if (t.position() != centre) t.SetPosition(centre);
    if (t.localScale() != Vector3{s, s, 1}) t.SetLocalScale({s, s, 1});
    if (t.localRotation() != Quaternion::Identity()) t.SetLocalRotation(Quaternion::Identity());
    // In canvas units around the origin: 1280 x 720 pixels at a scale of 2 is 640 x 360 from
    // (-320, -180).
    const Rect full{-w / (2 * s), -h / (2 * s), w / s, h / s};
    if (RectTransform* rt = PartsOf(canvas->sceneObject()).rect) UiLayout::SetCanvasRect(*rt, full);
    float alpha = 1;
    bool blocks = true;
    // LayoutChildren applies the groups of children only, so the canvas's own are applied here.
    ApplyGroups(canvas->sceneObject(), alpha, blocks);
    layout_.BeginCanvas(layouts_, full.size());
    LayoutChildren(t, full, canvas, alpha, blocks, std::nullopt);
  }
  // Forget objects the layout no longer meets (gone, hidden or moved out of the UI), now and
  // then: the entries are only keyed by address, never followed.
  if (parts_.size() > 64 && ++forget_countdown_ >= 256) {
    // Reached at every 256th layout that holds more than 64 entries; what was not met in this
    // layout goes.
    forget_countdown_ = 0;
    parts_.ForgetOlderThan(layouts_);
  }
}

namespace {

// The screen rectangle (pixels) an element's rectangle covers.
Rect ScreenRect(const Transform& space, Rect r) {
  // The bounding box of the four transformed corners, so for a turned element it is larger than
  // the element. The first corner starts the box; otherwise the screen's origin would always be
  // part of it.
  Vector2 lo{0, 0}, hi{0, 0};
  bool first = true;
  for (const Vector2 corner : {r.min(), Vector2{r.xMax(), r.y}, Vector2{r.x, r.yMax()}, r.max()}) {
    const Vector3 p = space.TransformPoint({corner.x, corner.y, 0});
    lo = first ? Vector2{p.x, p.y} : Vector2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = first ? Vector2{p.x, p.y} : Vector2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
    first = false;
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that do not meet give a width or height of 0, never a negative one: 0 to 10 and 20 to
// 30 give x 20, width 0.
Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Places the children of one parent, adds their draw items and recurses. The parent's rectangle is
// in its own units; alpha and blocks already include its groups, while clip is in screen pixels.
void UiSystem::LayoutChildren(Transform& parent, Rect parent_rect, Canvas* canvas, float alpha, bool blocks,
                              const std::optional<Rect>& clip) {
  // A scroll view's children lie in its rectangle moved up by its offset, and show only in it.
  ScrollView* window = PartsOf(parent.sceneObject()).scroll;
  // A disabled scroll view counts as none: its children are neither moved nor clipped.
  if (window && (!window->enabled() || window->IsBeingDestroyed())) window = nullptr;
  Rect place_in = parent_rect;
  std::optional<Rect> inner_clip = clip;
  // Starting at the window's lower edge keeps the range at 0 when all the content fits.
  float lowest = parent_rect.y;
  if (window) {
    // The range is the previous layout's, as the new one is known only after the children are
    // placed. When content shrinks, the offset therefore follows one layout later.
    window->offset = std::clamp(window->offset, 0.0f, window->range_);
    window->pixels_per_unit_ = canvas->scaleFactor();
    // With y up, a larger offset moves the content up and shows what lies below.
    place_in.y += window->offset;
    const Rect view = ScreenRect(parent, parent_rect);
    // A scroll view inside another shows only where both windows overlap.
    inner_clip = clip ? Intersect(*clip, view) : view;
  }
  // Has to come before the loop: Place relies on the places the flows give their items here.
  layout_.ArrangeChildren(parent, place_in);
  for (Transform* child : parent.children()) {
    SceneObject& obj = child->sceneObject();
    // Skipping the object skips everything below it too.
    if (!obj.activeSelf() || obj.IsBeingDestroyed()) continue;
    const UiParts& parts = PartsOf(obj);
    RectTransform* rt = parts.rect && !parts.rect->IsBeingDestroyed() ? parts.rect : nullptr;
    // An object without a RectTransform is see-through to the layout: it takes the parent's
    // rectangle, and its items are drawn in the parent's space.
    const Rect rect = rt ? layout_.Place(*rt, place_in) : place_in;
    // Taking the offset out gives the unscrolled lower edge, so the range does not depend on the
    // scroll position. With the window's edge at -100 and the lowest child's at -250, the range is
    // 150. Only direct children count.
    if (window && rt) lowest = std::min(lowest, child->localPosition().y + rect.y - window->offset);
    const Transform* space = rt ? child : &parent;
    float a = alpha;
    bool b = blocks;
    ApplyGroups(obj, a, b);

    // Marks where this object's items begin, for setting their clip below.
    const size_t first_item = items_.size();
    for (const auto& [kind, comp] : parts.drawn) {
      if (!comp->enabled() || comp->IsBeingDestroyed()) continue;
      switch (kind) {
        case UiDrawItem::Kind::Graphic: {
          auto* g = static_cast<Graphic*>(comp);
          // Added before the object's children are visited, so children are drawn over their
          // parent and hit before it.
          items_.push_back({kind, g, space, rect, canvas, a, b && g->raycastTarget});
          // The reference to the last item holds only until the next push, so its controls are
          // looked up right away.
          FindControls(*child, *g, items_.back());
          break;
        }
        case UiDrawItem::Kind::SliderTrack: {
          auto* s = static_cast<Slider*>(comp);
          // Done before the recursion below, so that parts among the slider's children are placed
          // by the current value in this same layout.
          PlaceSliderParts(*s);
          if (!s->fillRect && !s->handleRect) items_.push_back({kind, s, space, rect, canvas, a, b});
          break;
        }
        case UiDrawItem::Kind::ToggleBox: {
          auto* tg = static_cast<Toggle*>(comp);
          // A toggle with its own graphic is shown by that graphic, so no box is added.
          if (!tg->graphic) items_.push_back({kind, tg, space, rect, canvas, a, b});
          break;
        }
      }
    }
    // The window's clip applies to its children; the scroll view's own graphics were added one
    // level up with the outer clip.
    for (size_t i = first_item; i < items_.size(); ++i) items_[i].clip = inner_clip;
    LayoutChildren(*child, rect, canvas, a, b, inner_clip);
  }
  // How much of the content lies below the window: as far as it scrolls.
  if (window) window->range_ = std::max(0.0f, parent_rect.y - lowest);
}

// Scrolls the nearest scroll view above the focused control just far enough to show it, then
// stops; windows further out are left alone.
void UiSystem::RevealFocus() {
  const Selectable* focus = pad_.focused();
  if (!focus) return;
  for (const Transform* t = focus->transform().parent(); t; t = t->parent()) {
    ScrollView* window = PartsOf(t->sceneObject()).scroll;
    const RectTransform* view = PartsOf(t->sceneObject()).rect;
    const RectTransform* own = focus->sceneObject().GetComponent<RectTransform>();
    if (!window || !view || !own) continue;
    const Rect v = ScreenRect(view->transform(), view->rect()), f = ScreenRect(own->transform(), own->rect());
    // Kept above 0 because the division below would otherwise fail for a window that has no scale
    // yet.
    const float ppu = std::max(window->pixels_per_unit_, 1e-3f);
    // A control 30 pixels below the window's edge at 1.5 pixels a unit scrolls by 20 units; one
    // above the top scrolls the other way.
    if (f.y < v.y) window->ScrollBy((v.y - f.y) / ppu);
    else if (f.yMax() > v.yMax()) window->ScrollBy(-(f.yMax() - v.yMax()) / ppu);
    return;
  }
}

SceneObject* UiSystem::Raycast(Vector2 screen) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    // Items that take no raycast let the pointer through to what is drawn beneath them.
    if (!it->raycast) continue;
    Component* c = it->component;
    // Asked again because a component may have been disabled or destroyed since the layout.
    if (!c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    // The point is taken into the element's own space at the element's depth, so scaled and turned
    // elements are hit by their real shape.
    const Vector3 local = it->space->InverseTransformPoint({screen.x, screen.y, it->space->position().z});
    if (it->rect.Contains({local.x, local.y})) return &c->sceneObject();
  }
  return nullptr;
}

PointerEventData UiSystem::Event(const Pointer& p, Vector2 delta) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.dragging = p.dragging;
  return e;
}

void UiSystem::Begin(Vector2 position, int id) {
  Pointer p{id, {}, {}, position, position};
  SceneObject* hit = Raycast(position);
  Component* press = FindHandler(hit, HandlerKind::Down);
  if (!press) press = FindHandler(hit, HandlerKind::Click);
  p.press = press;
  // Looked up apart from the press, so the two can be different components.
  p.drag = FindHandler(hit, HandlerKind::Drag);
  // Stored even when nothing was hit. Without an entry, ProcessPointers would take the later lift
  // for a tap between two frames and press whatever lies under it.
  pointers_.push_back(p);
  Send(press, PointerEventType::PointerDown, Event(p));
}

void UiSystem::Move(Pointer& p, Vector2 position, Vector2 delta) {
  p.position = position;
  Component* drag = p.drag.get();
  // Measured from the press point, so slow movement over many frames adds up to a drag too.
  if (drag && !p.dragging && Vector2::Distance(position, p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    Send(drag, PointerEventType::BeginDrag, Event(p, delta));
    // When one component takes both, its press lives on, and a release over it still clicks.
    if (p.press.get() != drag) {
      // Dragging something else than what went down: that press is over, without a click.
      Send(p.press.get(), PointerEventType::PointerUp, Event(p, delta));
      p.press.reset();
      p.eligibleForClick = false;
    }
  }
  // BeginDrag and the first Drag can go out in the same call; a finger at rest sends no Drag.
  if (p.dragging && delta != Vector2{}) Send(drag, PointerEventType::Drag, Event(p, delta));
}

// The order is PointerUp, PointerClick, EndDrag. A false `released` ends the press without a
// click.
void UiSystem::End(Pointer& p, Vector2 position, bool released) {
  p.position = position;
  Component* press = p.press.get();
  Send(press, PointerEventType::PointerUp, Event(p));
  // The click needs the release to lead to the same handler as the press: letting go over another
  // child of the same button counts, sliding off it does not.
  if (released && press && p.eligibleForClick && FindHandler(Raycast(position), HandlerKind::Click) == press)
    Send(press, PointerEventType::PointerClick, Event(p));
  // The target is fetched only now, since the handlers just called may have destroyed it.
  if (p.dragging) Send(p.drag.get(), PointerEventType::EndDrag, Event(p));
}

void UiSystem::ProcessPointers(World& world) {
  // The mouse wheel scrolls the scroll view under the pointer.
  if (const float notches = world.input().scrollDelta(); notches != 0)
    for (const SceneObject* hit = Raycast(world.input().mousePosition()); hit;) {
      // The nearest active scroll view takes the whole movement, even when it is already at its
      // end.
      if (ScrollView* window = PartsOf(*hit).scroll; window && window->isActiveAndEnabled()) {
        // Positive notches lower the offset, back towards the start of the content.
        window->ScrollBy(-notches * window->wheelStep);
        break;
      }
      const Transform* up = hit->transform().parent();
      hit = up ? &up->sceneObject() : nullptr;
    }
  const std::vector<Touch>& touches = world.input().touches();
  auto find = [this](int id) {
    return std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  };
  for (const Touch& t : touches) {
    auto it = find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // A new touch under a known id means the old one's end was never seen; it is closed
        // without a click, so that an id has one entry at most.
        if (it != pointers_.end()) {
          Pointer old = *it;
          pointers_.erase(it);
          End(old, old.position, false);
        }
        Begin(t.position, t.fingerId);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A finger without an entry is ignored until it begins or ends.
        if (it != pointers_.end()) Move(*it, t.position, t.deltaPosition);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        if (it == pointers_.end()) {
          // Down and up between two frames: still a whole tap.
          Begin(t.position, t.fingerId);
          // Begin appends to pointers_, which can invalidate the iterator, so the entry is looked
          // up again.
          it = find(t.fingerId);
        }
        // Copied and erased before End sends its events, so no iterator into pointers_ is held
        // while handlers run.
        Pointer p = *it;
        pointers_.erase(it);
        End(p, t.position, t.phase == TouchPhase::Ended);
        break;
      }
    }
  }
  // A finger that vanished without lifting (input released) ends without a click.
  for (size_t i = 0; i < pointers_.size();) {
    const int id = pointers_[i].id;
    const bool present = std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (present) {
      ++i;
      continue;
    }
    Pointer p = pointers_[i];
    // The next pointer moves into position i, so the index advances only when nothing is erased.
    pointers_.erase(pointers_.begin() + static_cast<long>(i));
    End(p, p.position, false);
  }
}

}  // namespace furrow
