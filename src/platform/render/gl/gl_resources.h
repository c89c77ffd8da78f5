#pragma once
// GPU copies of meshes and textures, made on first use and refreshed by version: a mesh whose
// vertex colours changed sends only its colour buffer again. Entries of freed meshes and
// textures are dropped by Sweep.
#include <memory>
#include <unordered_map>

#include "platform/geometry/mesh.h"
#include "platform/render/display.h"
#include "platform/render/texture.h"

namespace furrow::gl {

struct RenderStats {
  long draws = 0;
  long geometryUploads = 0;
  long colorUploads = 0;
  long textureUploads = 0;
  long instances = 0;      // meshes drawn (a draw call may draw many copies of one)
  long textureBinds = 0;   // textures the cache bound while uploading or setting them up
  long surfacePrograms = 0;  // surface shader combinations built (the generic one too)
};

struct GpuMesh {
  unsigned vao = 0, vertex_buffer = 0, color_buffer = 0, index_buffer = 0;
  int index_count = 0;
  bool has_colors = false;
  bool colors_are_albedo = false;  // the mesh's colours are its paint (Mesh::colorsAreAlbedo)
  bool valid = false;  // false for a mesh whose indices point past its vertices
  unsigned geometry_version = 0, colors_version = 0;
  std::weak_ptr<Mesh> source;
};

struct GpuTexture {
  unsigned texture = 0;
  unsigned framebuffer = 0, depth_buffer = 0;  // render targets
  unsigned version = 0;
  TextureFilter filter = TextureFilter::Bilinear;
  std::weak_ptr<Texture> source;
};

class ResourceCache {
 public:
  ResourceCache() = default;
  ~ResourceCache();
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  // The GPU mesh, uploaded or refreshed as needed; nullptr for a mesh that cannot be drawn.
  const GpuMesh* Mesh(const std::shared_ptr<furrow::Mesh>& mesh);
  // The GL texture name; `best_filter` caps the filtering (quality level).
  unsigned Texture(const TexturePtr& texture, TextureFilter best_filter);
  // The framebuffer of a render target (made on first use).
  const GpuTexture* RenderTarget(const TexturePtr& target);
  // Drops the GPU copies of meshes and textures that no longer exist.
  void Sweep();
  void Clear();

  RenderStats stats;

 private:
  void Upload(GpuMesh& gpu, const furrow::Mesh& mesh);
  void UploadColors(GpuMesh& gpu, const furrow::Mesh& mesh);
  std::unordered_map<const furrow::Mesh*, GpuMesh> meshes_;
  std::unordered_map<const furrow::Texture*, GpuTexture> textures_;
};

}  // namespace furrow::gl
