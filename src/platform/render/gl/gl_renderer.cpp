/*
 * Draws a gathered FrameScene with OpenGL into an image of its own, which callers can draw over
 * through BindFrameTarget and copy to the window with PresentToScreen. RenderFrame clears a scaled
 * scene target, draws the sun's shadow map if the quality level has one, then the cameras' views,
 * and copies the result to the full-size frame, blurred if asked. Within a view, opaque meshes
 * become instanced batches and blended things follow. State remembers the bound program and
 * textures and what each program was last given, so code that binds behind its back must reset
 * those records. Init must succeed before anything is drawn.
 */
#include "platform/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/geometry/mesh_shapes.h"
#include "platform/math/scalar.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/blur_effect.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/frame_scene.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outdoor_light.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_math.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sun_shadow.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace furrow {

namespace shaders = gl::shaders;

namespace {

// Uniform locations of a surface program, looked up once. The option uniforms exist only in
// the generic program (-1, and ignored, in a combination's own).
struct SurfaceUniforms {
  int viewProj, uvTransform, mainTex, workTex, color, emission, vertexMode, lit, smoothness, skyFill, groundFill,
      bounceTravel, bounceColor, dirCount, dirDirection, dirColor, localCount, localPosition, localColor,
      localDirection, cameraPos, fogMode, fogParams, fogColor, fogSunColor, toSun, shadowMatrix, shadowMap;
  // The names must match the shader source exactly: a uniform renamed there and not here gets
  // location -1 and is silently no longer set. The program must be linked before this runs.
  void Find(gl::Program& p) {
    viewProj = p.Uniform("u_viewProj");
    uvTransform = p.Uniform("u_uvTransform");
    mainTex = p.Uniform("u_mainTex");
    workTex = p.Uniform("u_workTex");
    color = p.Uniform("u_color");
    emission = p.Uniform("u_emission");
    vertexMode = p.Uniform("u_vertexMode");
    lit = p.Uniform("u_lit");
    smoothness = p.Uniform("u_smoothness");
    skyFill = p.Uniform("u_skyFill");
    groundFill = p.Uniform("u_groundFill");
    bounceTravel = p.Uniform("u_bounceTravel");
    bounceColor = p.Uniform("u_bounceColor");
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
    fogSunColor = p.Uniform("u_fogSunColor");
    toSun = p.Uniform("u_toSun");
    shadowMatrix = p.Uniform("u_shadowMatrix");
    shadowMap = p.Uniform("u_shadowMap");
  }
};

// The lights one draw takes: indices into the view's directional and local lights, in
// ascending order so that two draws with the same lights compare equal.
struct LightPick {
  // Slots past the counts stay zero, because PickLights fills them from the front. DrawBatches
  // compares the whole arrays with memcmp and relies on that.
  uint8_t directional_count = 0, local_count = 0;
  uint8_t directional[shaders::kMaxDirectionalLights] = {};
  uint16_t local[shaders::kMaxLocalLights] = {};
  bool operator==(const LightPick& o) const {
    return directional_count == o.directional_count && local_count == o.local_count &&
           std::equal(directional, directional + directional_count, o.directional) &&
           std::equal(local, local + local_count, o.local);
  }
};

// What a program's material uniforms were last set from (within one view).
struct MaterialKey {
  // The material is known by its address and not by its contents, so a change made to it while a
  // view is being drawn goes unnoticed until the next view.
  const Material* material = nullptr;
  const Texture* main = nullptr;
  Color tint;
  Vector2 uv_scale, uv_offset;
  bool operator==(const MaterialKey&) const = default;
};

// One compiled surface program with what it was last given, so a draw sets only what changed.
struct SurfaceProgram {
  gl::Program program;
  SurfaceUniforms u{};
  shaders::SurfaceVariant variant;
  unsigned view_stamp = 0;  // the view whose uniforms it holds
  MaterialKey material;
  LightPick lights;
  // Cleared at each new view: a pick holds indices into that view's light lists, so equal indices
  // from another view may mean other lights.
  bool has_lights = false;
};

// Per instance: the model matrix (4 columns) and the normal matrix (3 columns).
constexpr int kInstanceFloats = 25;
// Compiling and linking hold up the frame, so the work is spread out: a scene that needs ten
// combinations gets them over five frames, with the generic program filling in.
constexpr int kShadersBuiltPerFrame = 2;

struct SkyUniforms {
  int invViewProj, cameraPos, skyColor, horizonColor, groundColor, sunDirection, sunColor, sunSize, stars,
      fogAmount, fogColor, fogSunColor;
  void Find(gl::Program& p) {
    invViewProj = p.Uniform("u_invViewProj");
    cameraPos = p.Uniform("u_cameraPos");
    skyColor = p.Uniform("u_skyColor");
    horizonColor = p.Uniform("u_horizonColor");
    groundColor = p.Uniform("u_groundColor");
    sunDirection = p.Uniform("u_sunDirection");
    sunColor = p.Uniform("u_sunColor");
    sunSize = p.Uniform("u_sunSize");
    stars = p.Uniform("u_stars");
    fogAmount = p.Uniform("u_fogAmount");
    fogColor = p.Uniform("u_fogColor");
    fogSunColor = p.Uniform("u_fogSunColor");
  }
};

// A colour (and depth) target of our own.
struct Target {
  // Either color_texture or color_buffer is set, not both. The plain target uses a texture, so
  // that the blur can read it; the multisampled one uses a renderbuffer, whose picture leaves
  // through a blit.
  GLuint fbo = 0, color_texture = 0, color_buffer = 0, depth_buffer = 0;
  int width = 0, height = 0, samples = 0;
  bool has_depth = false;

  // Zero names are skipped, so this also frees a target that Ensure left half built, and a second
  // call does nothing.
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color_texture) glDeleteTextures(1, &color_texture);
    if (color_buffer) glDeleteRenderbuffers(1, &color_buffer);
    if (depth_buffer) glDeleteRenderbuffers(1, &depth_buffer);
    *this = Target{};
  }
  // Makes (or remakes) the target when its size or sampling changed.
  bool Ensure(int w, int h, int want_samples, bool depth) {
    // Asked for each frame, so an unchanged target returns at once. A change in any one property
    // rebuilds everything, since the attachments of a framebuffer must agree in their sample
    // count.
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
    // A rebuild leaves the window's framebuffer bound, and for a plain target the new texture on
    // the active unit. Callers must bind their own framebuffer afterwards and forget what they
    // knew of the bound texture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // After a failure fbo is 0, so the next call starts again from nothing.
    if (!ok) Release();
    return ok;
  }
};

// One vertex of the geometry we build every frame (lines, particles, halos).
struct DynamicVertex {
  // Build describes this layout to GL by offset (attributes 0 to 3: position, normal, uv, colour),
  // and the `vert` helpers fill it in field order. A change here must be made in both places.
  float x, y, z, nx, ny, nz, u, v;
  Color color;
};

// Position and direction are read from the transform once per view, because PickLights tests them
// against one object after another.
struct LocalLight {
  const Light* light;
  Vector3 position, direction;
};

// LightPick holds indices into these two lists, so a pick is good only until CollectLights refills
// them. `directional` is sorted strongest first, and its first entry is taken as the sun.
struct ViewLights {
  std::vector<const Light*> directional;
  std::vector<LocalLight> local;
};

// Distance from a point to a box (0 inside).
float DistanceToBox(Vector3 p, const BoundingBox& b) {
  // On each axis at most one difference is positive; between the two faces 0 wins. For a box from
  // 0 to 2 on every axis, the point (5, 6, 1) gives 3, 4 and 0, so its distance is 5.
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

// A colour as light adds it up: screen colours squared (the surface shader's gamma of 2).
Color Linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b, c.a}; }

// A mesh that carries its own paint shows it under any material; others follow the material.
int MeshVertexMode(const Material& m, const gl::GpuMesh& gpu) {
  // Only a material that asks for no vertex colours is overruled; one that names a mode keeps it.
  if (m.vertexColors == VertexColorMode::None && gpu.colors_are_albedo)
    return static_cast<int>(VertexColorMode::Multiply);
  return static_cast<int>(m.vertexColors);
}

}  // namespace

// What the renderer keeps between calls. The fields marked per view are rewritten by DrawView, and
// the functions that draw meshes, lines, particles and quads read them from here instead of taking
// arguments, so they make sense only from within DrawView.
struct GlRenderer::State {
  bool ready = false;
  bool gles = false;
  gl::ResourceCache cache;
  gl::Program sky, blur, copy, depth;
  // Surface programs by SurfaceVariant::Key(); the generic one is built at start-up.
  std::unordered_map<uint32_t, std::unique_ptr<SurfaceProgram>> surfaces;
  // Owned by `surfaces`; this is the program Surface falls back to when a combination has none of
  // its own.
  SurfaceProgram* generic = nullptr;
  // The program last made current through Use, or null when that is not known. Code that calls
  // glUseProgram in another way must null it, or the next draw would set its uniforms on the wrong
  // program.
  SurfaceProgram* current = nullptr;
  int compile_budget = 0;  // combinations that may still be built this frame
  SkyUniforms ku{};
  int blur_source = -1, blur_step = -1, copy_source = -1, depth_view_proj = -1;
  GLuint empty_vao = 0;
  GLuint dynamic_vao = 0, dynamic_vbo = 0;
  GLuint instance_vbo = 0;
  std::vector<DynamicVertex> dynamic;
  std::vector<float> instances;
  std::shared_ptr<Mesh> quad;
  TexturePtr white, glow, blob;
  Target scene, frame, blur_a, blur_b;
  int frame_count = 0;
  FrameStats frame_stats;  // of the frame being drawn, then of the last one
  unsigned view_stamp = 0;
  // What texture units 0 and 1 hold. The value ~0u means unknown, which makes the next
  // BindTextures bind afresh.
  GLuint bound_main = ~0u, bound_work = ~0u;
  long seen_texture_binds = 0;

