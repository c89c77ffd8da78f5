/*
 * Turns a canvas into a series of screens and reports what is wrong on each as lines of text.
 * UiScreens reads the active flags once, sorts the canvas's children into layers, then switches
 * objects on and off so that a callback sees one state at a time. The callback has to run the
 * layout before it asks for problems, because rects and scales are measured as they stand. Boxes
 * gathered from the tree feed the layout check, and a walk over the shown texts feeds the size and
 * contrast checks. The checks only read the tree, and a completed pass puts the flags back.
 */
#include "ui_audit.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace furrow::test {

namespace {

// An axis-aligned box in screen pixels. The tests rely on x0 <= x1 and y0 <= y1, which ScreenBox
// ensures by growing the box from points.
struct Box {
  float x0, y0, x1, y1;
  // The boxes must share more than `slack` on both axes. With a slack of 1, spans 0..100 and
  // 99..200 are neighbours, since 99 < 99 fails, while 98..200 overlaps.
  bool Overlaps(const Box& o, float slack) const {
    return x0 < o.x1 - slack && o.x0 < x1 - slack && y0 < o.y1 - slack && o.y0 < y1 - slack;
  }
  // Here the slack widens `o` on each side: with 1, a box starting at -1 still lies inside one
  // starting at 0.
  bool Inside(const Box& o, float slack) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
  void Add(const Box& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

// A pixel of slack: rectangles that touch are neighbours, not overlaps.
constexpr float kSlack = 1;

std::optional<Box> ScreenBox(const SceneObject& o) {
  const RectTransform* rect = o.GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const auto c = rect->GetScreenCorners();
  // Starts as a single point and takes in the other corners, so their order does not matter and a
  // rotated rect gets the upright box around it.
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vector2& p : c) b.Add({p.x, p.y, p.x, p.y});
  return b;
}

// Whether the element itself draws something (a fade's group may hide it for now: it counts).
bool Drawn(const SceneObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->color.a > 0) return true;
    // A slider counts by itself only with neither fill nor handle assigned, and a toggle only
    // without a graphic; otherwise just the graphics found on it and below it count.
    if (auto* s = dynamic_cast<const Slider*>(c.get()); s && !s->fillRect && !s->handleRect) return true;
    if (auto* t = dynamic_cast<const Toggle*>(c.get()); t && !t->graphic) return true;
  }
  return false;
}

// A glow drawn around its parent: no text, takes no pointers, stretched past the parent's edges.
bool Halo(const SceneObject& o) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt || o.GetComponent<Text>() || rt->anchorMin != Vector2(0, 0) || rt->anchorMax != Vector2(1, 1)) return false;
  // With stretched anchors sizeDelta is the size added to the parent's, so (20, 20) reaches past
  // it while zero or less makes an ordinary fill.
  if (rt->sizeDelta.x <= 0 || rt->sizeDelta.y <= 0) return false;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return false;
  return true;
}

bool Scrolls(const SceneObject& o) {
  const ScrollView* s = o.GetComponent<ScrollView>();
  return s && s->enabled();
}

// The union of everything drawn in `o`'s visible subtree, or nothing; a scroll view shows its
// content only in its window.
std::optional<Box> Solid(const SceneObject& o) {
  if (!o.activeInHierarchy()) return std::nullopt;
  if (Scrolls(o)) return ScreenBox(o);
  std::optional<Box> solid;
  if (Drawn(o)) solid = ScreenBox(o);
  for (const Transform* child : o.transform().children())
    if (auto b = Solid(child->sceneObject())) {
      if (solid) solid->Add(*b);
      else solid = b;
    }
  return solid;
}

// What an element covers, piece by piece: its own box if it draws itself (what it holds lies on
// it), else the pieces of what it holds. A container that only arranges (a full-screen layer of
// widgets in every corner) so overlaps a neighbour only where one of its widgets does.
void Pieces(const SceneObject& o, std::vector<Box>& out) {
  if (!o.activeInHierarchy()) return;
  if (Drawn(o) || Scrolls(o)) {
    // Solid rather than ScreenBox, so that a child sticking out of a drawn element still counts
    // against the neighbours.
    if (const std::optional<Box> b = Solid(o)) out.push_back(*b);
    return;
  }
  for (const Transform* child : o.transform().children()) Pieces(child->sceneObject(), out);
}

