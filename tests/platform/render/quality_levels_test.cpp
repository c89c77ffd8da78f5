// The quality levels change what the renderer does, read from the frame's figures: how many of
// the detail props it draws (the same ones every frame, and at once when the level changes),
// how often a camera drawing into a texture redraws, where far props turn into quads, which
// shadows it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "offscreen_scene.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "support/gl_required.h"

namespace furrow::test {
namespace {

constexpr int kW = 160, kH = 120;
constexpr int kLow = 0, kMedium = 1, kHigh = 2;

class QualityLevels : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    FURROW_REQUIRE_GL(scene_.Open(kW, kH, error), error);
    SceneObject& cam = world_.CreateObject("Camera");
    cam.transform().SetPosition({0, 30, -40});
    cam.transform().LookAt({0, 0, 20});
    camera_ = &cam.AddComponent<Camera>();
    camera_->farClipPlane = 1000;
    SceneObject& sun = world_.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>().type = LightType::Directional;
  }

  // A grid of small posts in view, every one a detail prop.
  std::vector<MeshRenderer*> AddDetailPosts(int count) {
    auto post = shapes::Box({0.4f, 1.0f, 0.4f});
    auto m = std::make_shared<Material>();
    std::vector<MeshRenderer*> posts;
    for (int i = 0; i < count; ++i) {
      SceneObject& p = world_.CreateObject("Post");
      p.transform().SetPosition({-20.0f + 2.0f * static_cast<float>(i % 20), 0.5f, 2.0f * static_cast<float>(i / 20)});
      p.AddComponent<MeshFilter>().mesh = post;
      MeshRenderer& r = p.AddComponent<MeshRenderer>();
      r.material = m;
      r.detail = true;
      posts.push_back(&r);
    }
    return posts;
  }

  Camera& AddMapCamera() {
    SceneObject& map = world_.CreateObject("Map Camera");
    map.transform().SetPosition({0, 50, 10});
    map.transform().SetEulerAngles({90, 0, 0});
    Camera& c = map.AddComponent<Camera>();
    c.targetTexture = Texture::CreateRenderTarget("Map", 64, 64);
    c.clearFlags = CameraClearFlags::SolidColor;
    c.cullingMask = 0;
    return c;
  }

  const FrameStats& Render() { return scene_.Render(); }

  OffscreenScene scene_;
  World& world_ = scene_.world;
  Display& display_ = scene_.display;
  RenderSettings& settings_ = scene_.settings;
  Camera* camera_ = nullptr;
};

TEST_F(QualityLevels, EachLevelDrawsItsShareOfTheDetailPropsAlwaysTheSameOnes) {
  constexpr int kPosts = 400;
  const std::vector<MeshRenderer*> posts = AddDetailPosts(kPosts);
  for (int level : {kLow, kMedium, kHigh}) {
    display_.SetQualityLevel(level);
    const float share = display_.quality().detailShare;
    const FrameStats drawn = Render();
    EXPECT_EQ(drawn.meshes + drawn.detailSkipped, kPosts) << "every post is in view at level " << level;
    EXPECT_NEAR(drawn.meshes, share * kPosts, 0.08 * kPosts) << "level " << level;
    // The same posts are left out frame after frame, and a higher level keeps every post a
    // lower one drew.
    std::set<const MeshRenderer*> kept;
    for (const MeshRenderer* p : posts)
      if (p->detailRank() < share) kept.insert(p);
    EXPECT_EQ(static_cast<int>(kept.size()), drawn.meshes);
    EXPECT_EQ(Render().meshes, drawn.meshes) << "the next frame draws as many";
  }
  display_.SetQualityLevel(kLow);
  const int low = Render().meshes;
  display_.SetQualityLevel(kHigh);
  EXPECT_EQ(Render().meshes, kPosts) << "raising the level shows them at the next frame";
  EXPECT_LT(low, kPosts / 2);
  // A post moved elsewhere is ranked by its new spot; one put back has its old rank again.
  MeshRenderer& moved = *posts.front();
  const float rank = moved.detailRank();
  moved.transform().SetPosition({31.3f, 0.5f, 7.7f});
  const float elsewhere = moved.detailRank();
  moved.transform().SetPosition({-20, 0.5f, 0});
  EXPECT_FLOAT_EQ(moved.detailRank(), rank);
  EXPECT_NE(elsewhere, rank);
}

