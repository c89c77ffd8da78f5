/*
 * Builds a fresh snapshot of the world's sounds each time Present is called. It takes the first
 * live listener, then the playing sources, and passes both to the backend with the master volume.
 * A null backend is replaced by the silent one, so Present can call it without a check.
 */
#include "platform/audio/audio_service.h"

#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/scene/world.h"

namespace furrow {

AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioService::SetMasterVolume(float volume) { master_volume_ = math::Clamp01(volume); }

void AudioService::Present(World& world, float dt) {
  voices_.clear();
  ListenerState listener;
  // The running sources and listeners, from the world's lists: no walk over every object.
  for (AudioListener* l : world.Running<AudioListener>()) {
    if (l->IsBeingDestroyed()) continue;
    listener.present = true;
    listener.position = l->transform().position();
    listener.rotation = l->transform().rotation();
    break;
  }
  for (AudioSource* s : world.Running<AudioSource>()) {
    // Paused and stopped sources are left out, while a muted one stays listed with gain 0.
    if (s->IsBeingDestroyed() || !s->isPlaying() || !s->clip) continue;
    voices_.push_back({s->voiceId(), s->playCount(), s->clip, s->loop, s->mute ? 0.0f : math::Clamp01(s->volume),
                       s->pitch, s->time(), s->spatialBlend >= 0.5f, s->transform().position(), s->minDistance,
                       s->maxDistance});
  }
  // Without a listener the list is still sent, only at master volume 0.
  backend_->Update(voices_, listener, listener.present ? master_volume_ : 0.0f, dt);
}

}  // namespace furrow