bool PiecesOverlap(const std::vector<Box>& a, const std::vector<Box>& b) {
  for (const Box& x : a)
    for (const Box& y : b)
      if (x.Overlaps(y, kSlack)) return true;
  return false;
}

void CheckText(const UiSystem& ui, const SceneObject& o, std::vector<std::string>& problems) {
  const Text* text = o.GetComponent<Text>();
  const std::optional<Box> box = ScreenBox(o);
  if (!text || !text->enabled() || text->text.empty() || !box) return;
  // The height as drawn: a font size of 20 under a scale of 0.5 gives 10 px. The absolute value
  // keeps a mirrored element from giving a negative size.
  const float px = static_cast<float>(text->fontSize) * std::fabs(o.transform().lossyScale().y);
  std::vector<TextLine> lines;
  ui.textMetrics().BreakLines(text->text, px, text->fontStyle == FontStyle::Bold, text->wrap ? box->width() : 0, lines);
  float widest = 0;
  for (const TextLine& l : lines) widest = std::max(widest, l.width);
  const float tall = TextMetrics::Height(lines.size(), px);
  // Both sides are tested, as wrapping may cure the width and then need more lines than the height
  // holds.
  if (widest > box->width() + kSlack || tall > box->height() + kSlack) {
    std::ostringstream s;
    s << o.Path() << " clips its text \"" << text->text << "\": " << lines.size() << " line(s) of " << widest << " x " << tall
      << " px in " << box->width() << " x " << box->height();
    problems.push_back(s.str());
  }
}

// Inside a scroll view (`scrolled`) an element may lie out of the screen: it scrolls into view;
// the view's content must still fit its width.
void Check(const UiSystem& ui, const SceneObject& o, const Box& screen, std::vector<std::string>& problems,
           bool scrolled = false) {
  if (!o.activeInHierarchy()) return;
  CheckText(ui, o, problems);
  const std::optional<Box> own = ScreenBox(o);
  const bool window = Scrolls(o);
  std::vector<std::pair<const SceneObject*, std::vector<Box>>> neighbours;
  for (const Transform* child : o.transform().children()) {
    const SceneObject& c = child->sceneObject();
    const std::optional<Box> b = Solid(c);
    if (!b) continue;
    const bool halo = Halo(c);
    if (!scrolled && !window && !b->Inside(screen, kSlack)) problems.push_back(c.Path() + " leaves the screen");
    // Only the left and right edges are tested, since content taller than its view is reached by
    // scrolling.
    if (own && window && (b->x0 < own->x0 - kSlack || b->x1 > own->x1 + kSlack))
      problems.push_back(c.Path() + " is wider than the scroll view " + o.Path());
    else if (own && Drawn(o) && !window && !halo && !b->Inside(*own, kSlack))
      problems.push_back(c.Path() + " sticks out of " + o.Path());
    // A halo lies around its parent on purpose and would clash with the siblings near it, so it is
    // neither tested for overlap nor remembered.
    if (!halo) {
      std::vector<Box> pieces;
      Pieces(c, pieces);
      // The list holds the earlier siblings only, so each pair is reported once, with the later
      // sibling named first.
      for (const auto& [other, others] : neighbours)
        if (PiecesOverlap(pieces, others)) problems.push_back(c.Path() + " overlaps " + other->Path());
      neighbours.push_back({&c, std::move(pieces)});
    }
    // Once below a scroll view the flag stays set all the way down, whatever the depth.
    Check(ui, c, screen, problems, scrolled || window);
  }
}

// Stops at an inactive object, so `visit` gets enabled texts of the current state only, in tree
// order, parents before children.
template <class Visit>
void ForEachText(const SceneObject& o, const Visit& visit) {
  if (!o.activeInHierarchy()) return;
  if (const Text* t = o.GetComponent<Text>(); t && t->enabled()) visit(o, *t);
  for (const Transform* child : o.transform().children()) ForEachText(child->sceneObject(), visit);
}

// Undoes the sRGB encoding of a channel in 0..1: luminance has to be summed over linear light.
// Near black the curve is a straight line.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The weights add up to 1, so white gives 1 and black 0.
float Luminance(float r, float g, float b) { return 0.2126f * Linear(r) + 0.7152f * Linear(g) + 0.0722f * Linear(b); }

