/*
 * Keeps each source's playing state and clip position on the world's clock, without asking the
 * audio backend. Enabling a source may call Play, each Update moves the position on, and the
 * clip's end either wraps it or stops it. Disabling resets it to the start.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow {

uint64_t AudioSource::NextVoiceId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void AudioSource::Play() {
  playing_ = clip != nullptr;
  paused_ = false;
  position_ = 0;
  // Lets a reader tell a restart from plain progress, as the voice id stays the same.
  ++play_count_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (!isPlaying()) return;
  // An empty clip has length 0, and fmod by 0 would make the position NaN.
  if (!clip || clip->samples.empty()) {
    playing_ = false;
    return;
  }
  position_ += static_cast<double>(world().clock().unscaledDeltaTime) * std::max(0.0f, pitch);
  const double length = clip->length();
  if (position_ < length) return;
  // Keeps the overshoot: 2.1 s into a 2 s loop goes on at 0.1 s, so the timing does not drift.
  if (loop) position_ = std::fmod(position_, length);
  else Stop();
}

void AudioSource::Declare(Declaration<AudioSource>& d) {
  d.Field("clip", &AudioSource::clip)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}

}  // namespace furrow
