#include "platform/audio/audio_service.h"

#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/scene/world.h"

namespace furrow {

AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

void AudioService::SetMasterVolume(float volume) { master_volume_ = math::Clamp01(volume); }

void AudioService::Present(World& world, float dt) {
  voices_.clear();
  ListenerState listener;
  // Every frame: walk the objects in place rather than through a fresh list of them.
  world.VisitObjects([&](SceneObject& object) {
    SceneObject* obj = &object;
    if (!obj->activeInHierarchy()) return false;
    for (const auto& c : obj->components()) {
      if (!c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
      if (auto* s = dynamic_cast<AudioSource*>(c.get())) {
        if (!s->isPlaying() || !s->clip) continue;
        voices_.push_back({s->voiceId(), s->playCount(), s->clip, s->loop,
                           s->mute ? 0.0f : math::Clamp01(s->volume), s->pitch, s->time(), s->spatialBlend >= 0.5f,
                           obj->transform().position(), s->minDistance, s->maxDistance});
      } else if (!listener.present && dynamic_cast<AudioListener*>(c.get())) {
        listener.present = true;
        listener.position = obj->transform().position();
        listener.rotation = obj->transform().rotation();
      }
    }
    return false;
  });
  backend_->Update(voices_, listener, listener.present ? master_volume_ : 0.0f, dt);
}

}  // namespace furrow
