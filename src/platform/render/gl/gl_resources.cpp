/*
 * Keeps OpenGL copies of meshes and textures in two maps keyed by the object's address, and hands
 * out entries or GL names on request. Each entry holds a weak pointer that tells whether the
 * address still belongs to the same object, and version numbers that tell which parts are stale. A
 * mesh request goes through the geometry upload and then the colour upload; a texture request
 * refreshes pixels and sampling, or takes the render target path. GL objects are made and deleted
 * directly in these calls, so the context must be current.
 */
#include "platform/render/gl/gl_resources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/runtime/log.h"

namespace furrow::gl {

namespace {

// Resetting the entry also clears its source, so a caller that keeps using it must set source
// again. glDeleteBuffers skips zero names, so a mesh without a colour buffer needs no test.
void DeleteMesh(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  const GLuint buffers[] = {m.vertex_buffer, m.color_buffer, m.index_buffer};
  glDeleteBuffers(3, buffers);
  m = GpuMesh{};
}

void DeleteTexture(GpuTexture& t) {
  if (t.texture) glDeleteTextures(1, &t.texture);
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.depth_buffer) glDeleteRenderbuffers(1, &t.depth_buffer);
  t = GpuTexture{};
}

// Per-vertex normals averaged over the triangles, for meshes that come without any.
std::vector<Vector3> SmoothNormals(const furrow::Mesh& mesh) {
  std::vector<Vector3> normals(mesh.vertices.size());
  // An unfinished last triangle is ignored: with 7 indices, t takes 0 and 3, and index 6 is left
  // out. Indices are used unchecked because Upload has already tested their range.
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const auto a = static_cast<size_t>(mesh.triangles[t]), b = static_cast<size_t>(mesh.triangles[t + 1]),
               c = static_cast<size_t>(mesh.triangles[t + 2]);
    // Left unnormalised on purpose of weighting: the length is twice the triangle's area, so large
    // triangles pull a shared vertex's normal more than small ones.
    const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
  return normals;
}

}  // namespace

// Makes GL calls for entries still in the maps, so Clear must have run earlier if the context is
// gone by now.
ResourceCache::~ResourceCache() { Clear(); }

void ResourceCache::Clear() {
  for (auto& [k, m] : meshes_) DeleteMesh(m);
  for (auto& [k, t] : textures_) DeleteTexture(t);
  meshes_.clear();
  textures_.clear();
}

