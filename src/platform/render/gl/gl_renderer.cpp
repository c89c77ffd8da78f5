#include "platform/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/geometry/mesh_shapes.h"
#include "platform/math/scalar.h"
#include "platform/render/blur_effect.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/frame_scene.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_math.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace furrow {

namespace shaders = gl::shaders;

namespace {

// Uniform locations of the surface program, looked up once.
struct SurfaceUniforms {
  int model, viewProj, normalMatrix, uvTransform, mainTex, workTex, color, emission, vertexMode, lit,
      smoothness, ambient, dirCount, dirDirection, dirColor, localCount, localPosition, localColor,
      localDirection, cameraPos, fogMode, fogParams, fogColor;
  void Find(gl::Program& p) {
    model = p.Uniform("u_model");
    viewProj = p.Uniform("u_viewProj");
    normalMatrix = p.Uniform("u_normalMatrix");
    uvTransform = p.Uniform("u_uvTransform");
    mainTex = p.Uniform("u_mainTex");
    workTex = p.Uniform("u_workTex");
    color = p.Uniform("u_color");
    emission = p.Uniform("u_emission");
    vertexMode = p.Uniform("u_vertexMode");
    lit = p.Uniform("u_lit");
    smoothness = p.Uniform("u_smoothness");
    ambient = p.Uniform("u_ambient");
    dirCount = p.Uniform("u_dirCount");
    dirDirection = p.Uniform("u_dirDirection");
    dirColor = p.Uniform("u_dirColor");
    localCount = p.Uniform("u_localCount");
    localPosition = p.Uniform("u_localPosition");
    localColor = p.Uniform("u_localColor");
    localDirection = p.Uniform("u_localDirection");
    cameraPos = p.Uniform("u_cameraPos");
    fogMode = p.Uniform("u_fogMode");
    fogParams = p.Uniform("u_fogParams");
    fogColor = p.Uniform("u_fogColor");
  }
};

struct SkyUniforms {
  int invViewProj, cameraPos, skyColor, horizonColor, groundColor, tint, sunDirection, sunColor, sunSize,
      stars, fogAmount, fogColor;
  void Find(gl::Program& p) {
    invViewProj = p.Uniform("u_invViewProj");
    cameraPos = p.Uniform("u_cameraPos");
    skyColor = p.Uniform("u_skyColor");
    horizonColor = p.Uniform("u_horizonColor");
    groundColor = p.Uniform("u_groundColor");
    tint = p.Uniform("u_tint");
    sunDirection = p.Uniform("u_sunDirection");
    sunColor = p.Uniform("u_sunColor");
    sunSize = p.Uniform("u_sunSize");
    stars = p.Uniform("u_stars");
    fogAmount = p.Uniform("u_fogAmount");
    fogColor = p.Uniform("u_fogColor");
  }
};

// A colour (and depth) target of our own.
struct Target {
  GLuint fbo = 0, color_texture = 0, color_buffer = 0, depth_buffer = 0;
  int width = 0, height = 0, samples = 0;
  bool has_depth = false;

  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color_texture) glDeleteTextures(1, &color_texture);
    if (color_buffer) glDeleteRenderbuffers(1, &color_buffer);
    if (depth_buffer) glDeleteRenderbuffers(1, &depth_buffer);
    *this = Target{};
  }
  // Makes (or remakes) the target when its size or sampling changed.
  bool Ensure(int w, int h, int want_samples, bool depth) {
    if (fbo && width == w && height == h && samples == want_samples && has_depth == depth) return true;
    Release();
    width = w;
    height = h;
    samples = want_samples;
    has_depth = depth;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples > 0) {
      glGenRenderbuffers(1, &color_buffer);
      glBindRenderbuffer(GL_RENDERBUFFER, color_buffer);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer);
    } else {
      glGenTextures(1, &color_texture);
      glBindTexture(GL_TEXTURE_2D, color_texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture, 0);
    }
    if (depth) {
      glGenRenderbuffers(1, &depth_buffer);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer);
      if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
      else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Release();
    return ok;
  }
};

