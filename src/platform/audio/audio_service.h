#pragma once
// The world's audio (a world service): the master volume the game sets (0 while paused), and
// after each frame it hands every playing source to the backend. Without a backend it keeps
// the volume and plays nothing.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace furrow {

class World;

class AudioService {
 public:
  explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);

  float masterVolume() const { return master_volume_; }
  void SetMasterVolume(float volume);  // clamped to 0..1

  // After each frame: every playing source of the world to the backend.
  void Present(World& world, float dt);
  AudioBackend& backend() { return *backend_; }
  // Hears through another backend from the next frame on (none: nothing is heard).
  void SetBackend(std::unique_ptr<AudioBackend> backend);

 private:
  std::unique_ptr<AudioBackend> backend_;
  float master_volume_ = 1;
  std::vector<VoiceState> voices_;
};

}  // namespace furrow
