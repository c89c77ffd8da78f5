/*
 * Registers the blur's three settings by name, so scene data can set them.
 */
#include "platform/render/blur_effect.h"

#include "platform/scene/declaration.h"

namespace furrow {

void BlurEffect::Declare(Declaration<BlurEffect>& d) {
  d.Field("iterations", &BlurEffect::iterations)
      .Field("blurSpread", &BlurEffect::blurSpread)
      .Field("downsample", &BlurEffect::downsample);
}

}  // namespace furrow
