// The player's display choices survive a restart through the store, broken values come back
// clamped to what the menu offers, and the frame cap paces frames without bursts after a late one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/app/display_settings.h"
#include "platform/app/frame_pacer.h"
#include "platform/render/display.h"
#include "platform/store/settings_store.h"

namespace furrow::test {
namespace {

TEST(DisplaySettings, ChoicesGoThroughTheStoreAndKeysNotKeptLeaveTheDisplayAlone) {
  SettingsStore store;
  Display fresh;
  LoadDisplaySettings(store, fresh);
  EXPECT_EQ(fresh.uiScale(), 0) << "nothing kept: the UI follows the screen";
  EXPECT_EQ(fresh.renderScale(), fresh.quality().renderScale);
  EXPECT_EQ(fresh.frameCap(), 0);
  EXPECT_TRUE(fresh.vSync);

  Display chosen;
  chosen.SetUiScale(1.5f);
  chosen.SetRenderScaleChoice(0.6f);
  chosen.SetFrameCap(30);
  chosen.vSync = false;
  SaveDisplaySettings(store, chosen);

  Display next;
  LoadDisplaySettings(store, next);
  EXPECT_FLOAT_EQ(next.uiScale(), 1.5f);
  EXPECT_FLOAT_EQ(next.renderScale(), 0.6f) << "the player's render scale wins over the level's";
  EXPECT_EQ(next.frameCap(), 30);
  EXPECT_FALSE(next.vSync);
}

TEST(DisplaySettings, KeptValuesOutsideTheMenusRangesAreClamped) {
  struct Case {
    float ui, render;
    int cap;
    float want_ui, want_render_choice;
    int want_cap;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{5, 3, 100000, 2, 1, 1000}, Case{0.1f, 0.01f, 1, 0.75f, 0.5f, 10},
                        Case{-1, -1, -30, 0, 0, 0}, Case{nan, nan, 0, 0, 0, 0}}) {
    SettingsStore store;
    store.SetFloat(display_keys::kUiScale, c.ui);
    store.SetFloat(display_keys::kRenderScale, c.render);
    store.SetInt(display_keys::kFrameCap, c.cap);
    Display display;
    LoadDisplaySettings(store, display);
    EXPECT_EQ(display.uiScale(), c.want_ui) << c.ui;
    EXPECT_EQ(display.renderScaleChoice(), c.want_render_choice) << c.render;
    EXPECT_EQ(display.frameCap(), c.want_cap) << c.cap;
  }
}

TEST(FramePacer, FramesStartAPeriodApartAndALateFrameIsNotMadeUpFor) {
  using namespace std::chrono;
  using Clock = FramePacer::Clock;
  FramePacer pacer;
  const Clock::time_point t0{};
  EXPECT_EQ(pacer.WaitBefore(t0, 0), Clock::duration::zero()) << "no cap, no wait";
  EXPECT_EQ(pacer.WaitBefore(t0, 50), Clock::duration::zero()) << "the first frame starts at once";
  // A quick frame (5 ms of a 20 ms period) waits out the rest.
  EXPECT_EQ(duration_cast<milliseconds>(pacer.WaitBefore(t0 + 5ms, 50)), 15ms);
  // That frame started at 20 ms; the next one ran late, to 70 ms: it starts at once, and the one
  // after keeps a full period from it instead of hurrying to catch up.
  EXPECT_EQ(pacer.WaitBefore(t0 + 70ms, 50), Clock::duration::zero());
  EXPECT_EQ(duration_cast<milliseconds>(pacer.WaitBefore(t0 + 75ms, 50)), 15ms);
}

}  // namespace
}  // namespace furrow::test
