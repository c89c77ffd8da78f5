/*
 * Ties the presentation services to a world and to its frame. Attach registers them as plain
 * pointers and adds two world systems, one for web requests and one that calls FrameStart.
 * FrameStart brings the UI up to date, and AfterFrame deals with visibility, sound and the share
 * notice. Because the world and the UI phase keep pointers into this object, it must stay at the
 * same address once attached.
 */
#include "platform/window/presentation_services.h"

#include <algorithm>

#include "platform/audio/audio_components.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/render/render_components.h"
#include "platform/scene/core_components.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_components.h"

namespace furrow {

// A null audio backend is passed on as it is, but a null device is replaced by a NullDevice, so
// Attach has a real device to register.
PresentationServices::PresentationServices(std::unique_ptr<AudioBackend> audio_backend,
                                           std::unique_ptr<Device> device_service)
    : audio(std::move(audio_backend)),
      device(device_service ? std::move(device_service) : std::make_unique<NullDevice>()),
      share(std::make_unique<RecordingShare>()) {}

void PresentationServices::Attach(World& world) {
  world.SetService<RenderSettings>(&renderSettings);
  world.SetService<MaterialLibrary>(&materials);
  world.SetService<Display>(&display);
  world.SetService<AudioService>(&audio);
  world.SetService<UiSystem>(&ui);
  world.SetService<ImmediateOverlay>(&overlay);
  world.SetService<Device>(device.get());
  world.SetService<ShareService>(share.get());
  world.SetService<VisibilityPass>(&visibility);
  world.SetService<FrameStats>(&frameStats);
  world.SetService<WebRequests>(web.get());
  world.AddSystem(web.get());  // hands finished requests back at the start of each frame
  ads.Attach(world);
  // The UI phase calls back through these two pointers, so both are set before the world gets the
  // system. There is one phase per services object, so it serves the world attached last.
  ui_phase_.owner = this;
  ui_phase_.world = &world;
  world.AddSystem(&ui_phase_);
}

bool PresentationServices::MixSoundInto(const std::string& path, std::string& error) {
  // The backend is switched only once the file's backend exists; on failure the sound goes on as
  // before.
  auto backend = CreateWavFileBackend(path, error);
  if (!backend) return false;
  audio.SetBackend(std::move(backend));
  return true;
}

UiScreen PresentationServices::Screen() const {
  return {display.width(), display.height(), display.dpiScale(), display.physicalDpi(), display.uiScale()};
}

void PresentationServices::FrameStart(World& world) {
  // The layout comes first so that touches are tested against this frame's widget positions, not
  // the last one's.
  ui.Layout(world, Screen());
  ui.ProcessPointers(world);
  ui.Navigate(world);
}

void PresentationServices::AfterFrame(World& world, bool drawing) {
  visibility.Run(world, frame, drawing);
  audio.Present(world, world.clock().unscaledDeltaTime);
  ShowShareNotice(world.clock().unscaledDeltaTime);
}

// A line just above the bottom banner, over everything, until the notice has faded.
void PresentationServices::ShowShareNotice(float dt) {
  // The time is advanced before the test, so a notice that runs out in this frame is no longer
  // drawn.
  share->Advance(dt);
  if (share->notice().empty()) return;
  constexpr int kFont = 22;
  constexpr float kCharWidth = 0.52f * kFont;  // about, in the UI font: enough to centre the line
  // A notice of 20 characters is taken as 20 × 11.44 = 228.8 pixels wide, so on a 1280 × 720
  // display it starts at x = 525.6 and y = 720 - 77 = 643. A longer one is capped at the display's
  // width and starts at x = 0.
  const float w = static_cast<float>(display.width()), h = static_cast<float>(display.height());
  const float width = std::min(w, kCharWidth * static_cast<float>(share->notice().size()));
  overlay.Label({(w - width) / 2, h - 3.5f * kFont, width, 2.0f * kFont}, share->notice(),
                Color(1, 0.95f, 0.8f, share->noticeOpacity()), kFont);
}

void RegisterPresentationComponents() {
  RegisterCoreComponents();  // scenes made for the window use the scene switcher too
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterAdComponents();
}

}  // namespace furrow
