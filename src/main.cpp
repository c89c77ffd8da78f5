// The game executable: plays the game in a window, or runs it headless for tests and
// automation (see --help and docs/automation.md).
#include "game_setup.h"
#include "platform/app/app.h"

int main(int argc, char** argv) {
  furrow::RegisterAllComponents();
  return furrow::RunApp(argc, argv, furrow::GameAppHooks(FURROW_ASSET_DIR));
}
