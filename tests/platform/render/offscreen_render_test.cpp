// The OpenGL renderer drawing a small fixture offscreen, checked by reading pixels back:
// worked ground shows its painted vertex colours, the distance shows the fog colour where no
// sky material is set, a sprite faces the camera with its tint, and repainting the ground
// sends only its colours to the GPU again.
#include <gtest/gtest.h>

#include <cmath>

#include "offscreen_scene.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/gl_required.h"

namespace furrow::test {
namespace {

constexpr int kW = 160, kH = 120;

struct Pixel {
  int r, g, b;
};

class OffscreenRender : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    FURROW_REQUIRE_GL(scene_.Open(kW, kH, error), error);
    display_.SetQualityLevel(1);  // full resolution, no multisampling: exact colours
    settings_.fog = true;
    settings_.fogMode = FogMode::Linear;  // nothing near the camera is fogged
    settings_.fogStartDistance = 150;
    settings_.fogEndDistance = 300;
    settings_.fogColor = {0.2f, 0.6f, 0.9f, 1};

    // The camera stands over the ground's near edge, looking ahead and a little down: the
    // upper part of the view is sky.
    SceneObject& cam = world_.CreateObject("Camera");
    cam.transform().SetPosition({0, 4, -2});
    cam.transform().SetEulerAngles({20, 0, 0});
    camera_ = &cam.AddComponent<Camera>();
    camera_->farClipPlane = 500;

    // Worked-ground material: black (unworked) main texture, white work texture, unlit so
    // the colours read back exactly.
    SceneObject& ground = world_.CreateObject("Ground");
    ground.transform().SetPosition({0, 0, 10});
    MeshFilter& filter = ground.AddComponent<MeshFilter>();
    filter.mesh = shapes::Plane(24, 24, 12);
    mesh_ = filter.mesh.get();
    mesh_->colors.assign(mesh_->vertices.size(), Color::Black());
    auto m = std::make_shared<Material>();
    m->shader = ShaderKind::Unlit;
    m->vertexColors = VertexColorMode::Blend;
    std::string unused;
    m->mainTexture = FindTexture("Black", "", unused);
    m->workTexture = FindTexture("White", "", unused);
    ground.AddComponent<MeshRenderer>().material = m;
  }

  // Paints every vertex within `radius` of a world point (on the ground plane).
  void Paint(Vector3 centre, float radius, Color c) {
    for (size_t i = 0; i < mesh_->vertices.size(); ++i) {
      const Vector3 p = mesh_->vertices[i] + Vector3{0, 0, 10};
      if (Vector3::Distance(p, centre) <= radius) mesh_->colors[i] = c;
    }
    mesh_->MarkColorsChanged();
  }

  void Render() {
    scene_.Render();
    pixels_ = scene_.Pixels();
    ASSERT_EQ(pixels_.size(), static_cast<size_t>(kW) * kH * 4);
  }

