/*
 * Finds the main camera and converts between world space and screen pixels. Both directions start
 * from pixelRect, the camera's viewport in pixels of its target, so points and rays agree on where
 * the image lies. ScreenToWorldPoint builds on ScreenPointToRay, and the field declarations reject
 * viewports these conversions could not use.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/math/scalar.h"
#include "platform/render/display.h"
#include "platform/render/render_math.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow {

// With several tagged cameras the first in the running list wins; with none the result is null, so
// callers must check.
Camera* Camera::main(World& world) {
  // Game code asks every frame: the running cameras' list, not a walk over every object.
  for (Camera* c : world.Running<Camera>())
    if (!c->IsBeingDestroyed() && c->sceneObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

// The size comes from the target texture, else the display, else 1280 by 720. A rect of (0.5, 0,
// 0.5, 1) at that last size gives (640, 0, 640, 720).
Rect Camera::pixelRect() const {
  float w = 1280, h = 720;
  if (targetTexture) {
    w = static_cast<float>(targetTexture->width());
    h = static_cast<float>(targetTexture->height());
  } else if (const Display* d = world().Service<Display>()) {
    w = static_cast<float>(d->width());
    h = static_cast<float>(d->height());
  }
  // At least one pixel each way, so aspect() and the screen conversions never divide by zero.
  return {rect.x * w, rect.y * h, std::max(1.0f, rect.width * w), std::max(1.0f, rect.height * h)};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width / r.height;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const glm::vec4 view = ViewMatrix(*this) * glm::vec4(ToGlm(world), 1);
  const glm::vec4 clip = ProjectionMatrix(*this, aspect()) * view;
  const Rect r = pixelRect();
  // A point level with the camera can have a w near zero; the substitute keeps the division
  // finite.
  const float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {r.x + (clip.x / w + 1) * 0.5f * r.width, r.y + (clip.y / w + 1) * 0.5f * r.height, view.z};
}

ViewRay Camera::ScreenPointToRay(Vector2 screen) const {
  const Rect r = pixelRect();
  // Maps the viewport to -1..1 on both axes: in a 1280 wide one starting at 0, x = 960 gives 0.5.
  const float nx = (screen.x - r.x) / r.width * 2 - 1, ny = (screen.y - r.y) / r.height * 2 - 1;
  const Transform& t = transform();
  const Quaternion q = t.rotation();
  ViewRay ray;
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    ray.direction = q * Vector3::Forward();
    ray.origin = t.position() + q * Vector3{nx * w, ny * h, nearClipPlane};
  } else {
    // The clamp keeps the half angle below 90 degrees, where the tangent has no finite value.
    const float tan_half = std::tan(math::Clamp(fieldOfView, 1.0f, 179.0f) * math::kDegToRad / 2);
    const Vector3 local{nx * tan_half * aspect(), ny * tan_half, 1};
    ray.direction = (q * local).Normalized();
    // Uses the unnormalised vector: its z is 1, so scaling by nearClipPlane lands exactly on the
    // near plane, also towards the corners.
    ray.origin = t.position() + q * (local * nearClipPlane);
  }
  return ray;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const ViewRay ray = ScreenPointToRay({screen.x, screen.y});
  const Vector3 forward = transform().forward();
  // The ray already starts on the near plane, so that distance is taken off the requested depth.
  if (orthographic) return ray.origin + ray.direction * (screen.z - nearClipPlane);
  const float along = Vector3::Dot(ray.direction, forward);
  // Here screen.z is depth along the camera's forward, not distance along the ray. For a ray 60
  // degrees off forward the dot product is 0.5, so a depth of 10 lies 20 along it.
  return transform().position() + ray.direction * (screen.z / std::max(along, 1e-6f));
}

namespace {

// A viewport is a part of the screen: anything else has no pixels to draw into (or infinitely
// many), and the projection built from it is no number at all.
std::string PartOfTheScreen(const Rect& r) {
  // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
  for (float v : {r.x, r.y, r.width, r.height})
    if (!(v >= 0 && v <= 1)) return "x, y, width and height must each be from 0 to 1 (a part of the screen)";
  return {};
}

}  // namespace

void Camera::Declare(Declaration<Camera>& d) {
  d.Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographic", &Camera::orthographic)
      .Field("fog", &Camera::fog)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("targetTexture", &Camera::targetTexture)
      .Field("rect", &Camera::rect, PartOfTheScreen);
}

}  // namespace furrow