  // Per view while drawing.
  glm::mat4 view_proj{1.0f};
  glm::mat4 view{1.0f};
  Vector3 camera_pos;
  ViewLights lights;
  OutdoorLight outdoor;  // the sun, the sky's fills and the bounce for this view
  const Display* display = nullptr;
  const RenderSettings* settings = nullptr;
  int max_local = 4;

  // One mesh (or sprite) draw of the view, with its lights picked and its instance data's place.
  struct Draw {
    Renderer* renderer;
    const gl::GpuMesh* gpu;
    const Material* material;
    float distance;
    LightPick lights;
    bool mirrored;
    int instance;  // index of its model and normal matrices in `instances`
  };
  // Opaque meshes that share mesh, material, lights and facing: drawn in one instanced call.
  struct Batch {
    size_t first, count;  // a run of `order`
    float distance;       // of its nearest member
  };
  std::vector<Draw> opaque, blended;
  std::vector<const BlobShadow*> blobs;
  std::vector<const MeshRenderer*> impostors;  // far meshes drawn as quads this view
  std::vector<size_t> order;
  std::vector<Batch> batches;
  std::vector<size_t> particle_order;
  std::vector<Vector3> line_points;

  std::vector<const Texture*> pending_pixels;

  // The sun's shadow map (the top quality level): drawn once a frame for the screen camera.
  GLuint shadow_fbo = 0, shadow_texture = 0;
  int shadow_texels = 0;
  bool shadow_drawn = false;      // this frame
  bool view_shadowed = false;     // the view being drawn receives it
  const Camera* shadow_camera = nullptr;
  const Light* shadow_light = nullptr;
  glm::mat4 shadow_matrix{1.0f};
  std::vector<std::pair<const gl::GpuMesh*, const Renderer*>> casters;
  bool EnsureShadowTarget(int texels);
  void ReleaseShadowTarget();
  void DrawShadowMap(const FrameScene& scene, int texels);

  // When each camera drawing into a texture last drew and last ran, by its serial.
  struct TargetCamera {
    const Texture* target = nullptr;
    // Both start well before frame 0, so a camera met for the first time counts as starting.
    int drawn = -1000, seen = -1000;
  };
  std::unordered_map<uint64_t, TargetCamera> target_cameras;
  // Whether a camera drawing into a texture draws this frame: at once when it starts (or turns
  // to another texture), then every `every`-th frame; the texture keeps its picture between.
  bool TargetDue(const Camera& cam, int every);

  bool Build(std::string& error);
  // Paints, side by side on several threads, the generated textures this frame is the first
  // to draw (the first frame of a scene meets most of them at once).
  void MakePendingPixels(const FrameScene& scene);
  SurfaceProgram* BuildSurface(const shaders::SurfaceVariant& v, std::string& error);
  // The program for a combination: its own once built, the generic one until then.
  SurfaceProgram& Surface(const shaders::SurfaceVariant& v);
  void Use(SurfaceProgram& p);
  void DrawView(const FrameScene& scene, const FrameScene::View& view);
  // Clears the view; true when the sky is to be drawn after the opaque things.
  bool ClearView(const Camera& cam);
  bool camera_fog = true;  // the view being drawn shows the scene's fog
  void DrawSky(const glm::mat4& proj);
  void CollectLights(const FrameScene& scene, const Camera& cam);
  LightPick PickLights(const BoundingBox& box, int layer) const;
  shaders::SurfaceVariant VariantFor(const Material& m, int lit, int vertex_mode, const LightPick& lights,
                                     bool main_texture, bool fog) const;
  // Makes the program for the draw current and gives it the material and lights.
  // `main` is the texture drawn (the material's, a sprite's); `uv_scale` and `uv_offset` the
  // whole texture mapping.
  SurfaceProgram& Prepare(const shaders::SurfaceVariant& v, const Material& m, const TexturePtr& main, Color tint,
                          Vector2 uv_scale, Vector2 uv_offset, const LightPick& lights);
  void BindTextures(GLuint main, GLuint work);
  void SetLights(SurfaceProgram& p, const LightPick& pick);
  void PushInstance(const glm::mat4& model);
  void DrawInstanced(const gl::GpuMesh& gpu, int first_instance, int count);
  void AddDraw(std::vector<Draw>& into, Renderer& r, const BoundingBox& box);
  void DrawBatches();
  void DrawMeshOrSprite(const Draw& d);
  void DrawLine(LineRenderer& r);
  void DrawParticles(ParticleSystem& r);
  void DrawHalos();
  // Every blob shadow of the view in one call, under the other blended things.
  void DrawBlobs();
  // Every far mesh of the view as one quad turned toward the camera, all in one call.
  void DrawImpostors();
  void IdentityModel();
  void FlushDynamic(GLenum mode);
  void Blur(const BlurEffect& effect);
  void FullScreen(gl::Program& program);
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() = default;

const gl::RenderStats& GlRenderer::stats() const { return s_->cache.stats; }
const FrameStats& GlRenderer::frameStats() const { return s_->frame_stats; }

// Needs a current GL context. A call after a success does nothing. After a failure `ready` stays
// false, and RenderFrame returns without drawing.
bool GlRenderer::Init(bool gles, std::string& error) {
  if (s_->ready) return true;
  s_->gles = gles;
  s_->ready = s_->Build(error);
  return s_->ready;
}

// The generic program is built first and its failure fails the start-up, because Surface hands it
// out whenever a combination is not ready. A combination that fails later is only logged.
bool GlRenderer::State::Build(std::string& error) {
  shaders::SurfaceVariant any;
  any.generic = true;
  generic = BuildSurface(any, error);
  if (!generic || !sky.Build(shaders::kSkyVertex, shaders::kSkyFragment, gles, error) ||
      !blur.Build(shaders::kScreenVertex, shaders::kBlurFragment, gles, error) ||
      !copy.Build(shaders::kScreenVertex, shaders::kCopyFragment, gles, error) ||
      !depth.Build(shaders::kDepthVertex, shaders::kDepthFragment, gles, error))
    return false;
  depth_view_proj = depth.Uniform("u_viewProj");
  ku.Find(sky);
  blur_source = blur.Uniform("u_source");
  blur_step = blur.Uniform("u_step");
  copy_source = copy.Uniform("u_source");
  // A core profile will not draw without a vertex array bound, so the full-screen triangle, which
  // has no vertex data, gets an empty one.
  glGenVertexArrays(1, &empty_vao);
  glGenVertexArrays(1, &dynamic_vao);
  glGenBuffers(1, &dynamic_vbo);
  glGenBuffers(1, &instance_vbo);
  // The array object records each pointer together with the buffer bound at that moment, so
  // dynamic_vbo must be bound before the pointers are set.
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
  // The error text is dropped because a missing texture is no reason to stop: Prepare puts the
  // white one in place of a null.
  std::string unused;
  glow = FindTexture("Glow", "", unused);
  blob = FindTexture("Blob", "", unused);
  white = WhiteTexture();
  return true;
}

// Lists each pending texture once, then lets several threads fetch the pixels. Doubles must be
// kept out, or two threads could fill the same texture at the same time. It looks at all gathered
// renderers, whether a camera sees them or not.
void GlRenderer::State::MakePendingPixels(const FrameScene& frame_scene) {
  pending_pixels.clear();
  auto want = [this](const TexturePtr& t) {
    if (t && t->pixelsPending() &&
        std::find(pending_pixels.begin(), pending_pixels.end(), t.get()) == pending_pixels.end())
      pending_pixels.push_back(t.get());
  };
  for (const Renderer* r : frame_scene.renderers) {
    if (const Material* m = r->material.get()) {
      want(m->mainTexture);
      want(m->workTexture);
    }
    if (r->kind() == RendererKind::Sprite)
      if (const Sprite* sprite = static_cast<const SpriteRenderer*>(r)->sprite.get()) want(sprite->texture);
  }
  if (pending_pixels.size() < 2) return;  // a single one is made where it is drawn
  // hardware_concurrency may report 0, hence the 1. With 5 textures and 4 processors there are 4
  // workers: three new threads and the calling one.
  const size_t workers = std::min<size_t>(pending_pixels.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The shared counter hands out each index once, so a thread that meets quick textures simply
    // takes more of them.
    for (size_t i = next++; i < pending_pixels.size(); i = next++) pending_pixels[i]->pixels();
  };
  std::vector<std::thread> threads;
  for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  // The threads use this call's local counter and `pending_pixels`, so they must all have finished
  // before it returns.
  for (std::thread& t : threads) t.join();
}

// Compiles one combination and stores it under its key. On failure it stores nothing and returns
// null, and it is left to Surface to record that.
SurfaceProgram* GlRenderer::State::BuildSurface(const shaders::SurfaceVariant& v, std::string& error) {
  auto p = std::make_unique<SurfaceProgram>();
  const std::string defines = v.Defines();
  if (!p->program.Build(defines + shaders::kSurfaceVertex, defines + shaders::kSurfaceFragment, gles, error))
    return nullptr;
  p->u.Find(p->program);
  p->variant = v;
  // glUniform writes to the program in use, so it is made current first. The sampler units stay
  // with the program from here on: 0 for the main texture, 1 for the work texture, 2 for the
  // shadow map.
  p->program.Use();
  glUniform1i(p->u.mainTex, 0);
  glUniform1i(p->u.workTex, 1);
  if (p->u.shadowMap >= 0) glUniform1i(p->u.shadowMap, 2);
  // The program was changed without Use, so the record no longer holds.
  current = nullptr;
  // The map takes over only the owning pointer, so this address stays good when the map grows.
  SurfaceProgram* raw = p.get();
  surfaces[v.Key()] = std::move(p);
  ++cache.stats.surfacePrograms;
  return raw;
}

// An entry may hold a program, or null after a failed build, or be missing. Only a missing one is
// compiled, and only while this frame's budget lasts. Every other case without a program gets the
// generic one, so a draw always has something to use.
SurfaceProgram& GlRenderer::State::Surface(const shaders::SurfaceVariant& v) {
  auto it = surfaces.find(v.Key());
  if (it != surfaces.end()) return it->second ? *it->second : *generic;
  if (compile_budget <= 0) return *generic;
  --compile_budget;
  std::string error;
  if (SurfaceProgram* p = BuildSurface(v, error)) return *p;
  log::Error("surface shader " + v.Defines() + ": " + error);
  surfaces[v.Key()] = nullptr;  // the generic program draws it from now on
  return *generic;
}

// view_stamp and the per-view fields must be set before this is called. The first use of a program
// in a view sends it what all the view's draws share, and later uses in the same view skip that.
void GlRenderer::State::Use(SurfaceProgram& p) {
  if (current != &p) {
    p.program.Use();
    current = &p;
  }
  if (p.view_stamp == view_stamp) return;
  // First use in this view: the view's own uniforms, and what it held from the last is stale.
  p.view_stamp = view_stamp;
  p.material = {};
  p.has_lights = false;
  glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform3f(p.u.cameraPos, camera_pos.x, camera_pos.y, camera_pos.z);
  const OutdoorLight& o = outdoor;
  glUniform3f(p.u.skyFill, o.skyFill.r, o.skyFill.g, o.skyFill.b);
  glUniform3f(p.u.groundFill, o.groundFill.r, o.groundFill.g, o.groundFill.b);
  glUniform3f(p.u.bounceTravel, o.bounceTravel.x, o.bounceTravel.y, o.bounceTravel.z);
  glUniform3f(p.u.bounceColor, o.bounce.r, o.bounce.g, o.bounce.b);
  // Squared like the other screen colours the surface shader is given: 0.5 goes out as 0.25.
  const Color fog = Linear(settings->fogColor), sun_fog = Linear(o.fogTowardSun);
  glUniform3f(p.u.fogParams, settings->fogDensity, settings->fogStartDistance, settings->fogEndDistance);
  glUniform3f(p.u.fogColor, fog.r, fog.g, fog.b);
  glUniform3f(p.u.fogSunColor, sun_fog.r, sun_fog.g, sun_fog.b);
  glUniform3f(p.u.toSun, -o.sunTravel.x, -o.sunTravel.y, -o.sunTravel.z);
  if (p.u.shadowMatrix >= 0) glUniformMatrix4fv(p.u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow_matrix));
}