struct Rgb {
  float r, g, b;
  // This colour is the opaque backdrop and `top` is blended over it by its alpha: white at 0.5
  // over black gives 0.5 grey.
  Rgb Over(Color top) const { return {top.r * top.a + r * (1 - top.a), top.g * top.a + g * (1 - top.a), top.b * top.a + b * (1 - top.a)}; }
};

// The colours of the plates behind a text, the nearest first: images under it on its own
// object, then on each element it sits in.
std::vector<Color> PlatesBehind(const SceneObject& o, const Text& text) {
  std::vector<Color> plates;
  for (const auto& c : o.components()) {
    // Components after the text are not behind it, so the search on its own object ends here. This
    // compares addresses: `text` must be the component itself, not a copy.
    if (c.get() == &text) break;
    if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->enabled()) plates.push_back(img->color);
  }
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    for (const auto& c : t->sceneObject().components())
      if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->enabled()) plates.push_back(img->color);
  return plates;
}

}  // namespace

// The order of the two colours does not matter. White and black give 1.05 / 0.05 = 21, equal
// colours give 1.
float ContrastRatio(float r1, float g1, float b1, float r2, float g2, float b2) {
  const float l1 = Luminance(r1, g1, b1), l2 = Luminance(r2, g2, b2);
  return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
}

// Keeps pointers into the tree, so the recorded objects must outlive this one. Children added
// later are not seen.
UiScreens::UiScreens(SceneObject& canvas) : canvas_(canvas) {
  std::function<void(SceneObject&)> record = [&](SceneObject& o) {
    loaded_.push_back({&o, o.activeSelf()});
    for (Transform* child : o.transform().children()) record(child->sceneObject());
  };
  // Recorded for the whole tree, canvas included, before anything is switched, as ForEach returns
  // to these flags.
  record(canvas);
  Layer shared{canvas.Path() + " (its own screen)", {}, {}, 1};
  for (Transform* child : canvas.transform().children()) {
    SceneObject& c = child->sceneObject();
    const RectTransform* rt = c.GetComponent<RectTransform>();
    const bool full_screen = rt && rt->anchorMin == Vector2(0, 0) && rt->anchorMax == Vector2(1, 1);
    if (full_screen || !c.activeSelf()) layers_.push_back({c.Path(), {&c}, {}, 1});
    else shared.members.push_back(&c);
  }
  // The shared layer goes last, after the layers of single children, and is left out when it has
  // no members.
  if (!shared.members.empty()) layers_.push_back(shared);
  for (Layer& layer : layers_) {
    for (SceneObject* m : layer.members) Collect(*m, layer);
    for (const auto& g : layer.groups) layer.states = std::max(layer.states, g.size());
  }
}

void UiScreens::Collect(SceneObject& o, Layer& layer) {
  // Children of one kind (the same components) in the same place are alternatives when one of
  // them is hidden as loaded.
  auto slot = [](const SceneObject& c) {
    // The key holds component types, anchors, pivot and position but not the size, so two cards of
    // different sizes in one place still match.
    const RectTransform* rt = c.GetComponent<RectTransform>();
    std::string key;
    for (const auto& comp : c.components()) key += std::string(typeid(*comp).name()) + ";";
    if (rt)
      for (float v : {rt->anchorMin.x, rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y, rt->pivot.x, rt->pivot.y,
                      rt->anchoredPosition.x, rt->anchoredPosition.y})
        key += std::to_string(v) + ";";
    return key;
  };
  std::vector<SceneObject*> children;
  for (Transform* child : o.transform().children()) children.push_back(&child->sceneObject());
  std::vector<bool> taken(children.size(), false);
  for (size_t i = 0; i < children.size(); ++i) {
    if (taken[i]) continue;
    std::vector<SceneObject*> group{children[i]};
    bool hidden = !children[i]->activeSelf();
    // A halo never joins a group, neither as its first element nor as a later one.
    for (size_t j = i + 1; j < children.size() && !Halo(*children[i]); ++j)
      if (!taken[j] && !Halo(*children[j]) && slot(*children[j]) == slot(*children[i]) &&
          children[j]->GetComponent<RectTransform>()) {
        group.push_back(children[j]);
        hidden = hidden || !children[j]->activeSelf();
        taken[j] = true;
      }
    // Elements in one place that are all active as loaded are meant to be seen together, so they
    // form no group and may be reported as overlapping.
    if (!hidden) {
      // Shown as loaded and without alternatives: its own children may still switch.
      for (SceneObject* c : group) Collect(*c, layer);
      continue;
    }
    layer.groups.push_back(group);
    // Goes on below the alternatives too, so that a hidden element inside a card gets a group of
    // its own.
    for (SceneObject* c : group) Collect(*c, layer);
  }
}

