#pragma once
// Makes every game component type known to scene files, the script and the state dump.

namespace furrow {

// Registers the platform's components and the game's (once per process; calling again is
// harmless).
void RegisterGameComponents();

}  // namespace furrow