// The GL context must still be current. Replacing the State destroys the old one, whose programs
// delete themselves, and the new one is not ready, so Init may be called again.
void GlRenderer::Shutdown() {
  if (!s_->ready) return;
  s_->cache.Clear();
  for (Target* t : {&s_->scene, &s_->frame, &s_->blur_a, &s_->blur_b}) t->Release();
  s_->ReleaseShadowTarget();
  glDeleteVertexArrays(1, &s_->empty_vao);
  glDeleteVertexArrays(1, &s_->dynamic_vao);
  glDeleteBuffers(1, &s_->dynamic_vbo);
  glDeleteBuffers(1, &s_->instance_vbo);
  s_ = std::make_unique<State>();
}

// Filters by the quality level of the display last rendered with; before the first frame none is
// known and trilinear is taken. The Display given to RenderFrame is kept by address, so it has to
// outlive later calls here.
unsigned GlRenderer::TextureId(const TexturePtr& texture) {
  return s_->cache.Texture(texture, s_->display ? s_->display->quality().bestFilter : TextureFilter::Trilinear);
}

// The order matters. Making the targets disturbs the bindings, so the records are reset after it.
// The generated textures and the shadow map must exist before the views read them. The views run
// in gathered order, render targets ahead of the screen cameras that may show them.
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
  const float render_scale = display.renderScale();
  // At the Low level's 0.7, a frame of 1280 by 720 is drawn at 896 by 504. The lower limit of 1
  // keeps the target valid for a tiny window.
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * render_scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * render_scale)));
  if (!s.frame.Ensure(width, height, 0, false)) return;
  // Multisampling needs an unscaled image to resolve into the frame in one copy.
  const int samples = render_scale == 1.0f ? q.msaaSamples : 0;
  // If the multisampled target cannot be made, the frame is drawn without multisampling rather
  // than not at all.
  if (!s.scene.Ensure(sw, sh, samples, true) && !s.scene.Ensure(sw, sh, 0, true)) return;

  // The UI and the blur bind programs and textures of their own between frames.
  s.current = nullptr;
  s.bound_main = s.bound_work = ~0u;
  // A combination's own program is built on a frame after the first, a few a frame: the first
  // frame draws with the generic one, so start-up pays for no more shaders than before.
  s.compile_budget = s.frame_count == 0 ? 0 : kShadersBuiltPerFrame;

  glFrontFace(GL_CW);  // our triangles are clockwise seen from the front
  // glClear obeys the scissor box and the depth mask, and either may be left over from other
  // drawing, so both are set before the whole image is cleared. What no camera's rect covers stays
  // black.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
  glViewport(0, 0, sw, sh);
  glClearColor(0, 0, 0, 1);
  glClearDepthf(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  s.frame_stats = {};
  s.MakePendingPixels(scene);
  // Reset each frame because DrawShadowMap can leave early; a stale true would let a view read an
  // old map.
  s.shadow_drawn = false;
  if (q.shadows == ShadowQuality::SunMap && q.shadowMapSize > 0) s.DrawShadowMap(scene, q.shadowMapSize);
  for (const FrameScene::View& view : scene.views) {
    if (view.camera->targetTexture) {
      if (!s.TargetDue(*view.camera, q.targetRefreshFrames)) {
        ++s.frame_stats.targetViewsKept;
        continue;
      }
      ++s.frame_stats.targetViews;
    }
    s.DrawView(scene, view);
  }

  // A blit is cut by the scissor box as well.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frame.fbo);
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    sw == width && sh == height ? GL_NEAREST : GL_LINEAR);
  if (scene.blur) s.Blur(*scene.blur);
  glBindFramebuffer(GL_FRAMEBUFFER, s.frame.fbo);
  glViewport(0, 0, width, height);

  // Free what belonged to meshes and textures that are gone, now and then.
  if (++s.frame_count % 120 == 0) {
    s.cache.Sweep();
    std::erase_if(s.target_cameras, [&s](const auto& entry) { return s.frame_count - entry.second.seen > 120; });
  }
}

// With `every` at 3, a camera drawn at frame 10 is skipped at 11 and 12 and drawn at 13. It must
// be asked once in each frame the camera runs, because a gap in `seen` is how a restart is
// noticed; the camera then draws at once instead of showing an old picture.
bool GlRenderer::State::TargetDue(const Camera& cam, int every) {
  TargetCamera& t = target_cameras[cam.serial()];
  const bool fresh = t.target != cam.targetTexture.get() || t.seen < frame_count - 1;
  t.seen = frame_count;
  t.target = cam.targetTexture.get();
  if (!fresh && frame_count - t.drawn < std::max(every, 1)) return false;
  t.drawn = frame_count;
  return true;
}

void GlRenderer::BindFrameTarget() {
  if (!s_->frame.fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, s_->frame.fbo);
  glViewport(0, 0, s_->frame.width, s_->frame.height);
}

