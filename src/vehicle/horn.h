#pragma once
// A vehicle's horn. It sounds while held (the driving HUD holds the driven vehicle's horn while
// its key or button is down) and, once let go, fades out over `release` seconds rather than
// cutting off mid-wave with a click. Its source loops a horn clip and does not play on awake.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class AudioSource;

class Horn final : public Component {
 public:
  Ref<AudioSource> sound;
  float volume = 0.8f;     // while sounding, 0..1
  float release = 0.05f;   // seconds from let go to silent

  // Held (true) or let go (false): a player operation, for a button's press and release.
  void Hold(bool down);
  bool held() const { return held_; }

  void Update() override;

  static void Declare(Declaration<Horn>& d);

 private:
  bool held_ = false;
  float level_ = 0;  // 0 silent .. 1 full, falling after a release
};

}  // namespace furrow
