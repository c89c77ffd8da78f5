/*
 * Binds each rendering component class to a string name in the one global ComponentRegistry, so
 * that scene data can ask for a component by name. It is a single flat list with no state of its
 * own, and a new rendering component needs both its header and a line here.
 */
#include "platform/render/render_components.h"

#include "platform/geometry/mesh.h"
#include "platform/render/animator.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/blur_effect.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/vertex_brush.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterRenderComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  // The strings are what scene files hold, so a class can be renamed freely while its string has
  // to stay, or scenes already saved would no longer match.
  r.Register<MeshFilter>("MeshFilter");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<Camera>("Camera");
  r.Register<Light>("Light");
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<LineRenderer>("LineRenderer");
  r.Register<ParticleSystem>("ParticleSystem");
  r.Register<Animator>("Animator");
  r.Register<BlurEffect>("BlurEffect");
  r.Register<SceneRenderSettings>("SceneRenderSettings");
  r.Register<VertexBrush>("VertexBrush");
  r.Register<BlobShadow>("BlobShadow");
}

}  // namespace furrow
