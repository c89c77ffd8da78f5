// The game map's HUD at the desktop size and at two phone shapes: with the driving HUD and
// with each panel the game opens, nothing visible sticks out of the screen or out of the plate
// it sits on, and no two visible neighbours overlap. A check over the UI tree, not pictures.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/presentation_services.h"
#include "support/shipped_map_test.h"

namespace furrow::test {
namespace {

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o, float slack) const {
    return x0 < o.x1 - slack && o.x0 < x1 - slack && y0 < o.y1 - slack && o.y0 < y1 - slack;
  }
  bool Inside(const Box& o, float slack) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
  void Add(const Box& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

std::optional<Box> ScreenBox(const SceneObject& o) {
  const RectTransform* rect = o.GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  const auto c = rect->GetScreenCorners();
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vector2& p : c) b.Add({p.x, p.y, p.x, p.y});
  return b;
}

bool Drawn(const SceneObject& o) { return o.GetComponent<Graphic>() != nullptr; }

class HudLayout : public ShippedMapTest {
 protected:
  void SetUp() override {
    ShippedMapTest::SetUp();
    world.RunFrame(0.02f);
  }

  // The union of everything drawn in `o`'s visible subtree, or nothing.
  std::optional<Box> Solid(const SceneObject& o) {
    if (!o.activeInHierarchy()) return std::nullopt;
    std::optional<Box> solid;
    if (Drawn(o)) solid = ScreenBox(o);
    for (Transform* child : o.transform().children())
      if (auto b = Solid(child->sceneObject())) {
        if (solid) solid->Add(*b);
        else solid = b;
      }
    return solid;
  }

  // Every problem under `o`, by path: out of the screen, out of its plate, on a neighbour.
  void Check(const SceneObject& o, const Box& screen, std::vector<std::string>& problems) {
    if (!o.activeInHierarchy()) return;
    const std::optional<Box> own = ScreenBox(o);
    std::vector<std::pair<const SceneObject*, Box>> drawnChildren;
    for (Transform* child : o.transform().children()) {
      const SceneObject& c = child->sceneObject();
      const std::optional<Box> b = Solid(c);
      if (!b) continue;
      if (!b->Inside(screen, 1)) problems.push_back(c.Path() + " leaves the screen");
      if (own && Drawn(o) && !b->Inside(*own, 1)) problems.push_back(c.Path() + " sticks out of " + o.Path());
      for (const auto& [other, ob] : drawnChildren)
        if (b->Overlaps(ob, 1)) problems.push_back(c.Path() + " overlaps " + other->Path());
      drawnChildren.push_back({&c, *b});
      Check(c, screen, problems);
    }
  }

  std::vector<std::string> Problems(const char* root, int w, int h) {
    services.ui.Layout(world, w, h);
    std::vector<std::string> problems;
    const SceneObject* o = world.FindByPath(root, true);
    if (!o) return {std::string("no ") + root};
    const Box screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    if (auto b = Solid(*o); b && !b->Inside(screen, 1)) problems.push_back(std::string(root) + " leaves the screen");
    Check(*o, screen, problems);
    return problems;
  }

};

TEST_F(HudLayout, EveryPanelFitsTheDesktopAndPhoneScreens) {
  struct Screen {
    int w, h;
  } screens[] = {{1280, 720}, {2400, 1080}, {1080, 2400}};
  // Each panel the game shows, on its own over the driving HUD (they open over it).
  const char* panels[] = {"/Canvas/Control Mode", "/Canvas/Pause Menu", "/Canvas/Tutorials/Card 0",
                          "/Canvas/Tutorials/Card 6", "/Canvas/Warnings/Warning 2", "/Canvas/Out Of Fuel",
                          "/Canvas/No Money", "/Canvas/Seed Info", "/Canvas/Full Map"};
  // The implement buttons the driving HUD shows together: none, detach and start work (an idle
  // implement on a field), stop work alone (a working one).
  const std::vector<std::vector<std::string>> implementButtons = {{}, {"Detach", "Start Work"}, {"Stop Work"}};
  for (const char* set : {"Buttons Set", "Wheel Set", "Tilt Set"}) {
    for (const char* other : {"Buttons Set", "Wheel Set", "Tilt Set"})
      world.FindByPath(std::string("/Canvas/Panels/Controls/") + other, true)->SetActive(std::string(other) == set);
    for (const std::vector<std::string>& shown : implementButtons) {
      for (const char* button : {"Detach", "Start Work", "Stop Work"}) {
        SceneObject* b = world.FindByPath(std::string("/Canvas/Panels/Controls/") + button, true);
        ASSERT_NE(b, nullptr) << button;
        b->SetActive(std::find(shown.begin(), shown.end(), button) != shown.end());
      }
      for (const Screen& s : screens) {
        for (const std::string& p : Problems("/Canvas/Panels", s.w, s.h))
          ADD_FAILURE() << s.w << "x" << s.h << " driving HUD with the " << set << " and " << shown.size()
                        << " implement buttons: " << p;
      }
    }
  }
  for (const char* panel : panels) {
    SceneObject* o = world.FindByPath(panel, true);
    ASSERT_NE(o, nullptr) << panel;
    for (Transform* t = &o->transform(); t; t = t->parent()) t->sceneObject().SetActive(true);
    for (const Screen& s : screens)
      for (const std::string& p : Problems(panel, s.w, s.h)) ADD_FAILURE() << s.w << "x" << s.h << ": " << p;
  }
}

}  // namespace
}  // namespace furrow::test
