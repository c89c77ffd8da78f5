/*
 * Registers what an image adds to its Graphic base, whose colour and raycast flag come in through
 * Inherit.
 */
#include "platform/ui/image.h"

#include "platform/scene/declaration.h"

namespace furrow {

void Image::Declare(Declaration<Image>& d) {
  d.Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace furrow