TEST_F(QualityLevels, ACameraDrawingIntoATextureRedrawsEveryFewFramesByLevel) {
  Camera& map = AddMapCamera();
  struct Case {
    int level, frames, redraws;
  } cases[] = {{kHigh, 6, 6}, {kMedium, 6, 3}, {kLow, 6, 2}};
  for (const Case& c : cases) {
    display_.SetQualityLevel(c.level);
    Render();  // the change itself; any six frames after it hold the same count
    int redraws = 0, kept = 0;
    for (int i = 0; i < c.frames; ++i) {
      const FrameStats& f = Render();
      redraws += f.targetViews;
      kept += f.targetViewsKept;
    }
    EXPECT_EQ(redraws, c.redraws) << "level " << c.level;
    EXPECT_EQ(redraws + kept, c.frames);
  }
  // At the lowest level a camera that starts, or turns to another texture, draws at once.
  display_.SetQualityLevel(kLow);
  map.SetEnabled(false);
  Render();
  map.SetEnabled(true);
  EXPECT_EQ(Render().targetViews, 1) << "back after a pause";
  map.targetTexture = Texture::CreateRenderTarget("Other Map", 64, 64);
  EXPECT_EQ(Render().targetViews, 1) << "a new texture";
  EXPECT_EQ(Render().targetViews, 0) << "then it waits its turn";
}

// Only the top level draws the sun's shadow map: a box marked to cast darkens the ground on its
// far side from the sun there, while a box not marked casts nothing; lower levels draw none.
TEST_F(QualityLevels, TheSunsShadowMapOnlyAtTheTopLevelFromWhatCastsIt) {
  camera_->transform().SetPosition({6, 20, 12});  // on the shadows' side of the boxes
  camera_->transform().LookAt({-2, 0, 1});
  SceneObject& ground = world_.CreateObject("Ground");
  ground.AddComponent<MeshFilter>().mesh = shapes::Plane(80, 80, 1);
  ground.AddComponent<MeshRenderer>().material = std::make_shared<Material>();
  auto add_box = [&](Vector3 at, bool casts) {
    SceneObject& box = world_.CreateObject("Box");
    box.transform().SetPosition(at + Vector3{0, 2, 0});
    box.AddComponent<MeshFilter>().mesh = shapes::Box({2, 4, 2});
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    r.material = std::make_shared<Material>();
    r.castShadows = casts;
  };
  add_box({0, 0, 0}, true);
  add_box({-8, 0, 0}, false);
  // The sun shines down and toward +x, +z: the shadow falls there, beside each box.
  const Vector3 shade{1.26f, 0, 2.28f}, beside_plain_box = shade + Vector3{-8, 0, 0}, open{-4, 0, -3};
  auto brightness = [&](Vector3 p) {
    const std::vector<uint8_t> px = scene_.Pixels();
    const Vector3 s = camera_->WorldToScreenPoint(p);
    const size_t i = (static_cast<size_t>(s.y) * kW + static_cast<size_t>(s.x)) * 4;
    return i + 2 < px.size() ? px[i] + px[i + 1] + px[i + 2] : -1;
  };
  for (int level : {kLow, kMedium, kHigh}) {
    display_.SetQualityLevel(level);
    for (int i = 0; i < 3; ++i) Render();  // every shader built
    const FrameStats& f = Render();
    const bool top = level == kHigh;
    EXPECT_EQ(f.shadowMap, top) << "level " << level;
    EXPECT_EQ(f.shadowCasters, top ? 1 : 0) << "level " << level;
    EXPECT_EQ(f.shadowTriangles, top ? 12 : 0) << "level " << level;
    const int lit = brightness(open), shaded = brightness(shade), plain = brightness(beside_plain_box);
    EXPECT_NEAR(plain, lit, 12) << "level " << level << ": a box not marked casts nothing";
    if (top) {
      EXPECT_LT(shaded, lit * 0.75f) << "in the box's shadow";
    } else {
      EXPECT_NEAR(shaded, lit, 12) << "level " << level << ": no shadow map";
    }
  }
  // No sun above the horizon, no shadow map.
  for (Light* l : world_.Running<Light>()) l->transform().SetEulerAngles({-20, 30, 0});
  EXPECT_FALSE(Render().shadowMap);
}