void ResourceCache::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // The weak pointer does not keep the mesh alive. Once it has expired the map key is a stale
    // address, good for lookup but not to be dereferenced.
    if (it->second.source.expired()) {
      DeleteMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      DeleteTexture(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void ResourceCache::Upload(GpuMesh& gpu, const furrow::Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  // With 4 vertices, index 3 passes while 4 or -1 rejects the whole mesh.
  gpu.valid = n > 0 && !mesh.triangles.empty() &&
              std::all_of(mesh.triangles.begin(), mesh.triangles.end(),
                          [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; });
  // Recorded even for a rejected mesh, so its indices are not scanned again until its geometry
  // version changes.
  gpu.geometry_version = mesh.geometryVersion;
  if (!gpu.valid) {
    gpu.index_count = 0;
    return;
  }
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
  }
  // The mesh's own normals count only when there is one per vertex. The computed ones need a named
  // variable because the reference below may point at them.
  const std::vector<Vector3> computed = mesh.normals.size() == n ? std::vector<Vector3>() : SmoothNormals(mesh);
  const std::vector<Vector3>& normals = mesh.normals.size() == n ? mesh.normals : computed;
  // Interleaved: position, normal, uv.
  std::vector<float> data;
  data.reserve(n * 8);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = mesh.vertices[i], nn = normals[i];
    const Vector2 uv = mesh.uv.size() == n ? mesh.uv[i] : Vector2{};
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // A vertex is 8 floats, 32 bytes: position at byte 0, normal at 12, uv at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // The vertex array records this binding, so it has to be made before the array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  gpu.index_count = static_cast<int>(mesh.triangles.size());
  glBindVertexArray(0);
  ++stats.geometryUploads;
  // The deliberate mismatch makes Mesh call UploadColors straight after this.
  gpu.colors_version = mesh.colorsVersion - 1;  // colours follow a geometry change
}

void ResourceCache::UploadColors(GpuMesh& gpu, const furrow::Mesh& mesh) {
  gpu.colors_version = mesh.colorsVersion;
  const bool has = mesh.colors.size() == mesh.vertices.size() && !mesh.colors.empty();
  glBindVertexArray(gpu.vao);
  if (has) {
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(mesh.colors.size() * sizeof(Color));
    if (!gpu.color_buffer) glGenBuffers(1, &gpu.color_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.color_buffer);
    // The worked ground repaints every frame: reuse the storage while the size holds.
    GLint size = 0;
    // A newly made buffer reports size 0, which never equals bytes here, so its first upload takes
    // the glBufferData branch.
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    if (size == bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mesh.colors.data());
    else glBufferData(GL_ARRAY_BUFFER, bytes, mesh.colors.data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
  } else {
    // The vertex array remembers an enabled attribute, so colours from an earlier upload would
    // otherwise still be read.
    glDisableVertexAttribArray(3);
  }
  glBindVertexArray(0);
  gpu.has_colors = has;
  gpu.colors_are_albedo = has && mesh.colorsAreAlbedo;
  ++stats.colorUploads;
}

const GpuMesh* ResourceCache::Mesh(const std::shared_ptr<furrow::Mesh>& mesh) {
  if (!mesh) return nullptr;
  GpuMesh& gpu = meshes_[mesh.get()];
  if (gpu.source.lock() != mesh) {
    // A new mesh (or a new one at a freed one's address).
    DeleteMesh(gpu);
    gpu.source = mesh;
    // One less than the current version forces the upload below.
    gpu.geometry_version = mesh->geometryVersion - 1;
  }
  if (gpu.geometry_version != mesh->geometryVersion) Upload(gpu, *mesh);
  if (!gpu.valid) return nullptr;
  if (gpu.colors_version != mesh->colorsVersion) UploadColors(gpu, *mesh);
  return &gpu;
}

// On a cache hit nothing is bound, while a refresh leaves the texture bound to the active unit, so
// callers must do their own binding.
unsigned ResourceCache::Texture(const TexturePtr& texture, TextureFilter best_filter) {
  if (!texture) return 0;
  if (texture->isRenderTarget()) {
    const GpuTexture* rt = RenderTarget(texture);
    return rt ? rt->texture : 0;
  }
  GpuTexture& gpu = textures_[texture.get()];
  if (gpu.source.lock() != texture) {
    DeleteTexture(gpu);
    gpu.source = texture;
  }
  // Taking the smaller enum value works as a cap only while TextureFilter lists its modes from
  // plainest to smoothest.
  const TextureFilter filter = std::min(texture->filterMode, best_filter);
  if (gpu.texture && gpu.version == texture->version() && gpu.filter == filter) return gpu.texture;
  if (!gpu.texture) glGenTextures(1, &gpu.texture);
  glBindTexture(GL_TEXTURE_2D, gpu.texture);
  ++stats.textureBinds;
  // When only the filter changed, the pixels stay and just the sampling parameters are set again.
  if (gpu.version != texture->version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    // The two smoother minifying filters below read mipmaps, which must be rebuilt whenever the
    // base image changes.
    glGenerateMipmap(GL_TEXTURE_2D);
    ++stats.textureUploads;
  }
  const GLint wrap = texture->wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint mag = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  const GLint min = filter == TextureFilter::Point      ? GL_NEAREST
                    : filter == TextureFilter::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                        : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  gpu.version = texture->version();
  gpu.filter = filter;
  return gpu.texture;
}

const GpuTexture* ResourceCache::RenderTarget(const TexturePtr& target) {
  if (!target || !target->isRenderTarget()) return nullptr;
  GpuTexture& gpu = textures_[target.get()];
  if (gpu.source.lock() != target) {
    DeleteTexture(gpu);
    gpu.source = target;
  }
  // A nonzero framebuffer marks a finished target; everything below runs only while there is none.
  if (gpu.framebuffer) return &gpu;
  glGenTextures(1, &gpu.texture);
  glBindTexture(GL_TEXTURE_2D, gpu.texture);
  ++stats.textureBinds;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->width(), target->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The GL default minifying filter expects mipmaps, which this texture lacks, so sampling it
  // would fail without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &gpu.depth_buffer);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth_buffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->width(), target->height());
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth_buffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("render target " + target->name() + ": framebuffer incomplete");
    DeleteTexture(gpu);
    // DeleteTexture cleared the source. With the framebuffer back at zero, the next request tries
    // to build the target again.
    gpu.source = target;
  }
  // Building a target drops the caller's framebuffer binding, so bind the wanted one after this
  // call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return gpu.framebuffer ? &gpu : nullptr;
}

}  // namespace furrow::gl
