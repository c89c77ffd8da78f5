#include "platform/ui/pad_navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace furrow {

namespace {

// Off to the side counts this much more than straight ahead.
constexpr float kSidePenalty = 2;
// A focused slider moves by this share of its range per press (a whole number at least).
constexpr float kSliderStep = 0.1f;

bool IsUnder(const Transform* t, const Transform& root) {
  for (; t; t = t->parent())
    if (t == &root) return true;
  return false;
}

}  // namespace

void PadNavigation::Declare(Declaration<PadNavigation>& d) {
  d.Field("backButton", &PadNavigation::backButton)
      .Field("backKey", &PadNavigation::backKey)
      .Field("preferred", &PadNavigation::preferred);
}

int NearestInDirection(const std::vector<PadTarget>& targets, Vector2 from, Vector2 dir) {
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Vector2 d = targets[i].centre - from;
    const float along = Vector2::Dot(d, dir);
    if (along <= 1) continue;
    const float side = std::fabs(d.x * dir.y - d.y * dir.x);
    const float score = along + kSidePenalty * side;
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

// The panel on top (the last one drawn that has a control to reach) and its controls; a panel
// inside another one owns its own controls.
std::vector<PadTarget> PadNavigator::Targets(World& world, const UiSystem& ui, PadNavigation*& top) const {
  std::vector<PadTarget> targets, panelTargets;
  top = nullptr;
  std::vector<Selectable*> controls;
  for (PadNavigation* panel : world.Running<PadNavigation>()) {
    controls.clear();
    panelTargets.clear();
    panel->sceneObject().GetComponentsInChildren<Selectable>(controls);
    for (Selectable* s : controls) {
      if (!s->isActiveAndEnabled() || !s->IsInteractable() || !s->focusable()) continue;
      if (s->sceneObject().GetComponentInParent<PadNavigation>() != panel) continue;
      const RectTransform* rect = s->sceneObject().GetComponent<RectTransform>();
      if (!rect) continue;
      const auto c = rect->GetScreenCorners();
      float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
      for (const Vector2& p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      const Vector2 centre{(x0 + x1) / 2, (y0 + y1) / 2};
      // Only what a finger could reach there: not under another panel, not off screen. A
      // control scrolled out of its window counts where the window shows: moving the focus
      // to it scrolls it into view.
      const ScrollView* window = s->sceneObject().GetComponentInParent<ScrollView>();
      const RectTransform* window_rect = window ? window->sceneObject().GetComponent<RectTransform>() : nullptr;
      Vector2 probe = centre;
      const Transform* under = &s->transform();
      if (window_rect) {
        const auto w = window_rect->GetScreenCorners();
        probe = (w[0] + w[2]) * 0.5f;
        if (const SceneObject* in_view = ui.Raycast(centre); in_view && IsUnder(&in_view->transform(), s->transform()))
          probe = centre;
        else under = &window->transform();
      }
      const SceneObject* hit = ui.Raycast(probe);
      if (!hit || !IsUnder(&hit->transform(), *under)) continue;
      panelTargets.push_back({s, centre, Rect(x0, y0, x1 - x0, y1 - y0)});
    }
    if (!panelTargets.empty()) {
      top = panel;
      targets.swap(panelTargets);
    }
  }
  return targets;
}

void PadNavigator::Frame(World& world, const UiSystem& ui) {
  ring_.reset();
  Input& input = world.input();
  Gamepad& pad = input.pad();
  // Without a pad (the usual case) the panels on screen are not even looked at.
  if (!pad.connected()) {
    focused_ = {};
    return;
  }
  PadNavigation* panel = nullptr;
  const std::vector<PadTarget> targets = Targets(world, ui, panel);
  if (targets.empty()) {
    focused_ = {};
    return;
  }
  // The panel's pad buttons are its own while it is up.
  const bool up = pad.GetButtonDown(PadButton::DpadUp), down = pad.GetButtonDown(PadButton::DpadDown);
  const bool left = pad.GetButtonDown(PadButton::DpadLeft), right = pad.GetButtonDown(PadButton::DpadRight);
  const bool press = pad.GetButtonDown(PadButton::South), back = pad.GetButtonDown(PadButton::East);
  for (PadButton b : {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight,
                      PadButton::South, PadButton::East})
    pad.Consume(b);
  if (input.lastDevice() != InputDevice::Gamepad) return;

  auto index_of = [&targets](const Selectable* s) {
    for (size_t i = 0; i < targets.size(); ++i)
      if (targets[i].control == s) return static_cast<int>(i);
    return -1;
  };
  int at = index_of(focused_.get());
  const int preferred = panel ? index_of(panel->preferred.get()) : -1;
  if (at < 0) {
    // The panel's preferred control, else its first in its own order (the scene's): where its
    // designer starts.
    at = preferred >= 0 ? preferred : 0;
    moved_ = false;
  } else if (!moved_ && preferred >= 0 && at != preferred) {
    at = preferred;  // it has just appeared (a card's close once it is allowed)
  } else {
    Slider* slider = dynamic_cast<Slider*>(targets[static_cast<size_t>(at)].control);
    if (slider && (left || right)) {
      const float step = slider->wholeNumbers ? std::max(1.f, std::round((slider->maxValue - slider->minValue) * kSliderStep))
                                              : (slider->maxValue - slider->minValue) * kSliderStep;
      slider->SetValue(slider->value + (right ? step : -step));
    } else {
      const Vector2 from = targets[static_cast<size_t>(at)].centre;
      int next = -1;
      if (up) next = NearestInDirection(targets, from, {0, 1});
      if (down) next = NearestInDirection(targets, from, {0, -1});
      if (left) next = NearestInDirection(targets, from, {-1, 0});
      if (right) next = NearestInDirection(targets, from, {1, 0});
      if (next >= 0) {
        at = next;
        moved_ = true;
      }
    }
  }
  Selectable* focus = targets[static_cast<size_t>(at)].control;
  focused_ = focus;
  ring_ = targets[static_cast<size_t>(at)].screen;
  if (press) {
    if (auto* button = dynamic_cast<Button*>(focus)) button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(focus)) toggle->Click();
  }
  if (back) {
    Button* backButton = panel ? panel->backButton.get() : nullptr;
    if (backButton) backButton->Click();
    else if (!panel || panel->backKey) input.PressBack();
  }
}

}  // namespace furrow
