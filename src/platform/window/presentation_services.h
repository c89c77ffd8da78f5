#pragma once
// The presentation services a world uses, owned together: render settings, named materials,
// the display, audio, the UI with its overlay, the device, web requests and ads. Both presenters own
// one; a test of game code can own one too (with null backends it needs no window, GL or sound
// device).
//
//   PresentationServices services;   // null audio, NullDevice, RecordingShare
//   services.Attach(world);          // before the scene loads
//
// The services must outlive the world's objects.
#include <memory>
#include <string>

#include "platform/ads/ad_services.h"
#include "platform/audio/audio_service.h"
#include "platform/device/device.h"
#include "platform/device/share_service.h"
#include "platform/net/web_requests.h"
#include "platform/render/display.h"
#include "platform/render/frame_scene.h"
#include "platform/render/frame_stats.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/scene/world_system.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui_system.h"

namespace furrow {

class World;

struct PresentationServices {
  explicit PresentationServices(std::unique_ptr<AudioBackend> audio_backend = nullptr,
                                std::unique_ptr<Device> device_service = nullptr);

  RenderSettings renderSettings;
  MaterialLibrary materials;
  Display display;
  AudioService audio;
  UiSystem ui;
  ImmediateOverlay overlay;
  std::unique_ptr<Device> device;
  std::unique_ptr<ShareService> share;  // records what was shared unless a presenter says otherwise
  // Replaceable before Attach (a test may want shorter limits). Idle until asked for something.
  std::unique_ptr<WebRequests> web = std::make_unique<WebRequests>();
  AdServices ads;  // our house ad networks
  VisibilityPass visibility;
  FrameScene frame;  // the last presented frame
  FrameStats frameStats;  // what it drew (a presenter that draws fills it)

 private:
  struct UiPhase final : WorldSystem {
    PresentationServices* owner = nullptr;
    World* world = nullptr;
    void FrameStart() override { owner->FrameStart(*world); }
  };
  UiPhase ui_phase_;
  void ShowShareNotice(float dt);

 public:
  // Makes every service reachable through world.Service<T>().
  void Attach(World& world);
  // From now on the sound is mixed into a WAV file at `path` instead of being played. False
  // with `error` when the file cannot be written.
  bool MixSoundInto(const std::string& path, std::string& error);
  // What the UI is laid out for: the display's size and density, and the player's UI scale.
  UiScreen Screen() const;
  // Each frame once the input has settled: the UI laid out for the display and its pointer
  // events (a world system that Attach adds).
  void FrameStart(World& world);
  // After the frame: the cameras, isVisible of the renderers game code reads, the sounds and
  // the share notice; a presenter that draws (`drawing`) also gathers what each camera sees,
  // drawn next.
  void AfterFrame(World& world, bool drawing);
};

// Registers the render, UI and audio components (the presenters do it when they open).
void RegisterPresentationComponents();

}  // namespace furrow
