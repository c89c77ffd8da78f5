#pragma once
// What an audio backend is told after each frame: every sound that should be heard, and the
// listener. It keeps its own voices in step with that list.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace furrow {

struct VoiceState {
  uint64_t id;          // the source
  unsigned playCount;   // changes when the source starts again
  AudioClipPtr clip;
  bool loop;
  float gain;           // volume, 0 when muted
  float pitch;
  float offset;         // seconds into the clip where a start should begin
  bool placed;          // in the world (else heard the same everywhere)
  Vector3 position;
  float minDistance, maxDistance;
};

struct ListenerState {
  bool present = false;
  Vector3 position;
  Quaternion rotation;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The frame's sounds; `master` is the master volume (0 with no listener), `dt` the frame's
  // real time.
  virtual void Update(const std::vector<VoiceState>& voices, const ListenerState& listener, float master,
                      float dt) = 0;
};

// Hears nothing: headless runs.
class NullAudioBackend final : public AudioBackend {
 public:
  void Update(const std::vector<VoiceState>&, const ListenerState&, float, float) override {}
};

}  // namespace furrow
