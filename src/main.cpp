// The game executable: plays the game in a window, or runs it headless for tests and
// automation (see --help and docs/automation.md).
#include "game_components.h"
#include "game_setup.h"

int main(int argc, char** argv) {
  furrow::RegisterGameComponents();
  furrow::AppHooks hooks = furrow::GameAppHooks(furrow::FindAssetFolder(FURROW_ASSET_DIR));
  hooks.version = "furrow " FURROW_VERSION;
  return furrow::RunApp(argc, argv, hooks);
}