// Copies pixel for pixel without scaling, so the window should have the size that RenderFrame was
// given. The window's framebuffer stays bound afterwards.
void GlRenderer::PresentToScreen() {
  if (!s_->frame.fbo) return;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s_->frame.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, s_->frame.width, s_->frame.height, 0, 0, s_->frame.width, s_->frame.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns false and leaves the outputs alone until a frame exists. The rows run from the bottom
// up, as GL stores them, with 4 bytes to a pixel: a frame of 2 by 3 gives 24 bytes.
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
  // The rect is a fraction of the target: on an image 896 pixels wide, an x of 0.5 and a width of
  // 0.5 give the pixels 448 to 895. Width and height are kept at 1 or more.
  const int vx = static_cast<int>(std::lround(math::Clamp01(r.x) * target_w));
  const int vy = static_cast<int>(std::lround(math::Clamp01(r.y) * target_h));
  const int vw = std::max(1, static_cast<int>(std::lround(math::Clamp01(r.width) * target_w)));
  const int vh = std::max(1, static_cast<int>(std::lround(math::Clamp01(r.height) * target_h)));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vx, vy, vw, vh);
  // The viewport does not limit glClear, but the scissor box does. Without it, a camera with a
  // small rect would wipe the whole image when it clears.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);

  const QualityLevel& quality = display->quality();
  // At a scale of 0.5 a far plane of 1000 is drawn only to 500. `seen` was gathered with the full
  // far plane, so its entries are tested again below against the shorter volume.
  const float far_scale = quality.drawDistanceScale;
  const glm::mat4 proj = ProjectionMatrix(cam, v.aspect, far_scale);
  // The next steps build on each other: the position feeds CollectLights, the light list gives the
  // sun, and the outdoor light made from it goes to the sky and the surface programs.
  view = ViewMatrix(cam);
  view_proj = proj * view;
  camera_pos = cam.transform().position();
  camera_fog = cam.fog;
  // The map is fitted to one camera's position and direction, so the other views go without it.
  view_shadowed = shadow_drawn && &cam == shadow_camera;
  // A new stamp makes each program fetch the view's uniforms again at its next Use. It rises
  // before the first draw, so a new program's 0 does not match it.
  ++view_stamp;
  const Frustum frustum = Frustum::FromMatrix(view_proj);
  CollectLights(scene, cam);
  outdoor = ResolveOutdoorLight(*settings, lights.directional.empty() ? nullptr : lights.directional.front());
  const bool sky_after = ClearView(cam);

  // Sort what the camera sees: opaque meshes into batches, everything blended apart.
  opaque.clear();
  blended.clear();
  blobs.clear();
  impostors.clear();
  instances.clear();
  // What the fog hides wholly is not drawn at all.
  const float fog_wall = camera_fog ? settings->FogWallDistance() : INFINITY;
  for (int i : v.seen) {
    Renderer* rend = scene.renderers[static_cast<size_t>(i)];
    const BoundingBox& box = scene.bounds[static_cast<size_t>(i)];
    if (!frustum.Intersects(box)) continue;  // beyond the quality level's draw distance
    // Measured to the nearest point of the box, so an object that stands partly in front of the
    // wall is kept. An infinite wall skips the measuring.
    if (fog_wall < INFINITY && DistanceToBox(camera_pos, box) > fog_wall) continue;
    if (rend->kind() == RendererKind::Mesh) {
      const auto& mr = static_cast<const MeshRenderer&>(*rend);
      const Material& m = mr.drawMaterialRef();
      if (m.shader == ShaderKind::Sky) continue;
      // A prop of rank 0.5 is left out at Low, whose share is 0.4, and drawn at Medium with 0.7.
      // DrawShadowMap makes the same test, so both must change together.
      if (mr.detail && mr.detailRank() >= quality.detailShare) {
        ++frame_stats.detailSkipped;
        continue;
      }
      // A distance of 0 means the mesh has no far quad. With 50 set, the switch comes at 30 units
      // at Low (0.6) and at 80 at High (1.6).
      if (mr.impostorDistance > 0 && !m.isTransparent() &&
          DistanceToBox(camera_pos, box) > mr.impostorDistance * quality.impostorDistanceScale) {
        impostors.push_back(&mr);
        continue;
      }
      AddDraw(m.isTransparent() ? blended : opaque, *rend, box);
    } else if (rend->kind() == RendererKind::Blob) {
      if (quality.shadows != ShadowQuality::None) blobs.push_back(static_cast<const BlobShadow*>(rend));
    } else {
      AddDraw(blended, *rend, box);
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  DrawBatches();
  DrawImpostors();
  // The sky only where nothing opaque stands: most of the screen is spared its shading.
  if (sky_after) {
    DrawSky(proj);
    current = nullptr;
  }

  // Blended things far to near (after their sorting order), each on its own.
  // (Plain sorts with a last key that keeps ties in scene order: a stable sort allocates.)
  std::sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.renderer->serial() < b.renderer->serial();
  });
  glEnable(GL_BLEND);
  // Colour is mixed by the source alpha, but the alpha channel has factors of its own, so that
  // blending over an opaque pixel leaves its alpha at 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended things are tested against the opaque depth but write none, so one of them does not cut
  // off another drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawBlobs();
  for (const Draw& d : blended) {
    switch (d.renderer->kind()) {
      case RendererKind::Mesh:
      case RendererKind::Sprite: DrawMeshOrSprite(d); break;
      case RendererKind::Line: DrawLine(*static_cast<LineRenderer*>(d.renderer)); break;
      case RendererKind::Particles: DrawParticles(*static_cast<ParticleSystem*>(d.renderer)); break;
      case RendererKind::Blob: break;  // all drawn together first
    }
  }
  DrawHalos();
  // Switched back on because a depth clear does nothing while the mask is off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CW);
}

// Fills in what the later draw needs. Meshes and sprites append their matrices to `instances` and
// note the place; lines and particles build their own geometry and keep -1. A mesh or sprite
// without a GPU mesh is left out.
void GlRenderer::State::AddDraw(std::vector<Draw>& into, Renderer& r, const BoundingBox& box) {
  Draw d{&r, nullptr, nullptr, 0, {}, false, -1};
  // Blended things sort by their centre; opaque ones by their nearest point, so that what
  // stands closest covers first and the pixels it hides are never shaded.
  d.distance = &into == &blended ? Vector3::Distance(box.center(), camera_pos) : DistanceToBox(camera_pos, box);
  if (r.kind() == RendererKind::Mesh) {
    auto& mr = static_cast<MeshRenderer&>(r);
    d.gpu = cache.Mesh(mr.sharedMesh());
    if (!d.gpu) return;
    d.material = &mr.drawMaterialRef();
    const glm::mat4& model = r.localToWorld();
    d.mirrored = glm::determinant(glm::mat3(model)) < 0;
    d.lights = PickLights(box, r.sceneObject().layer);
    // Taken before PushInstance, so it is the index of the matrices about to be added: with 50
    // floats stored it is 2.
    d.instance = static_cast<int>(instances.size() / kInstanceFloats);
    PushInstance(model);
    ++frame_stats.meshes;
  } else if (r.kind() == RendererKind::Sprite) {
    auto& sr = static_cast<SpriteRenderer&>(r);
    d.gpu = cache.Mesh(quad);
    if (!d.gpu) return;
    const Vector2 size = sr.size();
    // The shared quad is 1 by 1, so it is first stretched to the sprite's size and then placed by
    // the object's own matrix.
    const glm::mat4 model = r.localToWorld() * glm::mat4(glm::vec4(size.x, 0, 0, 0), glm::vec4(0, size.y, 0, 0),
                                                         glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    d.mirrored = glm::determinant(glm::mat3(model)) < 0;
    d.lights = PickLights(box, r.sceneObject().layer);
    d.instance = static_cast<int>(instances.size() / kInstanceFloats);
    PushInstance(model);
  } else if (r.kind() == RendererKind::Particles) {
    d.lights = PickLights(box, r.sceneObject().layer);
  }
  into.push_back(d);
}

// Normals need the inverse transpose to stay upright on a stretched surface: for a scale of (2, 1,
// 1) it scales their x by 0.5. The 16 and 9 floats must add up to kInstanceFloats.
void GlRenderer::State::PushInstance(const glm::mat4& model) {
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  const float* m = glm::value_ptr(model);
  const float* n = glm::value_ptr(normal);
  instances.insert(instances.end(), m, m + 16);
  instances.insert(instances.end(), n, n + 9);
}

// The GL versions used here have no base-instance argument, so the start is set by pointing the
// attributes further into the buffer. An instance takes 100 bytes: first_instance 3 starts at byte
// 300, with its normal matrix at 364.
void GlRenderer::State::DrawInstanced(const gl::GpuMesh& gpu, int first_instance, int count) {
  glBindVertexArray(gpu.vao);
  // Each pointer call below records the buffer bound now. The mesh's array object still holds the
  // pointers of its last draw, so they are set again on each call.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const size_t base = static_cast<size_t>(first_instance) * kInstanceFloats * sizeof(float);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex. A matrix
    // takes one slot per column: 4 to 7 for the model, 8 to 10 for the normals.
    glVertexAttribDivisor(4 + i, 1);
  }
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(8 + i);
    glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + (16 + i * 3) * sizeof(float)));
    glVertexAttribDivisor(8 + i, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
  ++cache.stats.draws;
  cache.stats.instances += count;
  ++frame_stats.draws;
  frame_stats.triangles += static_cast<long>(gpu.index_count / 3) * count;
}