// One vertex of the geometry we build every frame (lines, particles, halos).
struct DynamicVertex {
  float x, y, z, nx, ny, nz, u, v;
  Color color;
};

struct LocalLight {
  const Light* light;
  Vector3 position, direction;
};

struct ViewLights {
  std::vector<const Light*> directional;
  std::vector<LocalLight> local;
};

// Distance from a point to a box (0 inside).
float DistanceToBox(Vector3 p, const BoundingBox& b) {
  const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
  const float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
  const float dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int FogModeUniform(const RenderSettings& s) {
  if (!s.fog) return 0;
  switch (s.fogMode) {
    case FogMode::Linear: return 1;
    case FogMode::Exponential: return 2;
    case FogMode::ExponentialSquared: return 3;
  }
  return 0;
}

}  // namespace

struct GlRenderer::State {
  bool ready = false;
  gl::ResourceCache cache;
  gl::Program surface, sky, blur, copy;
  SurfaceUniforms su{};
  SkyUniforms ku{};
  int blur_source = -1, blur_step = -1, copy_source = -1;
  GLuint empty_vao = 0;
  GLuint dynamic_vao = 0, dynamic_vbo = 0;
  std::vector<DynamicVertex> dynamic;
  std::shared_ptr<Mesh> quad;
  Target scene, frame, blur_a, blur_b;
  int frame_count = 0;

  // Per view while drawing.
  glm::mat4 view_proj{1.0f};
  glm::mat4 view{1.0f};
  Vector3 camera_pos;
  ViewLights lights;
  const Display* display = nullptr;
  const RenderSettings* settings = nullptr;
  int max_local = 4;

  bool Build(bool gles, std::string& error);
  void DrawView(const FrameScene& scene, const FrameScene::View& view);
  // Clears the view; true when the sky is to be drawn after the opaque things.
  bool ClearView(const Camera& cam);
  void DrawSky(const Material& sky, const glm::mat4& proj);
  void CollectLights(const FrameScene& scene, const Camera& cam);
  void SetLights(const BoundingBox& box, int layer);
  void SetMaterial(const Material& m, Color tint, Vector2 uv_scale, Vector2 uv_offset);
  void SetModel(const glm::mat4& model);
  void DrawMesh(MeshRenderer& r, const BoundingBox& box);
  void DrawSprite(SpriteRenderer& r, const BoundingBox& box);
  void DrawLine(LineRenderer& r);
  void DrawParticles(ParticleSystem& r);
  void DrawHalos();
  void FlushDynamic(GLenum mode);
  void Blur(const BlurEffect& effect);
  void FullScreen(gl::Program& program);
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;

const gl::RenderStats& GlRenderer::stats() const { return s_->cache.stats; }

bool GlRenderer::Init(bool gles, std::string& error) {
  if (s_->ready) return true;
  s_->ready = s_->Build(gles, error);
  return s_->ready;
}

bool GlRenderer::State::Build(bool gles, std::string& error) {
  if (!surface.Build(shaders::kSurfaceVertex, shaders::kSurfaceFragment, gles, error) ||
      !sky.Build(shaders::kSkyVertex, shaders::kSkyFragment, gles, error) ||
      !blur.Build(shaders::kScreenVertex, shaders::kBlurFragment, gles, error) ||
      !copy.Build(shaders::kScreenVertex, shaders::kCopyFragment, gles, error))
    return false;
  su.Find(surface);
  ku.Find(sky);
  blur_source = blur.Uniform("u_source");
  blur_step = blur.Uniform("u_step");
  copy_source = copy.Uniform("u_source");
  glGenVertexArrays(1, &empty_vao);
  glGenVertexArrays(1, &dynamic_vao);
  glGenBuffers(1, &dynamic_vbo);
  glBindVertexArray(dynamic_vao);
  glBindBuffer(GL_ARRAY_BUFFER, dynamic_vbo);
  const GLsizei stride = sizeof(DynamicVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
  glBindVertexArray(0);
  quad = shapes::Quad(1, 1);
  return true;
}

void GlRenderer::Shutdown() {
  if (!s_->ready) return;
  s_->cache.Clear();
  for (Target* t : {&s_->scene, &s_->frame, &s_->blur_a, &s_->blur_b}) t->Release();
  glDeleteVertexArrays(1, &s_->empty_vao);
  glDeleteVertexArrays(1, &s_->dynamic_vao);
  glDeleteBuffers(1, &s_->dynamic_vbo);
  s_ = std::make_unique<State>();
}

unsigned GlRenderer::TextureId(const TexturePtr& texture) {
  return s_->cache.Texture(texture, s_->display ? s_->display->quality().bestFilter : TextureFilter::Trilinear);
}

void GlRenderer::RenderFrame(const FrameScene& scene, const RenderSettings& settings, const Display& display,
                             int width, int height) {
  State& s = *s_;
  if (!s.ready) return;
  s.display = &display;
  s.settings = &settings;
  const QualityLevel& q = display.quality();
  s.max_local = std::min(q.maxLocalLights, shaders::kMaxLocalLights);
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.renderScale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.renderScale)));
  if (!s.frame.Ensure(width, height, 0, false)) return;
  // Multisampling needs an unscaled image to resolve into the frame in one copy.
  const int samples = q.renderScale == 1.0f ? q.msaaSamples : 0;
  if (!s.scene.Ensure(sw, sh, samples, true) && !s.scene.Ensure(sw, sh, 0, true)) return;

  glFrontFace(GL_CW);  // our triangles are clockwise seen from the front
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
  glViewport(0, 0, sw, sh);
  glClearColor(0, 0, 0, 1);
  glClearDepthf(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const FrameScene::View& view : scene.views) s.DrawView(scene, view);

  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame.fbo);
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    sw == width && sh == height ? GL_NEAREST : GL_LINEAR);
  if (scene.blur) s.Blur(*scene.blur);
  glBindFramebuffer(GL_FRAMEBUFFER, s.frame.fbo);
  glViewport(0, 0, width, height);

  // Free what belonged to meshes and textures that are gone, now and then.
  if (++s.frame_count % 120 == 0) s.cache.Sweep();
}

