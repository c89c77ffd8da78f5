#pragma once
// Ambient occlusion baked into a model's vertex colours: a corner where the cab meets the
// bonnet, the inside of a wheel arch, the underside of a frame darken as they would under an
// open sky, at no cost per frame.
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/geometry/mesh_builder.h"

namespace furrow {

// Darkens each vertex of `builder`'s mesh by the share of short rays over it (about its
// normal) that end inside another part's box, and a little more the further it faces down.
// `mesh` is the builder's finished mesh, in the same vertex order.
void BakeAmbientOcclusion(Mesh& mesh, const std::vector<int>& vertex_parts, const std::vector<OrientedBox>& boxes,
                          const std::vector<int>& box_parts);

}  // namespace furrow
