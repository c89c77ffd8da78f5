#pragma once
// The game's command line. Every option has a default, so the bare executable plays the game.
#include <optional>
#include <string>
#include <vector>

namespace furrow {

// A headless frame is at least a tenth of a millisecond: a smaller one is 0 to the clock, or
// so small that a run of a few seconds never ends.
constexpr float kMinFrameTime = 1e-4f;
constexpr float kMaxFrameTime = 1.0f;

struct AppOptions {
  bool headless = false;
  std::string scene;            // empty: scene index 0
  double seconds = -1;          // stop after this much run time (unscaled); < 0: no limit
  long frames = -1;             // stop after this many frames; < 0: no limit
  float frameTime = 1.0f / 60;  // headless frame time (fixed, for repeatable runs)
  bool frameTimeGiven = false;  // --frame-time was given: a window runs on it too
  unsigned long long seed = 1;
  std::string storePath;        // empty: the per-user data folder
  std::string scriptPath;
  std::string dumpPath;
  double dumpEvery = -1;        // seconds between trace dumps; < 0: one dump at the end
  int width = 1280, height = 720;
  bool sizeGiven = false;       // --size was given (else the window keeps its last size)
  bool fullscreen = false;
  std::string screenshotPath;
  std::string soundPath;        // the run's sound mixed into this WAV file
  std::string assetFolder;      // empty: the build's asset folder
  std::string autoplay;         // the program's automatic player to run (empty: none)
  bool help = false;
  bool version = false;
  bool quiet = false;           // the log's ordinary lines stay in its file, off stderr
};

// Parses argv; returns the options, or nothing with `error` set to a one-line message.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace furrow