  Pixel At(Vector3 world_point) const {
    const Vector3 s = camera_->WorldToScreenPoint(world_point);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  Pixel At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  OffscreenScene scene_;
  GlRenderer& renderer_ = scene_.renderer;
  World& world_ = scene_.world;
  Display& display_ = scene_.display;
  RenderSettings& settings_ = scene_.settings;
  Camera* camera_ = nullptr;
  Mesh* mesh_ = nullptr;
  std::vector<uint8_t> pixels_;
};

void ExpectNear(Pixel p, int r, int g, int b, const char* what) {
  EXPECT_NEAR(p.r, r, 6) << what;
  EXPECT_NEAR(p.g, g, 6) << what;
  EXPECT_NEAR(p.b, b, 6) << what;
}

TEST_F(OffscreenRender, PaintedGroundShowsItsVertexColourAndTheSkyShowsTheFogColour) {
  Paint({0, 0, 8}, 3.5f, {1, 0, 0, 1});
  Render();
  ExpectNear(At(Vector3{0, 0, 8}), 255, 0, 0, "painted patch");
  ExpectNear(At(Vector3{-6, 0, 14}), 0, 0, 0, "unworked ground");
  ExpectNear(At(kW / 2, kH - 2), 51, 153, 230, "sky, top of the view");
}

TEST_F(OffscreenRender, RepaintingSendsOnlyTheColoursAgain) {
  Render();
  ExpectNear(At(Vector3{-5, 0, 6}), 0, 0, 0, "before painting");
  const long geometry = renderer_.stats().geometryUploads, colours = renderer_.stats().colorUploads;
  Paint({-5, 0, 6}, 2.5f, {0, 1, 0, 1});
  Render();
  ExpectNear(At(Vector3{-5, 0, 6}), 0, 255, 0, "after painting");
  EXPECT_EQ(renderer_.stats().geometryUploads, geometry);
  EXPECT_EQ(renderer_.stats().colorUploads, colours + 1);
  // A frame with no change uploads nothing.
  Render();
  EXPECT_EQ(renderer_.stats().colorUploads, colours + 1);
}

TEST_F(OffscreenRender, SpriteFacesTheCameraWithItsTint) {
  SceneObject& sign = world_.CreateObject("Sign");
  sign.transform().SetPosition(camera_->transform().position() + camera_->transform().forward() * 5);
  sign.transform().SetRotation(camera_->transform().rotation());
  sign.transform().SetLocalScale({2, 2, 1});
  SpriteRenderer& sprite = sign.AddComponent<SpriteRenderer>();
  sprite.sprite = MakeSprite(WhiteTexture());
  sprite.sprite->pixelsPerUnit = 2;  // 4 pixels: 2 m, scaled to 4 m across
  sprite.color = {0.2f, 0.8f, 0.3f, 1};
  Render();
  ExpectNear(At(kW / 2, kH / 2), 51, 204, 77, "sprite in the middle of the view");
  // Seen from behind it still shows (sprites are two-sided).
  sign.transform().SetRotation(camera_->transform().rotation() * Quaternion::Euler(0, 180, 0));
  Render();
  ExpectNear(At(kW / 2, kH / 2), 51, 204, 77, "sprite from behind");
}

// Lit boxes of every kind of surface under a sun, a point light and a spot light, in fog: the
// first frame draws with the generic program, later ones with each combination's own; both
// must give the same picture.
TEST_F(OffscreenRender, EachCombinationsOwnShaderDrawsWhatTheGenericOneDrew) {
  settings_.fogMode = FogMode::Exponential;
  settings_.fogDensity = 0.02f;
  settings_.ambientLight = {0.2f, 0.2f, 0.25f, 1};
  SceneObject& sun = world_.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, 30, 0});
  Light& sun_light = sun.AddComponent<Light>();
  sun_light.type = LightType::Directional;
  SceneObject& lamp = world_.CreateObject("Lamp");
  lamp.transform().SetPosition({-2, 2, 8});
  Light& point = lamp.AddComponent<Light>();
  point.color = {1, 0.6f, 0.3f, 1};
  point.intensity = 3;
  SceneObject& torch = world_.CreateObject("Torch");
  torch.transform().SetPosition({2, 3, 6});
  torch.transform().SetEulerAngles({60, 0, 0});
  Light& spot = torch.AddComponent<Light>();
  spot.type = LightType::Spot;
  spot.spotAngle = 50;
  spot.intensity = 4;
  std::string unused;
  const ShaderKind kinds[] = {ShaderKind::Standard, ShaderKind::Unlit, ShaderKind::Transparent, ShaderKind::Standard};
  for (int i = 0; i < 4; ++i) {
    SceneObject& box = world_.CreateObject("Box");
    box.transform().SetPosition({-3.0f + 2 * static_cast<float>(i), 1, 7.0f + static_cast<float>(i % 2)});
    box.transform().SetEulerAngles({10, 35.0f * static_cast<float>(i), 0});
    box.AddComponent<MeshFilter>().mesh = shapes::Box({1.4f, 1.4f, 1.4f});
    auto m = std::make_shared<Material>();
    m->shader = kinds[i];
    m->color = {0.9f, 0.5f + 0.1f * static_cast<float>(i), 0.3f, i == 2 ? 0.6f : 1.0f};
    if (i % 2 == 0) m->mainTexture = FindTexture("Checker", "", unused);
    m->smoothness = 0.6f;
    box.AddComponent<MeshRenderer>().material = m;
  }
  Render();
  const std::vector<uint8_t> generic = pixels_;
  const long programs = renderer_.stats().surfacePrograms;
  for (int i = 0; i < 8; ++i) Render();  // every combination built by now
  EXPECT_EQ(renderer_.stats().surfacePrograms, programs + 4) << "lit with a texture or without, unlit, the ground";
  ASSERT_EQ(pixels_.size(), generic.size());
  int worst = 0, differing = 0;
  for (size_t i = 0; i < generic.size(); ++i) {
    const int d = std::abs(static_cast<int>(generic[i]) - static_cast<int>(pixels_[i]));
    worst = std::max(worst, d);
    if (d > 2) ++differing;
  }
  EXPECT_LE(worst, 3) << differing << " channels differ by more than 2";
}

