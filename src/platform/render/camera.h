#pragma once
// Cameras. Every enabled camera draws each frame, in order of `depth` (lower first), into its
// `targetTexture` (the minimap) or its `rect` of the screen. It sees the layers whose bits are
// set in `cullingMask`. Screen points are pixels with the origin at the bottom-left corner.
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/rect.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace furrow {

class World;

enum class CameraClearFlags {
  Skybox,      // the render settings' sky material (or the fog colour when fog is on, else the background)
  SolidColor,  // `backgroundColor`
  Depth,       // keeps what earlier cameras drew, clears depth only
  Nothing,
};
FURROW_ENUM_NAMES(CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");

// A ray from a screen point into the world.
struct ViewRay {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  bool fog = true;  // the scene's fog shows in this camera's picture (maps turn it off)
  float orthographicSize = 5;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  int cullingMask = -1;  // bit n: layer n is seen
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  TexturePtr targetTexture;  // draws into this render target instead of the screen
  Rect rect{0, 0, 1, 1};     // part of the screen, 0..1

  // The camera tagged "MainCamera" that is enabled and active, or nullptr.
  static Camera* main(World& world);

  // Size in pixels of what it draws into, and its width over height.
  Rect pixelRect() const;
  float aspect() const;
  // x, y in screen pixels; z the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The world point at screen x, y and distance z in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  ViewRay ScreenPointToRay(Vector2 screen) const;
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1); }

  static void Declare(Declaration<Camera>& d);
};

}  // namespace furrow
