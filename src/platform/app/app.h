#pragma once
// The app: reads the command line, builds the world with its services, loads the first scene
// and runs frames until the player quits or the run's limit is reached; in headless runs it
// also drives the automation script and writes the state dump.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/command_line.h"
#include "platform/app/presenter.h"

namespace furrow {

class World;

// What a particular program (the game, a test) plugs into the app.
struct AppHooks {
  // Makes the window presenter, or the headless one. Unset: a presenter that shows nothing.
  std::function<std::unique_ptr<Presenter>(bool headless)> make_presenter;
  // Attaches the services the world needs (physics, the settings store...). Returns false
  // with a message when the game cannot start (for example when it is already running).
  std::function<bool(World&, const AppOptions&, std::string& error)> attach_services;
  // Releases what attach_services made, after the world's objects are gone.
  std::function<void()> detach_services;
  // The asset folder when --assets is not given.
  std::string default_asset_folder;
};

// Runs the whole program; returns the process exit code: 0 done, 1 could not start (a scene or
// the window), 2 bad command line or script, 3 a service refused to start, 4 already running.
int RunApp(int argc, char** argv, const AppHooks& hooks);
// The same with parsed options (tests call this to run scenes in-process).
int RunApp(const AppOptions& options, const AppHooks& hooks);

// A presenter with no window, no drawing and no audio.
std::unique_ptr<Presenter> MakeNullPresenter();

}  // namespace furrow
