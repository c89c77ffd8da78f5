#include "platform/render/renderer.h"

#include "platform/scene/declaration.h"

namespace furrow {

void Renderer::Declare(Declaration<Renderer>& d) {
  d.Field("material", &Renderer::material).Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace furrow
