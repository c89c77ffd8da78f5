#pragma once
// A sound in the world: plays its clip once or in a loop, at a volume and a pitch (the
// playback speed: 2 is an octave up and twice as fast). Whether it plays, and where in the
// clip it is, is kept here on the game's clock, so headless runs see the same isPlaying as
// windowed ones; the audio backend only makes it heard. Sounds run on unscaled time: a paused
// game (time scale 0) is silenced through the master volume, not by stopping its sounds.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace furrow {

class AudioSource final : public Component {
 public:
  AudioClipPtr clip;
  bool playOnAwake = true;  // plays each time it is enabled
  bool loop = false;
  bool mute = false;
  float volume = 1;         // 0..1
  float pitch = 1;          // > 0
  float spatialBlend = 0;   // 0: heard the same everywhere; 1: placed in the world
  float minDistance = 1;    // full volume within this distance (placed sounds)
  float maxDistance = 500;  // no quieter beyond this distance

  // Starts the clip from its beginning (again, if it was playing).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(position_); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The backend's view: a number for this source, and one that changes on every Play.
  uint64_t voiceId() const { return voice_id_; }
  unsigned playCount() const { return play_count_; }

  static void Declare(Declaration<AudioSource>& d);

 private:
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;
  unsigned play_count_ = 0;
  uint64_t voice_id_ = NextVoiceId();
  static uint64_t NextVoiceId();
};

// Where sounds are heard from: the listener's object. Nothing is heard while no enabled
// listener exists (the game map enables its listener shortly after it starts).
class AudioListener final : public Component {
 public:
  static void Declare(Declaration<AudioListener>&) {}
};

}  // namespace furrow