void UiScreens::ForEach(const Check& check) {
  auto restore = [this] {
    for (const auto& [o, active] : loaded_) o->SetActive(active);
  };
  for (const Layer& layer : layers_) {
    // There are as many states as the largest group has elements, not every combination: groups of
    // 3 and 2 show (0, 0), (1, 1), (2, 0).
    for (size_t k = 0; k < layer.states; ++k) {
      // Each state starts from the loaded flags, so nothing switched for the last one leaks into
      // the next.
      restore();
      for (SceneObject* m : layer.members)
        for (Transform* t = &m->transform(); t && &t->sceneObject() != &canvas_; t = t->parent()) t->sceneObject().SetActive(true);
      std::string shown;
      for (const auto& group : layer.groups)
        for (size_t i = 0; i < group.size(); ++i) {
          // A group of one is on in every state, as k % 1 is 0; smaller groups start over when
          // they run out.
          const bool on = i == k % group.size();
          group[i]->SetActive(on);
          if (on && group.size() > 1) shown += (shown.empty() ? " with " : ", ") + group[i]->name;
        }
      check(layer.name + shown, layer.members);
    }
  }
  restore();
}

std::vector<std::string> LayoutProblems(const UiSystem& ui, const std::vector<SceneObject*>& members) {
  std::vector<std::string> problems;
  const Box screen{0, 0, static_cast<float>(ui.width()), static_cast<float>(ui.height())};
  std::vector<std::pair<const SceneObject*, std::vector<Box>>> neighbours;
  for (const SceneObject* m : members) {
    if (const std::optional<Box> b = Solid(*m)) {
      // Check tests children against the screen but not the element it is given, so the members
      // are tested here.
      if (!b->Inside(screen, kSlack)) problems.push_back(m->Path() + " leaves the screen");
      std::vector<Box> pieces;
      Pieces(*m, pieces);
      for (const auto& [other, others] : neighbours)
        if (PiecesOverlap(pieces, others)) problems.push_back(m->Path() + " overlaps " + other->Path());
      neighbours.push_back({m, std::move(pieces)});
    }
    Check(ui, *m, screen, problems);
  }
  return problems;
}

std::vector<std::string> TextSizeProblems(const std::vector<SceneObject*>& members, float min_pixels) {
  std::vector<std::string> problems;
  for (const SceneObject* m : members)
    ForEachText(*m, [&](const SceneObject& o, const Text& t) {
      const float px = static_cast<float>(t.fontSize) * std::fabs(o.transform().lossyScale().y);
      // The small tolerance lets a text of exactly the wanted size pass when scaling leaves a
      // rounding error.
      if (px < min_pixels - 1e-3f)
        problems.push_back(o.Path() + " is " + std::to_string(px) + " px high (\"" + t.text + "\")");
    });
  return problems;
}

std::vector<std::string> ContrastProblems(const std::vector<SceneObject*>& members, float min_ratio) {
  std::vector<std::string> problems;
  for (const SceneObject* m : members)
    ForEachText(*m, [&](const SceneObject& o, const Text& t) {
      const std::vector<Color> plates = PlatesBehind(o, t);
      // 21 is the highest ratio there is, so the first world always sets the value.
      float worst = 21;
      for (const Rgb world : {Rgb{1, 1, 1}, Rgb{0, 0, 0}}) {
        Rgb back = world;
        // The plates come nearest first, so they are blended from the back of the list, farthest
        // first. White text on a half-transparent black plate gets 21 over black but only about 4
        // over white, and the 4 counts.
        for (auto it = plates.rbegin(); it != plates.rend(); ++it) back = back.Over(*it);
        // The text is blended too, so a faded one loses contrast with its alpha.
        const Rgb ink = back.Over(t.color);
        worst = std::min(worst, ContrastRatio(ink.r, ink.g, ink.b, back.r, back.g, back.b));
      }
      if (worst < min_ratio) {
        std::ostringstream s;
        s << o.Path() << " (\"" << t.text << "\") has a contrast of " << worst << ":1"
          << (plates.empty() ? " over the world, with no plate behind it" : " against its plate");
        problems.push_back(s.str());
      }
    });
  return problems;
}

}  // namespace furrow::test
