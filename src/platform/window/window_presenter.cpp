/*
 * Runs the game in an SDL window with OpenGL and ImGui. Open builds things in order of need:
 * window and context, renderer, ImGui, then the optional accelerometer and the gamepads. Each
 * frame PumpEvents turns SDL events into the world's Input and brings the window in line with the
 * display settings, and Present draws the scene, paints the UI over it and swaps. The drawable and
 * window sizes kept by UpdateScreenSize link the two halves: pointer positions are scaled by them
 * and the frame is rendered at them. Close takes everything down while the context is still alive.
 */
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/audio/openal/openal_backend.h"
#include "platform/device/desktop_device.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/user_paths.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_painter.h"
#include "platform/window/presentation_services.h"
#include "platform/window/presenters.h"
#include "platform/window/sdl_gamepads.h"
#include "platform/window/sdl_input.h"

namespace furrow {

namespace {

// Sound is optional: a failure is logged and comes back as null, not as an error that stops the
// presenter.
std::unique_ptr<AudioBackend> OpenSound() {
  std::string error;
  auto backend = CreateOpenAlDeviceBackend(error);
  if (!backend) log::Error("sound off: " + error);
  return backend;
}

class WindowPresenter final : public Presenter {
 public:
  // No share sheet on the desktop: a shared text goes onto the clipboard, with a notice.
  WindowPresenter() : services_(OpenSound(), CreateDesktopDevice()) {
    // Set in the body because it needs the device that services_ already holds.
    services_.share = std::make_unique<ClipboardShare>(*services_.device);
  }
  // The body runs before the members are destroyed, so renderer_ can still be shut down with its
  // context alive.
  ~WindowPresenter() override { Close(); }

  bool Open(const PresenterOptions& options, std::string& error) override;
  void Attach(World& world) override { services_.Attach(world); }
  bool PumpEvents(World& world) override;
  void Present(World& world) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  WindowPlacement Placement() const override { return placement_; }
  void Close() override;

 private:
  bool CreateContext(const PresenterOptions& options, std::string& error);
  void NoteWindowedPlace();
  void UpdateScreenSize();
  void UpdatePhysicalDpi();
  void HandleKey(World& world, const SDL_KeyboardEvent& e);
  Vector2 ToScreen(float window_x, float window_y) const;
  void SaveScreenshotToUserFolder();

