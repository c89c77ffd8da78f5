#pragma once
// What the app loop needs from the presentation side: a window (or none), events into the
// input state, and drawing plus audio after each frame. The UI itself runs inside the frame
// (a world system, see PresentationServices); the headless presenter lays it out at the
// requested screen size without drawing, so scripted touches hit the same widgets.
#include <memory>
#include <string>

namespace furrow {

class World;

// Where the window is and how big: what the player left it as, brought back at the next start.
struct WindowPlacement {
  bool known = false;      // false: no window (headless), or nothing remembered yet
  bool positioned = false; // x and y hold a place (else the window is centred)
  int x = 0, y = 0;
  int width = 1280, height = 720;  // the windowed size (kept while in full screen)
  bool fullscreen = false;
};

struct PresenterOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool positioned = false;  // x and y place the window; else it is centred
  int x = 0, y = 0;
  // The game's requests for full screen are declined (the command line asked for a window size).
  bool keepWindow = false;
  bool vsync = true;
  std::string title = "Furrow";
  // When set, the sound is mixed into this WAV file, exactly the frames' time of it, instead of
  // being played (a headless run writes the same file every time).
  std::string soundFile;
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Sets up the window, GL, UI and audio (or their null forms). False with a message on failure.
  virtual bool Open(const PresenterOptions& options, std::string& error) = 0;
  // Registers the presentation services (renderer, audio, UI, device) with a new world.
  virtual void Attach(World& world) = 0;
  // Feeds window events into the world's input; false once the player closes the window.
  virtual bool PumpEvents(World& world) = 0;
  // Draws the frame and updates audio, after the frame.
  virtual void Present(World& world) = 0;
  // Writes the last presented frame as PNG; false with a message when it cannot.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
  // The window as the player left it (not known without a window).
  virtual WindowPlacement Placement() const { return {}; }
  virtual void Close() = 0;
};

}  // namespace furrow