void GlRenderer::BindFrameTarget() {
  if (!s_->frame.fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, s_->frame.fbo);
  glViewport(0, 0, s_->frame.width, s_->frame.height);
}

void GlRenderer::PresentToScreen() {
  if (!s_->frame.fbo) return;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->frame.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, s_->frame.width, s_->frame.height, 0, 0, s_->frame.width, s_->frame.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!s_->frame.fbo) return false;
  width = s_->frame.width;
  height = s_->frame.height;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->frame.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

// --- One camera -----------------------------------------------------------------------------

void GlRenderer::State::DrawView(const FrameScene& scene, const FrameScene::View& v) {
  const Camera& cam = *v.camera;
  GLuint fbo = this->scene.fbo;
  float target_w = static_cast<float>(this->scene.width), target_h = static_cast<float>(this->scene.height);
  if (cam.targetTexture) {
    const gl::GpuTexture* rt = cache.RenderTarget(cam.targetTexture);
    if (!rt) return;
    fbo = rt->framebuffer;
    target_w = static_cast<float>(cam.targetTexture->width());
    target_h = static_cast<float>(cam.targetTexture->height());
  }
  const Rect r = cam.rect;
  const int vx = static_cast<int>(std::lround(math::Clamp01(r.x) * target_w));
  const int vy = static_cast<int>(std::lround(math::Clamp01(r.y) * target_h));
  const int vw = std::max(1, static_cast<int>(std::lround(math::Clamp01(r.width) * target_w)));
  const int vh = std::max(1, static_cast<int>(std::lround(math::Clamp01(r.height) * target_h)));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);

  const float far_scale = display->quality().drawDistanceScale;
  const glm::mat4 proj = ProjectionMatrix(cam, v.aspect, far_scale);
  view = ViewMatrix(cam);
  view_proj = proj * view;
  camera_pos = cam.transform().position();
  const Frustum frustum = Frustum::FromMatrix(view_proj);
  CollectLights(scene, cam);
  const bool sky_after = ClearView(cam);

  surface.Use();
  glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform3f(su.cameraPos, camera_pos.x, camera_pos.y, camera_pos.z);
  const Color amb = settings->ambientLight;
  glUniform3f(su.ambient, amb.r, amb.g, amb.b);
  glUniform1i(su.fogMode, FogModeUniform(*settings));
  glUniform3f(su.fogParams, settings->fogDensity, settings->fogStartDistance, settings->fogEndDistance);
  glUniform3f(su.fogColor, settings->fogColor.r, settings->fogColor.g, settings->fogColor.b);
  glUniform1i(su.mainTex, 0);
  glUniform1i(su.workTex, 1);

  // Opaque first, near the order the scene lists them; then everything blended, far to near.
  struct Blended {
    Renderer* renderer;
    int index;
    float distance;
  };
  std::vector<Blended> blended;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (int i : v.seen) {
    Renderer* rend = scene.renderers[static_cast<size_t>(i)];
    const BoundingBox& box = scene.bounds[static_cast<size_t>(i)];
    if (!frustum.Intersects(box)) continue;  // beyond the quality level's draw distance
    auto* mesh = dynamic_cast<MeshRenderer*>(rend);
    if (mesh && !mesh->drawMaterial()->isTransparent()) {
      DrawMesh(*mesh, box);
    } else {
      blended.push_back({rend, i, Vector3::Distance(box.center(), camera_pos)});
    }
  }
  // The sky only where nothing opaque stands: most of the screen is spared its shading.
  if (sky_after) {
    DrawSky(*settings->skybox, proj);
    surface.Use();
  }
  std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.distance > b.distance;
  });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Blended& b : blended) {
    const BoundingBox& box = scene.bounds[static_cast<size_t>(b.index)];
    if (auto* m = dynamic_cast<MeshRenderer*>(b.renderer)) DrawMesh(*m, box);
    else if (auto* sp = dynamic_cast<SpriteRenderer*>(b.renderer)) DrawSprite(*sp, box);
    else if (auto* ln = dynamic_cast<LineRenderer*>(b.renderer)) DrawLine(*ln);
    else if (auto* ps = dynamic_cast<ParticleSystem*>(b.renderer)) DrawParticles(*ps);
  }
  DrawHalos();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

