#include "vehicle/horn.h"

#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/scene/world.h"

namespace furrow {

void Horn::Hold(bool down) { held_ = down; }

void Horn::Update() {
  AudioSource* source = sound.get();
  if (!source) return;
  // Sounds run on unscaled time: a horn let go during a pause still dies away.
  const float dt = world().clock().unscaledDeltaTime;
  if (held_) {
    if (!source->isPlaying()) source->Play();
    level_ = 1;
  } else if (level_ > 0) {
    level_ = release > 0 ? math::MoveTowards(level_, 0.0f, dt / release) : 0.0f;
    if (level_ == 0) source->Stop();
  }
  source->volume = volume * level_;
}

void Horn::Declare(Declaration<Horn>& d) {
  d.Field("sound", &Horn::sound)
      .Field("volume", &Horn::volume, Within(0.0f, 1.0f))
      .Field("release", &Horn::release, Within(0.0f, 2.0f))
      .Op("Hold", &Horn::Hold);
}

}  // namespace furrow
