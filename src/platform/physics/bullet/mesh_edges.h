#pragma once
// Bodies sliding or resting on a triangle mesh catch on the edges between its triangles: a
// contact there gets the edge's normal instead of the surface's, which kicks the body (a box
// resting on a field never sleeps). Bullet's internal-edge fix-up corrects those normals from
// an adjacency map made with the mesh; this hook applies it to every contact with one of our
// mesh colliders (they carry the custom-material flag that makes Bullet call it).
#include "platform/physics/bullet/bullet.h"

namespace furrow::physics {

// Sets Bullet's (process-wide) contact hook; harmless to call again.
void InstallMeshEdgeFixUp();

}  // namespace furrow::physics