// Many copies of one mesh with one material go to the GPU in a few calls, not one each, and
// still land where their objects stand.
TEST_F(OffscreenRender, CopiesOfOneMeshAreDrawnTogether) {
  auto post = shapes::Box({0.3f, 1.2f, 0.3f});
  auto m = std::make_shared<Material>();
  m->shader = ShaderKind::Unlit;
  m->color = {1, 1, 0, 1};
  for (int i = 0; i < 200; ++i) {
    SceneObject& p = world_.CreateObject("Post");
    p.transform().SetPosition({-10.0f + static_cast<float>(i % 20), 0.6f, 6.0f + 2 * static_cast<float>(i / 20)});
    p.AddComponent<MeshFilter>().mesh = post;
    p.AddComponent<MeshRenderer>().material = m;
  }
  Render();
  const long draws = renderer_.stats().draws, drawn = renderer_.stats().instances;
  Render();
  const long calls = renderer_.stats().draws - draws, copies = renderer_.stats().instances - drawn;
  EXPECT_GE(copies, 100) << "most posts are in view";
  EXPECT_LE(calls, 5) << "the posts, the ground and the sky";
  ExpectNear(At(Vector3{0, 0.6f, 6}), 255, 255, 0, "a post");
  ExpectNear(At(Vector3{0.5f, 0.05f, 7}), 0, 0, 0, "the ground between posts");
}

// A box wholly inside the fog's wall is not drawn at all, and the view looks the same there.
TEST_F(OffscreenRender, WhatTheFogHidesWhollyIsNotDrawn) {
  SceneObject& box = world_.CreateObject("Far Box");
  box.AddComponent<MeshFilter>().mesh = shapes::Box({30, 30, 30});
  auto m = std::make_shared<Material>();
  m->shader = ShaderKind::Unlit;
  m->color = {1, 0, 1, 1};
  box.AddComponent<MeshRenderer>().material = m;
  const Vector3 ahead{0, 0, 1};  // level: above the ground plane's far edge
  box.transform().SetPosition(camera_->transform().position() + ahead * 200);
  Render();
  const int meshes = renderer_.frameStats().meshes;
  EXPECT_GT(At(box.transform().position()).r, 100) << "inside the fog, the box shows";
  box.transform().SetPosition(camera_->transform().position() + ahead * 340);  // the fog ends at 300
  Render();
  EXPECT_EQ(renderer_.frameStats().meshes, meshes - 1);
  ExpectNear(At(box.transform().position()), 51, 153, 230, "past the fog's end: the fog colour");
}

}  // namespace
}  // namespace furrow::test