  PresentationServices services_;
  GlRenderer renderer_;
  UiPainter painter_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  // Stays null when no accelerometer could be opened; PumpEvents then takes the tilt from the
  // keys.
  SDL_Sensor* accelerometer_ = nullptr;
  // Which of the two context attempts succeeded; the renderer and ImGui's shader version both
  // follow it.
  bool gles_ = false;
  bool imgui_ready_ = false;
  // What the window was last told to be. The wish lives in services_.display, and PumpEvents acts
  // when the two differ.
  bool full_screen_ = false;
  // Never below 1, since the scale factors divide by the window size.
  int drawable_w_ = 1, drawable_h_ = 1, window_w_ = 1, window_h_ = 1;
  // Set by F12 and served in Present, once the frame has been drawn.
  bool screenshot_due_ = false;
  PointerEmulation mouse_;
  TouchFingers fingers_;
  SdlGamepads gamepads_;
  WindowPlacement placement_;
};

bool WindowPresenter::CreateContext(const PresenterOptions& options, std::string& error) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Desktop OpenGL 3.3 core first; OpenGL ES 3.0 where that is all there is.
  for (int attempt = 0; attempt < 2 && !context_; ++attempt) {
    gles_ = attempt == 1;
    // The attributes take effect when a window is created, so they come before SDL_CreateWindow,
    // and the second attempt needs a new window rather than just a new context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // we draw into our own targets
    if (window_) SDL_DestroyWindow(window_);
    const int x = options.positioned ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = options.positioned ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!window_) {
      error = std::string("cannot create the window: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
  }
  if (!context_) {
    error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  // A driver may start with vsync on, so turning it off is asked for explicitly.
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  full_screen_ = options.fullscreen;
  placement_.known = true;
  // The requested size stands in until a windowed size is known, which matters when starting in
  // full screen, where NoteWindowedPlace does nothing.
  placement_.width = options.width;
  placement_.height = options.height;
  placement_.fullscreen = full_screen_;
  if (!full_screen_) NoteWindowedPlace();
  return true;
}

// The windowed place and size, while windowed: full screen keeps what it will go back to.
void WindowPresenter::NoteWindowedPlace() {
  if (!window_ || full_screen_) return;
  // A minimized or maximized window has no size worth going back to, so the last normal one is
  // kept.
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
  SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
  SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
  placement_.positioned = true;
}

bool WindowPresenter::Open(const PresenterOptions& options, std::string& error) {
  RegisterPresentationComponents();
  // Done before SDL starts, so a bad sound file fails without a window flashing up.
  if (!options.soundFile.empty() && !services_.MixSoundInto(options.soundFile, error)) {
    error = "sound file " + error;
    return false;
  }
  // Touches and the mouse stay apart: the mouse is turned into a finger by us.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Keeps the accelerometer from posing as a joystick; it is read as a sensor below. Like the
  // other hints, this is set before the subsystems that read it start.
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  if (!CreateContext(options, error)) return false;
  // Needs the current context and the gles_ value that CreateContext has just settled.
  if (!renderer_.Init(gles_, error)) {
    error = "renderer: " + error;
    return false;
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing of ImGui's own is saved
  painter_.LoadFonts();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  // The GLSL version has to match the context: ES 3.0 takes 300 es, desktop 3.3 core takes 330.
  ImGui_ImplOpenGL3_Init(gles_ ? "#version 300 es" : "#version 330 core");
  // Set only after both backends are up, because Close shuts both down on this flag alone.
  imgui_ready_ = true;

  // No sensor support is not an error. The search ends at the first accelerometer that opens; one
  // that fails to open leaves the pointer null and the loop goes on.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);

  const std::string data_folder = UserDataFolder();
  gamepads_.Open(data_folder.empty() ? std::string() : data_folder + "/gamecontrollerdb.txt");

  // Repeats what CreateContext did to the window; otherwise the first PumpEvents could see a
  // difference and switch modes.
  services_.display.SetFullScreen(options.fullscreen);
  services_.display.keepWindow = options.keepWindow;
  services_.display.vSync = options.vsync;
  // The size comes first, as the physical DPI is multiplied by the scale it sets.
  UpdateScreenSize();
  UpdatePhysicalDpi();
  return true;
}

void WindowPresenter::UpdatePhysicalDpi() {
  // SDL counts a screen's dots per inch in the units of its window sizes; the drawable has
  // dpiScale pixels for each. Where SDL cannot tell (no monitor size), the UI scale goes by
  // the points alone.
  float diagonal = 0;
  // With 110 dots per inch and a scale of 2 the result is 220; a failed query gives 0.
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayDPI(index, &diagonal, nullptr, nullptr) != 0) diagonal = 0;
  services_.display.SetPhysicalDpi(diagonal * services_.display.dpiScale());
}

void WindowPresenter::UpdateScreenSize() {
  SDL_GL_GetDrawableSize(window_, &drawable_w_, &drawable_h_);
  SDL_GetWindowSize(window_, &window_w_, &window_h_);
  // A size of 0 is raised to 1 before anything divides by it.
  drawable_w_ = std::max(drawable_w_, 1);
  drawable_h_ = std::max(drawable_h_, 1);
  window_w_ = std::max(window_w_, 1);
  window_h_ = std::max(window_h_, 1);
  // A 2560-pixel drawable in a 1280-point window gives a scale of 2.
  services_.display.SetScreenSize(drawable_w_, drawable_h_, static_cast<float>(drawable_w_) / static_cast<float>(window_w_));
}

Vector2 WindowPresenter::ToScreen(float x, float y) const {
  // Window points (top-left origin) to drawable pixels (bottom-left origin).
  const float sx = static_cast<float>(drawable_w_) / static_cast<float>(window_w_);
  // With a 1280 x 720 window over a 2560 x 1440 drawable, the point (100, 50) becomes (200, 1340).
  const float sy = static_cast<float>(drawable_h_) / static_cast<float>(window_h_);
  return {x * sx, static_cast<float>(drawable_h_) - y * sy};
}

void WindowPresenter::HandleKey(World& world, const SDL_KeyboardEvent& e) {
  const bool down = e.type == SDL_KEYDOWN;
  if (down && !e.repeat && e.keysym.scancode == SDL_SCANCODE_F11) {
    // Only the wish changes here; the window itself follows at the end of PumpEvents.
    services_.display.SetFullScreen(!services_.display.fullScreen());
    services_.display.keepWindow = !services_.display.fullScreen();  // the player's choice stands
  }
  if (down && !e.repeat && e.keysym.scancode == SDL_SCANCODE_F12) screenshot_due_ = true;
  // Auto-repeat is dropped, so a held key is one press until its release. F11 and F12 go on from
  // here to the game as keys too.
  if (e.repeat) return;
  const Key key = KeyFromScancode(e.keysym.scancode);
  if (key != Key::None) world.input().SetKey(key, down);
}

// Returns false when the window is gone or asked to close; events still queued behind that request
// are not read.
bool WindowPresenter::PumpEvents(World& world) {
  if (!window_) return false;
  Input& input = world.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Gamepads get the first look, and an event they take does not reach the switch.
    if (gamepads_.Handle(e, input.pad())) continue;
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        // Key releases go to whichever window has the focus next, so this one would not hear of
        // them.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.ReleaseAll();  // no key stays held
          input.SetFocused(false);
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.SetFocused(true);
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          NoteWindowedPlace();
        // A new size or pixel density (full screen, a resize, another monitor): the touches
        // and clicks queued behind it are already meant for the new layout.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
          UpdateScreenSize();
          UpdatePhysicalDpi();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(world, e.key); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const Vector2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // The input counts left 0, right 1 and all others 2, while mouse_ below is given SDL's own
        // button number.
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
        input.SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        if (e.type == SDL_MOUSEBUTTONDOWN) mouse_.Press(input, e.button.button, at, (SDL_GetModState() & KMOD_CTRL) != 0);
        else mouse_.Release(input, e.button.button);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports the opposite sign; negating it gives both settings the same
        // direction.
        input.AddScroll(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_.Move(input, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives fingers as fractions of the window from the top left: (0.25, 0.25) on 2560 x
        // 1440 is (640, 1080).
        const Vector2 at{e.tfinger.x * static_cast<float>(drawable_w_), (1 - e.tfinger.y) * static_cast<float>(drawable_h_)};
        const int id = fingers_.IdFor(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) input.TouchDown(id, at);
        else if (e.type == SDL_FINGERMOTION) input.TouchMove(id, at);
        else {
          // The touch ends under its id before the id is freed, so the next finger can take it
          // over.
          input.TouchUp(id);
          fingers_.Forget(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_SENSORUPDATE:
        // Other sensors may report too, so the event's id is checked against the one opened here.
        if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
          input.SetAcceleration(TiltFromAccelerometer(e.sensor.data));
        break;
      default: break;
    }
  }
  // Runs after the queue is empty, so the tilt reflects the keys as they stand this frame.
  if (!accelerometer_) input.SetAcceleration(TiltFromKeys(input));
  // The game may ask for full screen (the menu does at start-up).
  if (services_.display.fullScreen() != full_screen_) {
    // By the time the resize events of this switch are read, the flag already says full screen, so
    // NoteWindowedPlace does not record the desktop's size as the windowed one.
    full_screen_ = services_.display.fullScreen();
    SDL_SetWindowFullscreen(window_, full_screen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    placement_.fullscreen = full_screen_;
  }
  // Adaptive vsync reports -1, which counts as on, so it is not replaced by plain vsync while the
  // setting stays on.
  if (services_.display.vSync != (SDL_GL_GetSwapInterval() != 0)) SDL_GL_SetSwapInterval(services_.display.vSync ? 1 : 0);
  // Every frame as well: some window systems change the size without telling (or late), and
  // the UI lays itself out for this size before any update of the frame.
  UpdateScreenSize();
  return true;
}

// The order matters: the world's last updates, layout, scene, UI, screenshot, then the swap.
void WindowPresenter::Present(World& world) {
  if (!window_) return;
  services_.AfterFrame(world, true);
  // The updates may have moved, shown or hidden widgets: lay out again for drawing.
  services_.ui.Layout(world, services_.Screen());
  renderer_.RenderFrame(services_.frame, services_.renderSettings, services_.display, drawable_w_, drawable_h_);
  services_.frameStats = renderer_.frameStats();

  renderer_.BindFrameTarget();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // ImGui's SDL backend has just filled these in window points, so they are overridden after its
  // NewFrame and before ImGui::NewFrame reads them.
  ImGuiIO& io = ImGui::GetIO();
  // The UI works in drawable pixels.
  io.DisplaySize = ImVec2(static_cast<float>(drawable_w_), static_cast<float>(drawable_h_));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  painter_.Paint(services_.ui, services_.overlay, [this](const TexturePtr& t) {
    // ImGui carries textures as opaque pointers; here the pointer's value is the OpenGL texture
    // name, which the OpenGL backend casts back.
    return reinterpret_cast<void*>(static_cast<intptr_t>(renderer_.TextureId(t)));
  });
  ImGui::Render();
  // Bound again right before drawing, so the UI lands in the frame target whatever was bound while
  // painting.
  renderer_.BindFrameTarget();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // After the UI has been drawn and before the swap.
  if (screenshot_due_) {
    screenshot_due_ = false;
    SaveScreenshotToUserFolder();
  }
  renderer_.PresentToScreen();
  SDL_GL_SwapWindow(window_);
  // Cleared once painted, so this frame's overlay is not drawn again in the next.
  services_.overlay.Clear();
}

bool WindowPresenter::SaveScreenshot(const std::string& path, std::string& error) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // The window is tested first, so ReadFrame is not called after Close.
  if (!window_ || !renderer_.ReadFrame(rgba, w, h)) {
    error = "no frame has been drawn";
    return false;
  }
  return SavePng(path, w, h, rgba, error);
}

void WindowPresenter::SaveScreenshotToUserFolder() {
  const std::string folder = UserDataFolder();
  if (folder.empty()) {
    log::Error("screenshot: no user data folder");
    return;
  }
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(folder) / "screenshots";
  // With an error code this does not throw; if the folder is missing, the failure shows when the
  // picture is written.
  std::filesystem::create_directories(dir, ec);
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  // Eight digits, a hyphen and six digits take 16 bytes with the terminator, well within the
  // buffer.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path path = dir / (std::string("furrow-") + stamp + ".png");
  // A second picture within the same second gets the suffix -2, the next -3.
  for (int n = 2; std::filesystem::exists(path); ++n) path = dir / (std::string("furrow-") + stamp + "-" + std::to_string(n) + ".png");
  std::string error;
  if (SaveScreenshot(path.string(), error)) log::Info("screenshot saved: " + path.string());
  else log::Error("screenshot: " + error);
}

// Takes things down in reverse: ImGui and the renderer free OpenGL objects and so go before the
// context, and the context goes before its window. Cleared handles and flags make a later call
// skip these steps.
void WindowPresenter::Close() {
  gamepads_.Close();
  if (imgui_ready_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imgui_ready_ = false;
  }
  if (context_) {
    renderer_.Shutdown();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (accelerometer_) {
    SDL_SensorClose(accelerometer_);
    accelerometer_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
  }
}

}  // namespace

std::unique_ptr<Presenter> CreateWindowPresenter() { return std::make_unique<WindowPresenter>(); }

}  // namespace furrow
