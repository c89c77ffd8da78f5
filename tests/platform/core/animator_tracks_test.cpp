// An animator's track may animate any declared field, the animator's own tracks included: the
// track that replaces the list being walked finishes its pass over the new list without
// touching the old one. (Here rather than with the other animator tests: this suite also runs
// under the sanitizers, which is where a walk over a freed list shows.)
#include <gtest/gtest.h>

#include "platform/render/animator.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

Json RaiseArm(float height) {
  return {{"parameter", "up"}, {"target", "Arm"}, {"field", "localPosition"},
          {"off", {0, 0, 0}},  {"on", {0, height, 0}}, {"seconds", 0}};
}

TEST(AnimatorTracks, ATrackThatReplacesTheTracksEndsThePassOnTheNewList) {
  RegisterRenderComponents();
  // Many more tracks than before, so the list moves in memory.
  Json replacement = Json::array();
  for (int i = 0; i < 40; ++i) replacement.push_back(RaiseArm(5));
  const Json self = {{"parameter", "up"}, {"component", "Animator"}, {"field", "tracks"},
                     {"off", replacement},  {"on", replacement},        {"seconds", 0}};
  for (const bool self_first : {true, false}) {
    SCOPED_TRACE(self_first ? "replacing track first" : "replacing track last");
    const Json tracks = self_first ? Json::array({self, RaiseArm(1), RaiseArm(2)}) : Json::array({RaiseArm(1), RaiseArm(2), self});
    const Json scene = {{"objects",
                         {{{"name", "Rig"},
                           {"components",
                            {{{"type", "Animator"},
                              {"fields", {{"parameters", {{{"name", "up"}, {"value", true}}}}, {"tracks", tracks}}}}}},
                           {"children", {{{"name", "Arm"}}}}}}}};
    World world;
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson(scene, "Rig", &error)) << error;
    LogCapture log;
    world.RunFrame(0.02f);  // Start
    world.RunFrame(0.02f);  // Update
    const Animator* animator = world.FindByPath("/Rig")->GetComponent<Animator>();
    ASSERT_EQ(animator->tracks.size(), 40u);
    EXPECT_FLOAT_EQ(world.FindByPath("/Rig/Arm")->transform().localPosition().y, 5);
    EXPECT_FALSE(log.Contains("error")) << log.text();
  }
}

}  // namespace
}  // namespace furrow::test