// Sorts the opaque draws so that those alike in mesh, material, facing and lights become
// neighbours, cuts the sorted list into runs and draws each run in one call. The sort must compare
// everything that same_batch does, or draws that belong together could end up apart.
void GlRenderer::State::DrawBatches() {
  if (opaque.empty()) return;
  // Batches of draws that can share one call, nearest first; within each, nearest first too.
  order.resize(opaque.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto same_batch = [this](size_t a, size_t b) {
    const Draw &x = opaque[a], &y = opaque[b];
    return x.gpu == y.gpu && x.material == y.material && x.mirrored == y.mirrored && x.lights == y.lights;
  };
  // Addresses are compared only to bring equal ones together. Distance comes after all the batch
  // keys, so the first draw of a run is its nearest and can give the batch its distance. The index
  // settles the last ties.
  std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const Draw &x = opaque[a], &y = opaque[b];
    if (x.gpu != y.gpu) return x.gpu < y.gpu;
    if (x.material != y.material) return x.material < y.material;
    if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
    if (x.lights.local_count != y.lights.local_count) return x.lights.local_count < y.lights.local_count;
    if (x.lights.directional_count != y.lights.directional_count)
      return x.lights.directional_count < y.lights.directional_count;
    // Takes in the unused slots too; they are zero, so two picks with the same lights compare
    // equal. The order memcmp gives has no meaning of its own, it only has to be consistent.
    const int dl = std::memcmp(x.lights.local, y.lights.local, sizeof x.lights.local);
    if (dl != 0) return dl < 0;
    const int dd = std::memcmp(x.lights.directional, y.lights.directional, sizeof x.lights.directional);
    if (dd != 0) return dd < 0;
    if (x.distance != y.distance) return x.distance < y.distance;
    return a < b;
  });
  batches.clear();
  for (size_t i = 0; i < order.size();) {
    // Cuts the sorted list into runs: three draws with the meshes A, A and B, otherwise alike,
    // give the batches {0, 2} and {2, 1}.
    size_t j = i + 1;
    while (j < order.size() && same_batch(order[i], order[j])) ++j;
    batches.push_back({i, j - i, opaque[order[i]].distance});
    i = j;
  }
  std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.first < b.first;
  });

  // The instance data of each batch must lie together: copy it into batch order.
  std::vector<float>& data = instances;
  const size_t per = kInstanceFloats;
  // The entries up to here belong to single draws. Blended draws keep their indices into this
  // part, so it must stay as it is.
  const size_t single_end = data.size();
  for (const Batch& b : batches)
    for (size_t k = 0; k < b.count; ++k) {
      const size_t at = static_cast<size_t>(opaque[order[b.first + k]].instance) * per;
      data.insert(data.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + per));
    }
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);

  // The copies start right after the single entries: with 3 gathered draws, blended ones included,
  // the first batch begins at instance 3. `next` then moves on by each batch's count, so this loop
  // must walk the batches in the order they were copied.
  int next = static_cast<int>(single_end / per);
  for (const Batch& b : batches) {
    const Draw& d = opaque[order[b.first]];
    const Material& m = *d.material;
    const bool lit = m.shader == ShaderKind::Standard || m.shader == ShaderKind::Transparent;
    const shaders::SurfaceVariant variant =
        VariantFor(m, lit ? 1 : 0, MeshVertexMode(m, *d.gpu), d.lights, m.mainTexture != nullptr, camera_fog);
    Prepare(variant, m, m.mainTexture, Color::White(), m.mainTextureScale, m.mainTextureOffset, d.lights);
    glFrontFace(d.mirrored ? GL_CCW : GL_CW);  // a mirrored object turns its triangles round
    if (!d.gpu->has_colors) {
      // Ground without paint yet shows unworked; everything else shows plain white vertices.
      const float c = m.vertexColors == VertexColorMode::Blend ? 0.0f : 1.0f;
      // Attribute 3 is the vertex colour; a mesh without such an array takes this constant for all
      // its vertices.
      glVertexAttrib4f(3, c, c, c, 1);
    }
    DrawInstanced(*d.gpu, next, static_cast<int>(b.count));
    next += static_cast<int>(b.count);
  }
  glFrontFace(GL_CW);
}

