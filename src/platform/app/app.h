#pragma once
// The app: reads the command line, builds the world with its services, loads the first scene
// and runs frames until the player quits or the run's limit is reached; in headless runs it
// also drives the automation script and writes the state dump.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/command_line.h"
#include "platform/app/presenter.h"

namespace furrow {

class World;

// An automatic player that a program offers by name (--autoplay NAME): the scene it plays in
// when the command line names none, what it adds to the world once that scene is loaded, and
// how far it has come. A headless run ends when it is done or has given up.
enum class AutoplayState { Playing, Done, GaveUp };
struct Autoplay {
  std::string scene;
  std::function<void(World&)> start;
  std::function<AutoplayState(World&)> state;
};

// What a particular program (the game, a test) plugs into the app. The app itself gives every
// world the settings store and physics.
struct AppHooks {
  // Makes the window presenter, or the headless one. Unset: a presenter that shows nothing.
  std::function<std::unique_ptr<Presenter>(bool headless)> make_presenter;
  // The asset folder when --assets is not given.
  std::string default_asset_folder;
  // What --version prints.
  std::string version = "furrow";
  // What the program puts into each world before its first scene loads, once the world has
  // its store and presentation (the player's controls onto the input). Unset: nothing.
  std::function<void(World&)> prepare_world;
  // The automatic player called NAME, or nothing (with `error` set) when there is none.
  std::function<std::optional<Autoplay>(const std::string& name, std::string& error)> find_autoplay;
};

// Runs the whole program; returns the process exit code: 0 done, 1 could not start (a scene or
// the window), 2 bad command line, script or store file (an output that would overwrite the
// store or the script, a --store file that is no database at all), 3 an output file could not
// be written (the dump or the screenshot), 4 already running, 5 the automatic player gave up.
int RunApp(int argc, char** argv, const AppHooks& hooks);
// The same with parsed options (tests call this to run scenes in-process).
int RunApp(const AppOptions& options, const AppHooks& hooks);

// A presenter with no window, no drawing and no audio.
std::unique_ptr<Presenter> MakeNullPresenter();

}  // namespace furrow