// A tree as the map's are: a trunk and a turned crown, each switching to a quad beyond 150 m.
std::vector<MeshRenderer*> AddTree(World& world, Vector3 at, float switch_distance) {
  std::vector<MeshRenderer*> parts;
  auto part = [&](Vector3 offset, Vector3 size, float yaw, Color colour) {
    SceneObject& o = world.CreateObject("Tree Part");
    o.transform().SetPositionAndRotation(at + offset, Quaternion::Euler(0, yaw, 0));
    o.AddComponent<MeshFilter>().mesh = shapes::Box(size);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.material = std::make_shared<Material>();
    r.material->color = colour;
    r.impostorDistance = switch_distance;
    parts.push_back(&r);
  };
  part({0, 1.6f, 0}, {0.55f, 3.2f, 0.55f}, 0, {0.45f, 0.3f, 0.17f, 1});
  part({0, 4.4f, 0}, {3.6f, 3.4f, 3.6f}, 45, {0.24f, 0.48f, 0.2f, 1});
  return parts;
}

TEST_F(QualityLevels, FarPropsTurnIntoQuadsFartherAwayTheHigherTheLevel) {
  camera_->transform().SetPositionAndRotation({0, 6, 0}, Quaternion());
  std::vector<MeshRenderer*> parts;
  for (int i = 1; i <= 30; ++i)
    for (MeshRenderer* r : AddTree(world_, {static_cast<float>(i % 3 - 1) * 6, 0, 20.0f * static_cast<float>(i)}, 150))
      parts.push_back(r);
  for (int level : {kLow, kMedium, kHigh}) {
    display_.SetQualityLevel(level);
    const QualityLevel& q = display_.quality();
    int near = 0, far = 0;
    for (const MeshRenderer* r : parts) {
      const float d = r->worldBounds().min.z - camera_->transform().position().z;
      if (d > camera_->farClipPlane * q.drawDistanceScale) continue;  // past the draw distance
      (d > 150 * q.impostorDistanceScale ? far : near) += 1;
    }
    const FrameStats& f = Render();
    EXPECT_EQ(f.impostors, far) << "level " << level;
    EXPECT_EQ(f.meshes, near) << "level " << level;
    EXPECT_GT(far, 0);
    EXPECT_EQ(f.triangles, 12L * near + 2L * far) << "boxes of 12 triangles, quads of 2";
    EXPECT_EQ(f.draws, near + 1) << "each near part on its own (every tree has its own material), the far ones in one";
  }
}

// The quad stands in for the tree: seen from the same place, a tree drawn as its quad covers
// about as many pixels, in about the same colour, as drawn as its meshes.
TEST_F(QualityLevels, AFarTreesQuadLooksLikeTheTree) {
  settings_.ambientLight = {0.5f, 0.5f, 0.55f, 1};
  camera_->transform().SetPositionAndRotation({0, 6, 0}, Quaternion::Euler(2, 0, 0));
  camera_->fieldOfView = 8;  // a long lens: the far tree fills part of the view
  camera_->clearFlags = CameraClearFlags::SolidColor;
  camera_->backgroundColor = {1, 1, 1, 1};
  display_.SetQualityLevel(kHigh);
  const std::vector<MeshRenderer*> tree = AddTree(world_, {0, 0, 180}, 1000);
  auto look = [&] {
    Render();
    const std::vector<uint8_t> px = scene_.Pixels();
    EXPECT_FALSE(px.empty());
    long covered = 0;
    double r = 0, g = 0, b = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
      if (px[i] < 250 || px[i + 1] < 250 || px[i + 2] < 250) {
        ++covered;
        r += px[i];
        g += px[i + 1];
        b += px[i + 2];
      }
    return std::tuple{covered, r / std::max(covered, 1L), g / std::max(covered, 1L), b / std::max(covered, 1L)};
  };
  for (int i = 0; i < 3; ++i) Render();  // every shader built
  const auto [mesh_pixels, mr, mg, mb] = look();
  ASSERT_EQ(scene_.renderer.frameStats().impostors, 0);
  for (MeshRenderer* r : tree) r->impostorDistance = 10;
  const auto [quad_pixels, qr, qg, qb] = look();
  ASSERT_EQ(scene_.renderer.frameStats().impostors, 2);
  EXPECT_GT(mesh_pixels, 300);
  EXPECT_NEAR(static_cast<double>(quad_pixels), static_cast<double>(mesh_pixels), 0.25 * mesh_pixels);
  EXPECT_NEAR(qr, mr, 30);
  EXPECT_NEAR(qg, mg, 30);
  EXPECT_NEAR(qb, mb, 30);
}

}  // namespace
}  // namespace furrow::test
