// The UI check finds what it is for on a small screen made to fail: neighbours that overlap,
// a widget out of its plate, a panel shown later that leaves the screen, a clipped text, a
// small text and a faint one; and it shows alternatives in one place one at a time, so that
// they never count as overlapping each other.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "ui_audit.h"

namespace furrow::test {
namespace {

// Offsets run from the parent's centre. A spans -110 to -10 and B -50 to 50, so they share 40. Out
// reaches 210 where the plate ends at 200, and Later spans 600 to 800 where a 1280 wide screen
// ends at 640. On and Off share a position but not a size, and stay 25 clear of A and B.
const char* kScreen = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
  "children": [
    {"name": "Plate", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
      {"type": "Image", "fields": {"color": [0.1, 0.1, 0.1, 1]}}],
     "children": [
      {"name": "A", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-60, 0], "sizeDelta": [100, 50]}}, {"type": "Image"}]},
      {"name": "B", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [100, 50]}}, {"type": "Image"}]},
      {"name": "Out", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [190, 0], "sizeDelta": [40, 40]}}, {"type": "Image"}]},
      {"name": "On", "active": false, "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 70], "sizeDelta": [60, 40]}}, {"type": "Image"}]},
      {"name": "Off", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 70], "sizeDelta": [80, 40]}}, {"type": "Image"}]},
      {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -70], "sizeDelta": [60, 24]}},
        {"type": "Text", "fields": {"text": "far too long for it", "fontSize": 11, "wrap": false, "color": [0.2, 0.2, 0.2, 1]}}]}]},
    {"name": "Later", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [700, 0], "sizeDelta": [200, 100]}},
      {"type": "Image"}]}]}]})";

// Matches the whole line, so the wording and the order of the two paths count.
bool Has(const std::vector<std::string>& problems, const std::string& line) {
  return std::find(problems.begin(), problems.end(), line) != problems.end();
}

TEST(UiAudit, FindsWhatIsWrongAndShowsAlternativesInTurn) {
  // The JSON names its components by type, so the types are registered before it is loaded.
  RegisterUiComponents();
  World world;
  UiSystem ui;
  std::string error;
  ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kScreen), "Audit", &error)) << error;
  UiScreens screens(*world.FindByPath("/Canvas"));
  std::vector<std::string> names, layout, sizes, contrast;
  screens.ForEach([&](const std::string& screen, const std::vector<SceneObject*>& members) {
    // Laid out anew for each state, before the checks measure the elements that were just switched
    // on.
    ui.Layout(world, 1280, 720);
    names.push_back(screen);
    for (const std::string& p : LayoutProblems(ui, members)) layout.push_back(p);
    for (const std::string& p : TextSizeProblems(members, 12)) sizes.push_back(p);
    for (const std::string& p : ContrastProblems(members, 4.5f)) contrast.push_back(p);
  });
  // Later stands last in the tree but comes first here, as layers of their own precede the shared
  // one. On and Off make one group of two, hence two states.
  EXPECT_EQ(names, (std::vector<std::string>{"/Canvas/Later", "/Canvas (its own screen) with On",
                                             "/Canvas (its own screen) with Off"}));
  EXPECT_TRUE(Has(layout, "/Canvas/Later leaves the screen"));
  EXPECT_TRUE(Has(layout, "/Canvas/Plate/B overlaps /Canvas/Plate/A"));
  EXPECT_TRUE(Has(layout, "/Canvas/Plate/Out sticks out of /Canvas/Plate"));
  // There is one label that does not fit, seen once in each of the two states of the shared layer.
  // The size and contrast counts below are 2 for the same reason.
  EXPECT_EQ(std::count_if(layout.begin(), layout.end(), [](const std::string& p) { return p.find("clips its text") != std::string::npos; }), 2);
  // Shown together, the pair would be reported as Off overlapping On, the later sibling first. The
  // search for On covers a clash with the siblings before it.
  for (const std::string& p : layout) EXPECT_EQ(p.find("/Canvas/Plate/On overlaps"), std::string::npos) << p;
  for (const std::string& p : layout) EXPECT_EQ(p.find("/Canvas/Plate/Off overlaps"), std::string::npos) << p;
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_NE(sizes[0].find("/Canvas/Plate/Label is 11"), std::string::npos) << sizes[0];
  // Grey 0.2 on grey 0.1 gives about 0.083 / 0.060 = 1.4, well under 4.5. The plate is opaque, so
  // the white and black worlds give the same figure.
  ASSERT_EQ(contrast.size(), 2u);
  EXPECT_NE(contrast[0].find("/Canvas/Plate/Label"), std::string::npos) << contrast[0];
  // As it was loaded, after.
  EXPECT_FALSE(world.FindByPath("/Canvas/Later", true)->activeSelf());
  EXPECT_FALSE(world.FindByPath("/Canvas/Plate/On", true)->activeSelf());
  EXPECT_TRUE(world.FindByPath("/Canvas/Plate/Off", true)->activeSelf());
}

TEST(UiAudit, ContrastRatiosAreWcags) {
  // The two ends of the scale come first, then a grey whose luminance is about 0.181: 1.05 / 0.231
  // is 4.54.
  EXPECT_NEAR(ContrastRatio(1, 1, 1, 0, 0, 0), 21, 1e-3f);
  EXPECT_NEAR(ContrastRatio(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f), 1, 1e-6f);
  EXPECT_NEAR(ContrastRatio(118 / 255.0f, 118 / 255.0f, 118 / 255.0f, 1, 1, 1), 4.54f, 0.01f);  // #767676 on white
}

}  // namespace
}  // namespace furrow::test