bool GlRenderer::State::ClearView(const Camera& cam) {
  const RenderSettings& rs = *settings;
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      if (rs.skybox && rs.skybox->shader == ShaderKind::Sky) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return true;
      }
      // No sky: the distance shows the fog, or the camera's background when there is none.
      {
        const Color c = rs.fog ? rs.fogColor : cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
      }
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return false;
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return false;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); return false;
    case CameraClearFlags::Nothing: return false;
  }
  return false;
}

void GlRenderer::State::DrawSky(const Material& m, const glm::mat4& proj) {
  sky.Use();
  // The sky sits at infinity: rotation only, so the camera's position never moves it.
  glm::mat4 rotation_only = view;
  rotation_only[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 inv = glm::inverse(proj * rotation_only);
  glUniformMatrix4fv(ku.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3f(ku.cameraPos, 0, 0, 0);
  auto color = [&](int loc, const char* name, Color fallback) {
    const Color c = m.HasColor(name) ? m.GetColor(name) : fallback;
    glUniform3f(loc, c.r, c.g, c.b);
  };
  color(ku.skyColor, "_SkyColor", {0.32f, 0.52f, 0.85f});
  color(ku.horizonColor, "_HorizonColor", {0.75f, 0.84f, 0.92f});
  color(ku.groundColor, "_GroundColor", {0.36f, 0.36f, 0.33f});
  const Color tint = m.GetColor("_Tint");
  glUniform3f(ku.tint, tint.r * m.color.r, tint.g * m.color.g, tint.b * m.color.b);
  Vector3 sun_dir{0, -1, 0};
  Color sun_color = Color::Black();
  if (!lights.directional.empty()) {
    const Light* sun = lights.directional.front();
    sun_dir = sun->transform().forward();
    sun_color = sun->color * std::min(sun->intensity, 1.5f);
  }
  glUniform3f(ku.sunDirection, sun_dir.x, sun_dir.y, sun_dir.z);
  glUniform3f(ku.sunColor, sun_color.r, sun_color.g, sun_color.b);
  glUniform1f(ku.sunSize, m.GetFloat("_SunSize", 0.03f));
  glUniform1f(ku.stars, m.GetFloat("_Stars", 0));
  const RenderSettings& rs = *settings;
  glUniform1f(ku.fogAmount, rs.fog ? m.GetFloat("_HorizonFog", 0.85f) : 0.0f);
  glUniform3f(ku.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  // At the far plane, behind everything drawn so far.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++cache.stats.draws;
}

void GlRenderer::State::CollectLights(const FrameScene& scene, const Camera& cam) {
  lights.directional.clear();
  lights.local.clear();
  for (const Light* l : scene.lights) {
    if (l->intensity <= 0) continue;
    if (l->type == LightType::Directional) {
      lights.directional.push_back(l);
    } else {
      const Vector3 p = l->transform().position();
      // A light whose reach is wholly behind the camera's far plane adds nothing.
      if (Vector3::Distance(p, camera_pos) - l->range > cam.farClipPlane) continue;
      lights.local.push_back({l, p, l->transform().forward()});
    }
  }
  std::stable_sort(lights.directional.begin(), lights.directional.end(),
                   [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
}

void GlRenderer::State::SetLights(const BoundingBox& box, int layer) {
  float dir_dir[3 * shaders::kMaxDirectionalLights], dir_col[3 * shaders::kMaxDirectionalLights];
  int dir_count = 0;
  for (const Light* l : lights.directional) {
    if (dir_count == shaders::kMaxDirectionalLights) break;
    if (!((l->cullingMask >> layer) & 1)) continue;
    const Vector3 d = l->transform().forward();
    const Color c = l->color * l->intensity;
    dir_dir[3 * dir_count] = d.x;
    dir_dir[3 * dir_count + 1] = d.y;
    dir_dir[3 * dir_count + 2] = d.z;
    dir_col[3 * dir_count] = c.r;
    dir_col[3 * dir_count + 1] = c.g;
    dir_col[3 * dir_count + 2] = c.b;
    ++dir_count;
  }
  glUniform1i(su.dirCount, dir_count);
  if (dir_count) {
    glUniform3fv(su.dirDirection, dir_count, dir_dir);
    glUniform3fv(su.dirColor, dir_count, dir_col);
  }

  // The strongest local lights that reach the object.
  struct Pick {
    const LocalLight* light;
    float score;
  };
  Pick picks[shaders::kMaxLocalLights];
  int count = 0;
  for (const LocalLight& ll : lights.local) {
    if (!((ll.light->cullingMask >> layer) & 1)) continue;
    const float d = DistanceToBox(ll.position, box);
    if (d >= ll.light->range) continue;
    const float score = ll.light->intensity / (1 + d * d);
    if (count < max_local) {
      picks[count++] = {&ll, score};
    } else {
      int weakest = 0;
      for (int i = 1; i < count; ++i)
        if (picks[i].score < picks[weakest].score) weakest = i;
      if (score > picks[weakest].score) picks[weakest] = {&ll, score};
    }
  }
  float pos[4 * shaders::kMaxLocalLights], col[4 * shaders::kMaxLocalLights], dir[4 * shaders::kMaxLocalLights];
  for (int i = 0; i < count; ++i) {
    const LocalLight& ll = *picks[i].light;
    const Color c = ll.light->color * ll.light->intensity;
    const bool spot = ll.light->type == LightType::Spot;
    const float cos_half = std::cos(math::Clamp(ll.light->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDegToRad);
    const float v_pos[4] = {ll.position.x, ll.position.y, ll.position.z, ll.light->range};
    const float v_col[4] = {c.r, c.g, c.b, spot ? 1.0f : 0.0f};
    const float v_dir[4] = {ll.direction.x, ll.direction.y, ll.direction.z, cos_half};
    std::copy(v_pos, v_pos + 4, pos + 4 * i);
    std::copy(v_col, v_col + 4, col + 4 * i);
    std::copy(v_dir, v_dir + 4, dir + 4 * i);
  }
  glUniform1i(su.localCount, count);
  if (count) {
    glUniform4fv(su.localPosition, count, pos);
    glUniform4fv(su.localColor, count, col);
    glUniform4fv(su.localDirection, count, dir);
  }
}

void GlRenderer::State::SetMaterial(const Material& m, Color tint, Vector2 uv_scale, Vector2 uv_offset) {
  const TextureFilter best = display->quality().bestFilter;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.Texture(m.mainTexture ? m.mainTexture : WhiteTexture(), best));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, cache.Texture(m.workTexture ? m.workTexture : WhiteTexture(), best));
  glActiveTexture(GL_TEXTURE0);
  const Color c = m.color * tint;
  glUniform4f(su.color, c.r, c.g, c.b, c.a);
  glUniform3f(su.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
  glUniform1i(su.vertexMode, static_cast<int>(m.vertexColors));
  const bool lit = m.shader == ShaderKind::Standard || m.shader == ShaderKind::Transparent;
  glUniform1i(su.lit, lit ? 1 : 0);
  glUniform1f(su.smoothness, math::Clamp01(m.smoothness));
  glUniform4f(su.uvTransform, uv_scale.x * m.mainTextureScale.x, uv_scale.y * m.mainTextureScale.y,
              uv_offset.x + m.mainTextureOffset.x, uv_offset.y + m.mainTextureOffset.y);
}

void GlRenderer::State::SetModel(const glm::mat4& model) {
  glUniformMatrix4fv(su.model, 1, GL_FALSE, glm::value_ptr(model));
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix3fv(su.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
  // A mirrored object turns its triangles round.
  glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
}

void GlRenderer::State::DrawMesh(MeshRenderer& r, const BoundingBox& box) {
  const std::shared_ptr<Mesh> mesh = r.sharedMesh();
  const gl::GpuMesh* gpu = cache.Mesh(mesh);
  if (!gpu) return;
  const MaterialPtr m = r.drawMaterial();
  if (m->shader == ShaderKind::Sky) return;
  SetMaterial(*m, Color::White(), {1, 1}, {0, 0});
  SetModel(ModelMatrix(r.transform()));
  SetLights(box, r.sceneObject().layer);
  if (m->isTransparent()) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  glBindVertexArray(gpu->vao);
  if (!gpu->has_colors) {
    // Ground without paint yet shows unworked; everything else shows plain white vertices.
    const float c = m->vertexColors == VertexColorMode::Blend ? 0.0f : 1.0f;
    glVertexAttrib4f(3, c, c, c, 1);
  }
  glDrawElements(GL_TRIANGLES, gpu->index_count, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++cache.stats.draws;
}

void GlRenderer::State::DrawSprite(SpriteRenderer& r, const BoundingBox& box) {
  const gl::GpuMesh* gpu = cache.Mesh(quad);
  if (!gpu) return;
  Material m = *r.drawMaterial();
  if (r.sprite && r.sprite->texture) m.mainTexture = r.sprite->texture;
  const Rect uv = r.sprite ? r.sprite->uv() : Rect(0, 0, 1, 1);
  // The quad's uv runs 0..1 over it; map that onto the sprite's part of its texture.
  Vector2 scale{uv.width, uv.height}, offset{uv.x, uv.y};
  if (r.flipX) {
    scale.x = -scale.x;
    offset.x += uv.width;
  }
  if (r.flipY) {
    scale.y = -scale.y;
    offset.y += uv.height;
  }
  m.mainTextureScale = {1, 1};
  m.mainTextureOffset = {0, 0};
  SetMaterial(m, r.color, scale, offset);
  const Vector2 size = r.size();
  SetModel(ModelMatrix(r.transform()) * glm::mat4(glm::vec4(size.x, 0, 0, 0), glm::vec4(0, size.y, 0, 0),
                                                   glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1)));
  SetLights(box, r.sceneObject().layer);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(gpu->vao);
  glVertexAttrib4f(3, 1, 1, 1, 1);
  glDrawElements(GL_TRIANGLES, gpu->index_count, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++cache.stats.draws;
}

void GlRenderer::State::FlushDynamic(GLenum mode) {
  if (dynamic.empty()) return;
  glBindVertexArray(dynamic_vao);
  glBindBuffer(GL_ARRAY_BUFFER, dynamic_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamic.size() * sizeof(DynamicVertex)), dynamic.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(dynamic.size()));
  glBindVertexArray(0);
  dynamic.clear();
  ++cache.stats.draws;
}

void GlRenderer::State::DrawLine(LineRenderer& r) {
  const std::vector<Vector3> points = r.WorldPositions();
  if (points.size() < 2) return;
  const MaterialPtr m = r.drawMaterial();
  SetMaterial(*m, Color::White(), {1, 1}, {0, 0});
  SetModel(glm::mat4(1.0f));
  glUniform1i(su.lit, 0);
  glUniform1i(su.vertexMode, 1);
  glDisable(GL_CULL_FACE);
  const size_t n = points.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(n - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    const Vector3 a = points[i], b = points[i + 1];
    const Vector3 along = (b - a).Normalized();
    // The ribbon turns its flat side to the camera.
    auto side_at = [&](Vector3 p, float t) {
      Vector3 side = Vector3::Cross(along, (camera_pos - p).Normalized()).Normalized();
      if (side == Vector3::Zero()) side = Vector3::Cross(along, Vector3::Up()).Normalized();
      return side * (math::Lerp(r.startWidth, r.endWidth, t) * 0.5f);
    };
    const Vector3 sa = side_at(a, t0), sb = side_at(b, t1);
    const Color ca = Color::Lerp(r.startColor, r.endColor, t0), cb = Color::Lerp(r.startColor, r.endColor, t1);
    auto vert = [&](Vector3 p, float u, float v, Color c) {
      dynamic.push_back({p.x, p.y, p.z, 0, 1, 0, u, v, c});
    };
    vert(a - sa, t0, 0, ca);
    vert(a + sa, t0, 1, ca);
    vert(b + sb, t1, 1, cb);
    vert(a - sa, t0, 0, ca);
    vert(b + sb, t1, 1, cb);
    vert(b - sb, t1, 0, cb);
  }
  FlushDynamic(GL_TRIANGLES);
}

void GlRenderer::State::DrawParticles(ParticleSystem& r) {
  const std::vector<Particle>& ps = r.particles();
  if (ps.empty()) return;
  const MaterialPtr m = r.drawMaterial();
  SetMaterial(*m, Color::White(), {1, 1}, {0, 0});
  SetModel(glm::mat4(1.0f));
  glUniform1i(su.lit, m->shader == ShaderKind::Particle ? 2 : 0);
  SetLights(r.worldBounds(), r.sceneObject().layer);
  glUniform1i(su.vertexMode, 1);
  glDisable(GL_CULL_FACE);
  // Camera axes from the view matrix rows.
  const Vector3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
  std::vector<size_t> order(ps.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return (ps[a].position - camera_pos).SqrLength() > (ps[b].position - camera_pos).SqrLength();
  });
  for (size_t i : order) {
    const Particle& p = ps[i];
    const float t = math::Clamp01(p.age / p.lifetime);
    const float size = p.size * math::Lerp(1, r.endSizeScale, t) * 0.5f;
    Color c = p.color;
    c.a *= math::SmoothStep(0, 1, t / 0.1f) * (1 - t);  // fades in quickly, out slowly
    const float ang = p.rotation * math::kDegToRad;
    const Vector3 ax = (right * std::cos(ang) + up * std::sin(ang)) * size;
    const Vector3 ay = (up * std::cos(ang) - right * std::sin(ang)) * size;
    const Vector3 q0 = p.position - ax - ay, q1 = p.position - ax + ay, q2 = p.position + ax + ay,
                  q3 = p.position + ax - ay;
    auto vert = [&](Vector3 q, float u, float v) { dynamic.push_back({q.x, q.y, q.z, 0, 1, 0, u, v, c}); };
    vert(q0, 0, 0);
    vert(q1, 0, 1);
    vert(q2, 1, 1);
    vert(q0, 0, 0);
    vert(q2, 1, 1);
    vert(q3, 1, 0);
  }
  FlushDynamic(GL_TRIANGLES);
}

void GlRenderer::State::DrawHalos() {
  bool any = false;
  const Vector3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
  for (const LocalLight& ll : lights.local) {
    const Light& l = *ll.light;
    if (l.haloSize <= 0) continue;
    const float half = l.haloSize * 0.5f;
    Color c = l.color * math::Clamp(l.intensity / 4, 0.0f, 2.0f);
    c.a = 1;
    const Vector3 p = ll.position, ax = right * half, ay = up * half;
    auto vert = [&](Vector3 q, float u, float v) { dynamic.push_back({q.x, q.y, q.z, 0, 1, 0, u, v, c}); };
    vert(p - ax - ay, 0, 0);
    vert(p - ax + ay, 0, 1);
    vert(p + ax + ay, 1, 1);
    vert(p - ax - ay, 0, 0);
    vert(p + ax + ay, 1, 1);
    vert(p + ax - ay, 1, 0);
    any = true;
  }
  if (!any) return;
  Material glow;
  glow.shader = ShaderKind::Particle;
  std::string unused;
  glow.mainTexture = FindTexture("Glow", "", unused);
  SetMaterial(glow, Color::White(), {1, 1}, {0, 0});
  SetModel(glm::mat4(1.0f));
  glUniform1i(su.lit, 0);
  glUniform1i(su.vertexMode, 1);
  glUniform1i(su.fogMode, 0);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up
  FlushDynamic(GL_TRIANGLES);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniform1i(su.fogMode, FogModeUniform(*settings));
}

// --- The blur -------------------------------------------------------------------------------

void GlRenderer::State::FullScreen(gl::Program& program) {
  program.Use();
  glBindVertexArray(empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++cache.stats.draws;
}

void GlRenderer::State::Blur(const BlurEffect& effect) {
  const int shift = std::clamp(effect.downsample, 0, 4);
  const int bw = std::max(1, frame.width >> shift), bh = std::max(1, frame.height >> shift);
  if (!blur_a.Ensure(bw, bh, 0, false) || !blur_b.Ensure(bw, bh, 0, false)) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blur_a.fbo);
  glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, bw, bh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glViewport(0, 0, bw, bh);
  blur.Use();
  glUniform1i(blur_source, 0);
  glActiveTexture(GL_TEXTURE0);
  const float spread = std::max(0.0f, effect.blurSpread);
  for (int i = 0; i < std::clamp(effect.iterations, 0, 8); ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, blur_b.fbo);
    glBindTexture(GL_TEXTURE_2D, blur_a.color_texture);
    glUniform2f(blur_step, spread / static_cast<float>(bw), 0);
    FullScreen(blur);
    glBindFramebuffer(GL_FRAMEBUFFER, blur_a.fbo);
    glBindTexture(GL_TEXTURE_2D, blur_b.color_texture);
    glUniform2f(blur_step, 0, spread / static_cast<float>(bh));
    FullScreen(blur);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
  glViewport(0, 0, frame.width, frame.height);
  copy.Use();
  glUniform1i(copy_source, 0);
  glBindTexture(GL_TEXTURE_2D, blur_a.color_texture);
  FullScreen(copy);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace furrow
