// The game executable: plays the game in a window, or runs it headless for tests and
// automation (see --help and docs/automation.md).
#include "game_components.h"
#include "game_setup.h"

int main(int argc, char** argv) {
  furrow::RegisterGameComponents();
  return furrow::RunApp(argc, argv, furrow::GameAppHooks(FURROW_ASSET_DIR));
}
