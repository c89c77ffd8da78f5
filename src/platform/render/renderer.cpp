/*
 * Answers visibility and local-to-world queries on demand and keeps the results in mutable
 * members, so that const callers can trigger the work.
 */
#include "platform/render/renderer.h"

#include "platform/render/frame_scene.h"
#include "platform/render/render_math.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow {

bool Renderer::isVisible() const {
  if (!watched_) {
    if (VisibilityPass* pass = world().Service<VisibilityPass>()) {
      // Without a VisibilityPass, watched_ stays false and the next call looks for one again.
      watched_ = true;
      pass->Watch(const_cast<Renderer&>(*this));
      visible_ = pass->Sees(*this);
    }
  }
  return visible_;
}

const glm::mat4& Renderer::localToWorld() const {
  const Transform& t = transform();
  // The flag covers the first call, when the initial version 0 could equal the transform's own.
  if (!matrix_valid_ || matrix_version_ != t.worldVersion()) {
    local_to_world_ = ModelMatrix(t);
    matrix_version_ = t.worldVersion();
    matrix_valid_ = true;
  }
  return local_to_world_;
}

void Renderer::Declare(Declaration<Renderer>& d) {
  d.Field("material", &Renderer::material).Field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace furrow
