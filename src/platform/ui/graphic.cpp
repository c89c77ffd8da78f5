/*
 * Registers the tint and the pointer-hit flag that images and texts share.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/declaration.h"

namespace furrow {

void Graphic::Declare(Declaration<Graphic>& d) {
  d.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace furrow
