#pragma once
// A blur over what the screen cameras drew, while enabled (the pause menu). The UI stays sharp.
#include "platform/scene/component.h"

namespace furrow {

class BlurEffect final : public Component {
 public:
  int iterations = 3;       // blur passes; more is softer
  float blurSpread = 1.0f;  // distance between samples, in pixels of the reduced image
  int downsample = 2;       // the image is halved this many times first

  static void Declare(Declaration<BlurEffect>& d);
};

}  // namespace furrow