bool GlRenderer::State::ClearView(const Camera& cam) {
  const RenderSettings& rs = *settings;
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      if (rs.skybox && rs.skybox->shader == ShaderKind::Sky) {
        // Colour is left as it is, because the sky later fills the pixels that nothing opaque has
        // covered.
        glClear(GL_DEPTH_BUFFER_BIT);
        return true;
      }
      // No sky: the distance shows the fog, or the camera's background when there is none.
      {
        const Color c = rs.fog && cam.fog ? rs.fogColor : cam.backgroundColor;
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

void GlRenderer::State::DrawSky(const glm::mat4& proj) {
  sky.Use();
  // The sky sits at infinity: rotation only, so the camera's position never moves it.
  glm::mat4 rotation_only = view;
  // Column 3 is the translation. Without it the inverse turns points of the screen into plain
  // directions, and the camera position can be sent as zero.
  rotation_only[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 inv = glm::inverse(proj * rotation_only);
  glUniformMatrix4fv(ku.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3f(ku.cameraPos, 0, 0, 0);
  const SkyLook& look = outdoor.sky;
  glUniform3f(ku.skyColor, look.zenith.r, look.zenith.g, look.zenith.b);
  glUniform3f(ku.horizonColor, look.horizon.r, look.horizon.g, look.horizon.b);
  glUniform3f(ku.groundColor, look.ground.r, look.ground.g, look.ground.b);
  // The disc in the sun's own light (a screen colour again), gone once it has set.
  const Vector3 sun_dir = outdoor.sunTravel;
  const Color& sun = outdoor.sun;
  glUniform3f(ku.sunDirection, sun_dir.x, sun_dir.y, sun_dir.z);
  glUniform3f(ku.sunColor, std::sqrt(sun.r), std::sqrt(sun.g), std::sqrt(sun.b));
  glUniform1f(ku.sunSize, look.sunSize);
  glUniform1f(ku.stars, look.stars);
  const RenderSettings& rs = *settings;
  glUniform1f(ku.fogAmount, rs.fog ? look.horizonFog : 0.0f);
  glUniform3f(ku.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  glUniform3f(ku.fogSunColor, outdoor.fogTowardSun.r, outdoor.fogTowardSun.g, outdoor.fogTowardSun.b);
  // At the far plane, behind everything drawn so far.
  glEnable(GL_DEPTH_TEST);
  // The depth buffer was cleared to 1 and the sky lies at just that depth, so only an or-equal
  // test lets it through.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty_vao);
  // The empty array supplies no vertex data, so the vertex shader has to place the three corners
  // itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++cache.stats.draws;
  ++frame_stats.draws;
  ++frame_stats.triangles;
}

void GlRenderer::State::CollectLights(const FrameScene& scene, const Camera& cam) {
  lights.directional.clear();
  lights.local.clear();
  for (const Light* l : scene.lights) {
    if (l->intensity <= 0) continue;
    if (l->type == LightType::Directional) {
      lights.directional.push_back(l);
    } else {
      // A light 1030 units away with a range of 20 reaches in only to 1010, so a camera with its
      // far plane at 1000 skips it.
      const Vector3 p = l->transform().position();
      // A light whose reach is wholly behind the camera's far plane adds nothing.
      if (Vector3::Distance(p, camera_pos) - l->range > cam.farClipPlane) continue;
      lights.local.push_back({l, p, l->transform().forward()});
    }
  }
  // Entry 0 is the sun from here on: DrawView resolves the outdoor light from it, and SetLights
  // gives it the sun's colour. DrawShadowMap chooses its light by the same rule, intensity and
  // then serial, and the two must agree for the shadows to show.
  std::sort(lights.directional.begin(), lights.directional.end(), [](const Light* a, const Light* b) {
    return a->intensity != b->intensity ? a->intensity > b->intensity : a->serial() < b->serial();
  });
}

// Chooses the lights for one box. `layer` must be 0 to 31 for the shifts; the renderers of a view
// have passed Camera::Sees, which turns others away.
LightPick GlRenderer::State::PickLights(const BoundingBox& box, int layer) const {
  LightPick pick;
  for (size_t i = 0; i < lights.directional.size(); ++i) {
    // The list runs from the strongest down, so stopping at the limit keeps the strongest that
    // light this layer.
    if (pick.directional_count == shaders::kMaxDirectionalLights) break;
    if (!((lights.directional[i]->cullingMask >> layer) & 1)) continue;
    pick.directional[pick.directional_count++] = static_cast<uint8_t>(i);
  }
  // The strongest local lights that reach the object.
  float score[shaders::kMaxLocalLights];
  int count = 0;
  for (size_t i = 0; i < lights.local.size() && i <= 0xffff; ++i) {
    const LocalLight& ll = lights.local[i];
    if (!((ll.light->cullingMask >> layer) & 1)) continue;
    // Measured to the box and not to its centre, so a lamp at one end of a long building still
    // lights it.
    const float d = DistanceToBox(ll.position, box);
    if (d >= ll.light->range) continue;
    // Inside the box the score is the plain intensity. An intensity of 4 at distance 1 scores 2
    // and beats 10 at distance 3, which scores 1.
    const float s = ll.light->intensity / (1 + d * d);
    if (count < max_local) {
      pick.local[count] = static_cast<uint16_t>(i);
      score[count++] = s;
    } else {
      // The pick is full, so the newcomer replaces the weakest light, and only if it scores
      // strictly higher; at a tie the earlier one stays.
      int weakest = 0;
      for (int k = 1; k < count; ++k)
        if (score[k] < score[weakest]) weakest = k;
      if (s > score[weakest]) {
        pick.local[weakest] = static_cast<uint16_t>(i);
        score[weakest] = s;
      }
    }
  }
  pick.local_count = static_cast<uint8_t>(count);
  // Replacements leave the slots out of order, and two objects with the same lights would then
  // miss sharing a batch. `score` no longer matches the slots after this.
  std::sort(pick.local, pick.local + count);
  return pick;
}

// Callers pass `lit` as 0 for unlit, 1 for standard surfaces and 2 for lit particles. A shadow is
// asked for only when the strongest light the object takes is the very light the map was drawn
// from, so an object on a layer that light skips gets none.
shaders::SurfaceVariant GlRenderer::State::VariantFor(const Material& m, int lit, int vertex_mode,
                                                      const LightPick& pick, bool main_texture, bool fog) const {
  shaders::SurfaceVariant v;
  v.lit = static_cast<uint8_t>(lit);
  v.vertexMode = static_cast<uint8_t>(vertex_mode);
  v.fog = static_cast<uint8_t>(fog ? FogModeUniform(*settings) : 0);
  v.mainTexture = main_texture;
  // Unlit draws leave the light counts alone, so they share one program whatever lights stand near
  // them.
  if (lit != 0) {
    v.directional = pick.directional_count;
    v.local = pick.local_count;
  }
  // Glass and other blended surfaces show what lies behind them, not the shadows on them.
  v.shadow = lit == 1 && view_shadowed && !m.isTransparent() && pick.directional_count > 0 &&
             lights.directional[pick.directional[0]] == shadow_light;
  return v;
}

// Binds only what differs from the record. Unit 0 is the active one again on return, since
// textures are bound elsewhere without choosing a unit first.
void GlRenderer::State::BindTextures(GLuint main, GLuint work) {
  if (cache.stats.textureBinds != seen_texture_binds) {
    // The cache bound a texture while uploading it: what is bound is no longer known.
    seen_texture_binds = cache.stats.textureBinds;
    bound_main = bound_work = ~0u;
  }
  if (main != bound_main) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, main);
    bound_main = main;
  }
  if (work != bound_work) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, work);
    glActiveTexture(GL_TEXTURE0);
    bound_work = work;
  }
}

// The steps depend on their order: Use clears the material and light records at the start of a
// view, and only then can the comparisons below tell what has to be sent.
SurfaceProgram& GlRenderer::State::Prepare(const shaders::SurfaceVariant& v, const Material& m, const TexturePtr& main,
                                           Color tint, Vector2 uv_scale, Vector2 uv_offset, const LightPick& pick) {
  SurfaceProgram& p = Surface(v);
  Use(p);
  // The generic program serves many combinations and takes these as uniforms, so they are sent for
  // each draw.
  if (&p == generic) {
    glUniform1i(p.u.vertexMode, v.vertexMode);
    glUniform1i(p.u.lit, v.lit);
    glUniform1i(p.u.fogMode, v.fog);
  }
  const TextureFilter best = display->quality().bestFilter;
  // Both lookups run before BindTextures does, so an upload they cause is already counted when it
  // checks its record. White stands in for a missing texture, because multiplying by it changes
  // nothing.
  BindTextures(cache.Texture(main ? main : white, best), cache.Texture(m.workTexture ? m.workTexture : white, best));
  const MaterialKey key{&m, main.get(), tint, uv_scale, uv_offset};
  if (!(p.material == key)) {
    p.material = key;
    // The tint is applied before the squaring, so a tint of 0.5 on white ends as 0.25 of the
    // light.
    const Color c = Linear(m.color * tint), e = Linear(m.emissionColor);
    glUniform4f(p.u.color, c.r, c.g, c.b, c.a);
    glUniform3f(p.u.emission, e.r, e.g, e.b);
    glUniform1f(p.u.smoothness, math::Clamp01(m.smoothness));
    glUniform4f(p.u.uvTransform, uv_scale.x, uv_scale.y, uv_offset.x, uv_offset.y);
  }
  // An unlit draw leaves the stored lights in place, so a lit one after it with the same pick need
  // not send them again.
  if (v.lit != 0 && (!p.has_lights || !(p.lights == pick))) SetLights(p, pick);
  if (&p == generic) {
    glUniform1i(p.u.dirCount, v.directional);
    glUniform1i(p.u.localCount, v.local);
  }
  return p;
}

void GlRenderer::State::SetLights(SurfaceProgram& p, const LightPick& pick) {
  p.lights = pick;
  p.has_lights = true;
  // Packed into flat arrays, so that each uniform array goes over in one call. Only the slots
  // below the counts are written and sent.
  float dir_dir[3 * shaders::kMaxDirectionalLights], dir_col[3 * shaders::kMaxDirectionalLights];
  for (int i = 0; i < pick.directional_count; ++i) {
    const Light* l = lights.directional[pick.directional[i]];
    const Vector3 d = l->transform().forward();
    // The strongest is the sun, lit as the outdoors has it; intensity scales linear light.
    const Color c = pick.directional[i] == 0 ? outdoor.sun : Linear(l->color) * l->intensity;
    const float dv[3] = {d.x, d.y, d.z}, cv[3] = {c.r, c.g, c.b};
    std::copy(dv, dv + 3, dir_dir + 3 * i);
    std::copy(cv, cv + 3, dir_col + 3 * i);
  }
  if (pick.directional_count) {
    glUniform3fv(p.u.dirDirection, pick.directional_count, dir_dir);
    glUniform3fv(p.u.dirColor, pick.directional_count, dir_col);
  }
  float pos[4 * shaders::kMaxLocalLights], col[4 * shaders::kMaxLocalLights], dir[4 * shaders::kMaxLocalLights];
  for (int i = 0; i < pick.local_count; ++i) {
    const LocalLight& ll = lights.local[pick.local[i]];
    const Color c = Linear(ll.light->color) * ll.light->intensity;
    const bool spot = ll.light->type == LightType::Spot;
    // The fourth components carry the rest: the range beside the position, a 1 for a spot beside
    // the colour, and the cosine of half the cone beside the direction. A spot of 60 degrees sends
    // cos 30, about 0.866.
    const float cos_half = std::cos(math::Clamp(ll.light->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDegToRad);
    const float v_pos[4] = {ll.position.x, ll.position.y, ll.position.z, ll.light->range};
    const float v_col[4] = {c.r, c.g, c.b, spot ? 1.0f : 0.0f};
    const float v_dir[4] = {ll.direction.x, ll.direction.y, ll.direction.z, cos_half};
    std::copy(v_pos, v_pos + 4, pos + 4 * i);
    std::copy(v_col, v_col + 4, col + 4 * i);
    std::copy(v_dir, v_dir + 4, dir + 4 * i);
  }
  if (pick.local_count) {
    glUniform4fv(p.u.localPosition, pick.local_count, pos);
    glUniform4fv(p.u.localColor, pick.local_count, col);
    glUniform4fv(p.u.localDirection, pick.local_count, dir);
  }
}

void GlRenderer::State::DrawMeshOrSprite(const Draw& d) {
  if (d.renderer->kind() == RendererKind::Mesh) {
    const Material& m = *d.material;
    const bool lit = m.shader == ShaderKind::Standard || m.shader == ShaderKind::Transparent;
    const shaders::SurfaceVariant variant =
        VariantFor(m, lit ? 1 : 0, MeshVertexMode(m, *d.gpu), d.lights, m.mainTexture != nullptr, camera_fog);
    Prepare(variant, m, m.mainTexture, Color::White(), m.mainTextureScale, m.mainTextureOffset, d.lights);
    if (!d.gpu->has_colors) {
      const float c = m.vertexColors == VertexColorMode::Blend ? 0.0f : 1.0f;
      glVertexAttrib4f(3, c, c, c, 1);
    }
  } else {
    auto& r = static_cast<SpriteRenderer&>(*d.renderer);
    const MaterialPtr material = r.drawMaterial();
    const Material& m = *material;
    const TexturePtr& main = r.sprite && r.sprite->texture ? r.sprite->texture : m.mainTexture;
    const Rect uv = r.sprite ? r.sprite->uv() : Rect(0, 0, 1, 1);
    // The quad's uv runs 0..1 over it; map that onto the sprite's part of its texture (the
    // material's own scale and offset do not apply to a sprite).
    Vector2 scale{uv.width, uv.height}, offset{uv.x, uv.y};
    // A flip runs the same part of the texture backwards. With uv.x 0.25 and width 0.5, the scale
    // becomes -0.5 and the offset 0.75, so the quad's u of 0 reads 0.75 and its u of 1 reads 0.25.
    if (r.flipX) {
      scale.x = -scale.x;
      offset.x += uv.width;
    }
    if (r.flipY) {
      scale.y = -scale.y;
      offset.y += uv.height;
    }
    const bool lit = m.shader == ShaderKind::Standard || m.shader == ShaderKind::Transparent;
    const shaders::SurfaceVariant variant =
        VariantFor(m, lit ? 1 : 0, static_cast<int>(m.vertexColors), d.lights, main != nullptr, camera_fog);
    Prepare(variant, m, main, r.color, scale, offset, d.lights);
    glVertexAttrib4f(3, 1, 1, 1, 1);
  }
  glFrontFace(d.mirrored ? GL_CCW : GL_CW);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
  // Drawn alone even if its neighbour looks the same, because blended things must keep their
  // sorted order.
  DrawInstanced(*d.gpu, d.instance, 1);
  glFrontFace(GL_CW);
}

// Fills the slots that DrawInstanced feeds from the instance buffer. GL uses such constants only
// where no array is enabled, so dynamic_vao must leave attributes 4 to 10 off.
void GlRenderer::State::IdentityModel() {
  // The dynamic geometry is built in world space: the matrices are constant attributes.
  glVertexAttrib4f(4, 1, 0, 0, 0);
  glVertexAttrib4f(5, 0, 1, 0, 0);
  glVertexAttrib4f(6, 0, 0, 1, 0);
  glVertexAttrib4f(7, 0, 0, 0, 1);
  glVertexAttrib3f(8, 1, 0, 0);
  glVertexAttrib3f(9, 0, 1, 0);
  glVertexAttrib3f(10, 0, 0, 1);
}

// Draws what the caller gathered in `dynamic` with the program Prepare left current, then empties
// the list, because the next user expects to find it empty. Giving the buffer new storage each
// time lets the driver avoid waiting for the previous draw.
void GlRenderer::State::FlushDynamic(GLenum mode) {
  if (dynamic.empty()) return;
  IdentityModel();
  glBindVertexArray(dynamic_vao);
  glBindBuffer(GL_ARRAY_BUFFER, dynamic_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamic.size() * sizeof(DynamicVertex)), dynamic.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(dynamic.size()));
  glBindVertexArray(0);
  ++frame_stats.draws;
  if (mode == GL_TRIANGLES) frame_stats.triangles += static_cast<long>(dynamic.size() / 3);
  dynamic.clear();
  ++cache.stats.draws;
}

void GlRenderer::State::DrawLine(LineRenderer& r) {
  r.WorldPositions(line_points);  // into storage kept from frame to frame
  const std::vector<Vector3>& points = line_points;
  // With two points or more, the n - 1 used as a divisor below is at least 1.
  if (points.size() < 2) return;
  const MaterialPtr material = r.drawMaterial();
  Prepare(VariantFor(*material, 0, 1, {}, material->mainTexture != nullptr, camera_fog), *material, material->mainTexture,
          Color::White(), material->mainTextureScale, material->mainTextureOffset, {});
  const size_t n = points.size();
  // Each segment becomes two triangles. t goes by point and not by length: with 5 points, the
  // second segment runs from 0.25 to 0.5 in width, colour and u alike.
  for (size_t i = 0; i + 1 < n; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(n - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    const Vector3 a = points[i], b = points[i + 1];
    const Vector3 along = (b - a).Normalized();
    // The ribbon turns its flat side to the camera.
    auto side_at = [&](Vector3 p, float t) {
      Vector3 side = Vector3::Cross(along, (camera_pos - p).Normalized()).Normalized();
      // Seen straight along its length, a segment has no side facing the camera and the cross
      // product is zero, so a side is taken from the upward direction instead.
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
  const MaterialPtr material = r.drawMaterial();
  const Material& m = *material;
  const LightPick pick = PickLights(r.worldBounds(), r.sceneObject().layer);
  Prepare(VariantFor(m, m.shader == ShaderKind::Particle ? 2 : 0, 1, pick, m.mainTexture != nullptr, camera_fog), m,
          m.mainTexture, Color::White(), m.mainTextureScale, m.mainTextureOffset, pick);
  // Camera axes from the view matrix rows.
  const Vector3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
  std::vector<size_t>& order_by_depth = particle_order;
  order_by_depth.resize(ps.size());
  for (size_t i = 0; i < order_by_depth.size(); ++i) order_by_depth[i] = i;
  // Farthest first, as blending needs. Squared distances give the same order and spare the square
  // roots.
  std::sort(order_by_depth.begin(), order_by_depth.end(), [&](size_t a, size_t b) {
    return (ps[a].position - camera_pos).SqrLength() > (ps[b].position - camera_pos).SqrLength();
  });
  for (size_t i : order_by_depth) {
    const Particle& p = ps[i];
    const float t = math::Clamp01(p.age / p.lifetime);
    // Half the side of the quad: size 2 with an end scale of 3 gives 2 * 2 * 0.5 = 2 at half its
    // life.
    const float size = p.size * math::Lerp(1, r.endSizeScale, t) * 0.5f;
    Color c = p.color;
    // The fade-in ends after a tenth of the life. At t = 0.05 alpha is multiplied by 0.5 * 0.95 =
    // 0.475.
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

// One quad for each collected local light that has a halo, all in one call. It counts on DrawView
// having turned blending on and depth writes off, and puts the usual blend function back when
// done.
void GlRenderer::State::DrawHalos() {
  bool any = false;
  const Vector3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
  for (const LocalLight& ll : lights.local) {
    const Light& l = *ll.light;
    if (l.haloSize <= 0) continue;
    const float half = l.haloSize * 0.5f;
    // An intensity of 2 gives half the colour, 4 the whole of it, and 8 or more is held at twice.
    // Alpha is then fixed at 1, so the colour alone carries the strength.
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
  static const Material glow_material = [] {
    Material m;
    m.shader = ShaderKind::Particle;
    return m;
  }();
  Prepare(VariantFor(glow_material, 0, 1, {}, true, false), glow_material, glow, Color::White(), {1, 1}, {0, 0}, {});
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up
  FlushDynamic(GL_TRIANGLES);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::State::DrawImpostors() {
  if (impostors.empty()) return;
  static const Material impostor_material = [] {
    Material m;
    m.smoothness = 0;
    return m;
  }();
  const Vector3 up = Vector3::Up();
  for (const MeshRenderer* r : impostors) {
    const BoundingBox local = r->localBounds();
    if (local.empty()) continue;
    const glm::mat4& model = r->localToWorld();
    const glm::vec4 mid = model * glm::vec4(local.center().x, local.center().y, local.center().z, 1);
    const Vector3 centre{mid.x, mid.y, mid.z};
    // Turned about the upright toward the camera, as wide and as tall as the mesh's box
    // seen from there.
    Vector3 facing{camera_pos.x - centre.x, 0, camera_pos.z - centre.z};
    // With the camera straight above or below there is no level direction to turn to, so a fixed
    // one is taken.
    facing = facing.SqrLength() > 1e-6f ? facing.Normalized() : Vector3{0, 0, -1};
    const Vector3 right = Vector3::Cross(facing, up);  // the camera's right: the quad faces it clockwise
    const Vector3 e = local.extents();
    float half_width = 0, half_height = 0, half_depth = 0;
    // Projects the box onto the quad's directions. Each model column is one box axis with its
    // scale, and it adds its length along the direction times the half size. For half sizes 1, 2
    // and 3, no rotation and a camera along z, this gives half width 1, half height 2 and half
    // depth 3. Absolute values keep turned and mirrored boxes from cancelling out.
    for (int i = 0; i < 3; ++i) {
      const Vector3 axis{model[i][0], model[i][1], model[i][2]};
      const float extent = i == 0 ? e.x : (i == 1 ? e.y : e.z);
      half_width += std::fabs(Vector3::Dot(right, axis)) * extent;
      half_height += std::fabs(axis.y) * extent;
      half_depth += std::fabs(Vector3::Dot(facing, axis)) * extent;
    }
    // At the box's near side, so it hides and is hidden as the box would be.
    const Vector3 front = centre + facing * half_depth;
    Color c = r->impostorColor();
    c.a = 1;
    // Lit as a box is: its sides face the camera at the foot, its top turns to the sky above.
    const Vector3 side = facing, top = (facing + up * 0.8f).Normalized();
    const Vector3 w = right * half_width, h = up * half_height;
    auto vert = [&](Vector3 q, Vector3 n) { dynamic.push_back({q.x, q.y, q.z, n.x, n.y, n.z, 0, 0, c}); };
    vert(front - w - h, side);
    vert(front - w + h, top);
    vert(front + w + h, top);
    vert(front - w - h, side);
    vert(front + w + h, top);
    vert(front + w - h, side);
    ++frame_stats.impostors;
  }
  if (dynamic.empty()) return;
  // One call can take only one set of lights, so local ones are left out and the strongest
  // directional ones serve for all the far quads.
  LightPick sun_only;
  for (size_t i = 0; i < lights.directional.size() && i < shaders::kMaxDirectionalLights; ++i)
    sun_only.directional[sun_only.directional_count++] = static_cast<uint8_t>(i);
  Prepare(VariantFor(impostor_material, 1, 1, sun_only, false, camera_fog), impostor_material, nullptr,
          Color::White(), {1, 1}, {0, 0}, sun_only);
  FlushDynamic(GL_TRIANGLES);
}

void GlRenderer::State::DrawBlobs() {
  static const Material blob_material = [] {
    Material m;
    m.shader = ShaderKind::UnlitTransparent;
    return m;
  }();
  for (const BlobShadow* b : blobs) {
    const BlobPlacement& p = b->placement();
    if (!p.shown) continue;
    // Black, as dark as the blob is, and fading into the fog with the ground under it.
    Color c{0, 0, 0, p.opacity};
    // The middle between two opposite corners is the blob's centre. Fog thins the black here, so
    // the variant below asks for no fog of its own: a factor of 0.25 leaves a quarter of the
    // opacity.
    if (camera_fog) c.a *= settings->FogFactor(Vector3::Distance((p.corners[0] + p.corners[2]) * 0.5f, camera_pos));
    const Vector3 n = p.normal;
    auto vert = [&](int corner, float u, float v) {
      const Vector3 q = p.corners[corner];
      dynamic.push_back({q.x, q.y, q.z, n.x, n.y, n.z, u, v, c});
    };
    vert(0, 0, 0);
    vert(1, 1, 0);
    vert(2, 1, 1);
    vert(0, 0, 0);
    vert(2, 1, 1);
    vert(3, 0, 1);
    ++frame_stats.blobShadows;
  }
  if (dynamic.empty()) return;
  Prepare(VariantFor(blob_material, 0, 1, {}, true, false), blob_material, blob, Color::White(), {1, 1}, {0, 0}, {});
  // Pulled toward the camera in depth: it lies on the ground's own triangles.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values bring the depth nearer; without them the quad and the ground would fight over
  // pixels at equal depth. The quad's place in the picture does not change.
  glPolygonOffset(-1, -4);
  FlushDynamic(GL_TRIANGLES);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// --- The sun's shadow map ---------------------------------------------------------------------

bool GlRenderer::State::EnsureShadowTarget(int texels) {
  if (shadow_fbo && shadow_texels == texels) return true;
  ReleaseShadowTarget();
  glGenTextures(1, &shadow_texture);
  glBindTexture(GL_TEXTURE_2D, shadow_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, texels, texels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // One comparison per lookup, no filtering: what a software rasteriser can afford.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup then returns the outcome of comparing the asked depth with the stored one, not the
  // depth itself, which is what a sampler2DShadow expects.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
  // There is no colour attachment, and naming one as draw or read buffer would leave the
  // framebuffer incomplete on desktop GL.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Making the texture has replaced what the active unit held.
  bound_main = bound_work = ~0u;
  if (!ok) {
    ReleaseShadowTarget();
    return false;
  }
  shadow_texels = texels;
  return true;
}

void GlRenderer::State::ReleaseShadowTarget() {
  if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
  if (shadow_texture) glDeleteTextures(1, &shadow_texture);
  shadow_fbo = shadow_texture = 0;
  shadow_texels = 0;
}

// On an early return shadow_drawn stays false, and the views are drawn without sun shadows. On
// success the map stays bound to unit 2, where the surface programs look for it, so other code
// must leave that unit alone until the views are done.
void GlRenderer::State::DrawShadowMap(const FrameScene& scene, int texels) {
  // It follows the first camera drawing to the screen, from the strongest sun that is up.
  const Camera* cam = nullptr;
  for (const FrameScene::View& v : scene.views)
    if (!v.camera->targetTexture) {
      cam = v.camera;
      break;
    }
  const Light* sun = nullptr;
  for (const Light* l : scene.lights)
    if (l->type == LightType::Directional && l->intensity > 0 &&
        (!sun || l->intensity > sun->intensity || (l->intensity == sun->intensity && l->serial() < sun->serial())))
      sun = l;
  // Checked before the target is made, so a scene at night pays for neither the texture nor the
  // pass.
  if (!cam || !sun || ResolveOutdoorLight(*settings, sun).sunAboveHorizon <= 0) return;
  if (!EnsureShadowTarget(texels)) return;
  SunShadowView area;
  area.texels = texels;
  shadow_matrix = SunShadowMatrix(cam->transform().position(), cam->transform().forward(), sun->transform().forward(), area);
  // Casters are tested against the sun's volume and not the camera's, since something outside the
  // picture can still throw its shadow into it.
  const Frustum reach = Frustum::FromMatrix(shadow_matrix);

  // The casters in reach, grouped by mesh: one instanced call each.
  const QualityLevel& quality = display->quality();
  casters.clear();
  for (size_t i = 0; i < scene.renderers.size(); ++i) {
    const Renderer* r = scene.renderers[i];
    if (r->kind() != RendererKind::Mesh) continue;
    const auto& mr = static_cast<const MeshRenderer&>(*r);
    if (!mr.castShadows || !reach.Intersects(scene.bounds[i])) continue;
    const Material& m = mr.drawMaterialRef();
    if (m.isTransparent() || m.shader == ShaderKind::Sky) continue;
    // The same test as in DrawView, so that a prop left out of the picture leaves no shadow
    // behind.
    if (mr.detail && mr.detailRank() >= quality.detailShare) continue;
    if (const gl::GpuMesh* gpu = cache.Mesh(mr.sharedMesh())) casters.emplace_back(gpu, r);
  }
  std::sort(casters.begin(), casters.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->serial() < b.second->serial();
  });
  // No view has gathered its draws yet, so the list is free to use; DrawView empties it again
  // before its own.
  instances.clear();
  for (const auto& [gpu, r] : casters) PushInstance(r->localToWorld());
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
               GL_STREAM_DRAW);

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glViewport(0, 0, texels, texels);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin parts have one side only
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Moves the stored depth a little away from the sun, so that rounding does not make a lit
  // surface shadow itself.
  glPolygonOffset(1.5f, 3);
  depth.Use();
  current = nullptr;
  glUniformMatrix4fv(depth_view_proj, 1, GL_FALSE, glm::value_ptr(shadow_matrix));
  // DrawInstanced adds to the count of the cameras' triangles. The difference is moved to the
  // shadow figure afterwards and the old count put back.
  const long triangles = frame_stats.triangles;
  // Entry i of `casters` is instance i in the buffer, so a run of equal meshes is also a run of
  // instances.
  for (size_t i = 0; i < casters.size();) {
    size_t j = i + 1;
    while (j < casters.size() && casters[j].first == casters[i].first) ++j;
    DrawInstanced(*casters[i].first, static_cast<int>(i), static_cast<int>(j - i));
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  frame_stats.shadowTriangles = frame_stats.triangles - triangles;
  frame_stats.triangles = triangles;
  frame_stats.shadowCasters = static_cast<int>(casters.size());
  frame_stats.shadowMap = true;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadow_texture);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, this->scene.fbo);
  shadow_drawn = true;
  shadow_camera = cam;
  shadow_light = sun;
}

// --- The blur -------------------------------------------------------------------------------

void GlRenderer::State::FullScreen(gl::Program& program) {
  program.Use();
  glBindVertexArray(empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++cache.stats.draws;
  ++frame_stats.draws;
}

// Blurs `frame` in place by way of two smaller targets. If either cannot be made, the frame stays
// sharp.
void GlRenderer::State::Blur(const BlurEffect& effect) {
  // Each step halves both sides: at 2, a frame of 1280 by 720 is blurred at 320 by 180.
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
  // Each round goes sideways from blur_a to blur_b and then upright back to blur_a, because a
  // texture must not be read while it is drawn into. The result thus ends in blur_a, even with no
  // rounds at all, when only the shrinking softens the picture.
  for (int i = 0; i < std::clamp(effect.iterations, 0, 8); ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, blur_b.fbo);
    glBindTexture(GL_TEXTURE_2D, blur_a.color_texture);
    // The step is in texture coordinates: at a width of 320 and a spread of 1 it is 1/320, one
    // texel of the small image.
    glUniform2f(blur_step, spread / static_cast<float>(bw), 0);
    FullScreen(blur);
    glBindFramebuffer(GL_FRAMEBUFFER, blur_a.fbo);
    glBindTexture(GL_TEXTURE_2D, blur_b.color_texture);
    glUniform2f(blur_step, 0, spread / static_cast<float>(bh));
    FullScreen(blur);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
  glViewport(0, 0, frame.width, frame.height);
  // Stretches the small picture back over the whole frame; the linear filter of blur_a smooths it
  // on the way.
  copy.Use();
  glUniform1i(copy_source, 0);
  glBindTexture(GL_TEXTURE_2D, blur_a.color_texture);
  FullScreen(copy);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace furrow
