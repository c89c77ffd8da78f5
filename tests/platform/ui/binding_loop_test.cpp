// Bound calls that lead back to where they started: two buttons that click each other, a toggle
// that clicks itself, a long chain of buttons. One press runs each event at most once and logs
// the loop; nothing recurses until the stack runs out.
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

// A button under the canvas that presses the recorder, then runs `then` on `target`.
Json Clicker(const std::string& name, const std::string& target, const std::string& then) {
  return {{"name", name},
          {"components",
           {{{"type", "RectTransform"}},
            {{"type", "Button"},
             {"fields",
              {{"onClick",
                {{{"target", "/Game"}, {"method", "OpRecorder.Press"}}, {{"target", target}, {"method", then}}}}}}}}}};
}

class BindingLoops : public UiFixture {
 public:
  void LoadCanvas(const Json& children) {
    const Json canvas = {{{"name", "Canvas"},
                          {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
                          {"children", children}}};
    Load(canvas.dump());
  }
  size_t presses() const { return recorder->calls.size(); }
};

TEST_F(BindingLoops, TwoButtonsThatClickEachOtherRunOncePerPress) {
  LoadCanvas(Json::array({Clicker("A", "/Canvas/B", "Button.Click"), Clicker("B", "/Canvas/A", "Button.Click")}));
  LogCapture log;
  Find("/Canvas/A").GetComponent<Button>()->Click();
  EXPECT_EQ(presses(), 2u) << "A, then B, then A again refused";
  EXPECT_TRUE(log.Contains("/Canvas/A: an event of Button is already running")) << log.text();
  // The loop is refused each time, not only once.
  Find("/Canvas/B").GetComponent<Button>()->Click();
  EXPECT_EQ(presses(), 4u);
}

TEST_F(BindingLoops, AToggleBoundToItselfStopsAtItsOwnEvent) {
  const Json toggle = {{"name", "T"},
                       {"components",
                        {{{"type", "RectTransform"}},
                         {{"type", "Toggle"},
                          {"fields", {{"onValueChanged", {{{"target", "/Canvas/T"}, {"method", "Toggle.Click"}}}}}}}}}};
  LoadCanvas(Json::array({toggle}));
  LogCapture log;
  Toggle* t = Find("/Canvas/T").GetComponent<Toggle>();
  const bool before = t->isOn;
  t->Click();
  // The click flips it, its event clicks it back, and the event that click raises is refused.
  EXPECT_EQ(t->isOn, before);
  EXPECT_TRUE(log.Contains("/Canvas/T: an event of Toggle is already running")) << log.text();
}

TEST_F(BindingLoops, AChainOfButtonsStopsAtItsLimit) {
  Json chain = Json::array();
  constexpr int kButtons = 40;
  for (int i = 0; i < kButtons; ++i)
    chain.push_back(Clicker("B" + std::to_string(i), "/Canvas/B" + std::to_string((i + 1) % kButtons), "Button.Click"));
  LoadCanvas(chain);
  LogCapture log;
  Find("/Canvas/B0").GetComponent<Button>()->Click();
  EXPECT_EQ(presses(), 16u);
  EXPECT_TRUE(log.Contains("/Canvas/B16: an event of Button is one event too many in a chain of calls")) << log.text();
}

}  // namespace
}  // namespace furrow::test
