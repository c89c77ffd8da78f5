// The window comes back as the player left it: place, windowed size and full screen from the
// store, unless the command line says otherwise; broken kept sizes are not used.
#include <gtest/gtest.h>

#include "platform/app/command_line.h"
#include "platform/app/window_memory.h"
#include "platform/store/settings_store.h"

namespace furrow::test {
namespace {

PresenterOptions StartWith(const SettingsStore& store, const std::vector<std::string>& args) {
  std::string error;
  const std::optional<AppOptions> options = ParseCommandLine(args, error);
  EXPECT_TRUE(options) << error;
  PresenterOptions window;
  window.width = options->width;
  window.height = options->height;
  window.fullscreen = options->fullscreen;
  ApplyRememberedWindow(store, *options, window);
  return window;
}

TEST(WindowMemory, TheNextStartOpensTheWindowAsItWasLeftUnlessTheCommandLineSaysOtherwise) {
  SettingsStore store;
  PresenterOptions first = StartWith(store, {});
  EXPECT_FALSE(first.positioned) << "nothing kept: centred";
  EXPECT_EQ(first.width, 1280);
  EXPECT_FALSE(first.fullscreen);

  WindowPlacement left;
  left.known = left.positioned = true;
  left.x = 140;
  left.y = 60;
  left.width = 1600;
  left.height = 900;
  left.fullscreen = true;
  RememberWindow(store, left);

  struct Case {
    std::vector<std::string> args;
    int width, height;
    bool fullscreen;
  } cases[] = {
      {{}, 1600, 900, true},
      {{"--size", "800x600"}, 800, 600, true},
      {{"--fullscreen"}, 1600, 900, true},
  };
  for (const Case& c : cases) {
    const PresenterOptions w = StartWith(store, c.args);
    EXPECT_TRUE(w.positioned);
    EXPECT_EQ(w.x, 140);
    EXPECT_EQ(w.y, 60);
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.height, c.height);
    EXPECT_EQ(w.fullscreen, c.fullscreen);
  }

  // The player left full screen with F11 last time: the next start is windowed.
  left.fullscreen = false;
  RememberWindow(store, left);
  EXPECT_FALSE(StartWith(store, {}).fullscreen);

  // A headless run or a window that never opened leaves what was kept alone.
  RememberWindow(store, WindowPlacement{});
  EXPECT_EQ(StartWith(store, {}).width, 1600);

  // A kept size nobody could have left (a hand-edited or broken store) is not used.
  store.SetInt(window_keys::kWidth, 5);
  store.SetInt(window_keys::kHeight, 1000000);
  const PresenterOptions broken = StartWith(store, {});
  EXPECT_EQ(broken.width, 1280);
  EXPECT_EQ(broken.height, 720);
}

}  // namespace
}  // namespace furrow::test
