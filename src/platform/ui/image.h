#pragma once
// A UI image: a sprite (or, without one, a plain rectangle) filling its element's rectangle,
// tinted by `color`, turned with its transform (the steering wheel, the dashboard needle).
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace furrow {

enum class ImageType {
  Simple,  // stretched over the rectangle
  Sliced,  // the sprite's border keeps its size, the middle stretches
  Filled,  // only `fillAmount` of it shows, from the start side given by `fillMethod`
};
FURROW_ENUM_NAMES(ImageType, "Simple", "Sliced", "Filled");

enum class FillMethod { Horizontal, Vertical };
FURROW_ENUM_NAMES(FillMethod, "Horizontal", "Vertical");

class Image final : public Graphic {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool preserveAspect = false;

  static void Declare(Declaration<Image>& d);
};

}  // namespace furrow
