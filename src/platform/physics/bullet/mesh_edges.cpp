#include "platform/physics/bullet/mesh_edges.h"

#include <utility>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

namespace furrow::physics {

namespace {

bool IsTriangle(const btCollisionObjectWrapper* w) {
  return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
}

// Bullet's fix-up expects the mesh as the contact's second object; when it is the first, the
// contact is turned round for the call and back after.
bool FixUpMeshEdge(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                   const btCollisionObjectWrapper* w1, int part1, int index1) {
  if (IsTriangle(w1)) {
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  } else if (IsTriangle(w0)) {
    std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
    std::swap(cp.m_localPointA, cp.m_localPointB);
    cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
    std::swap(cp.m_localPointA, cp.m_localPointB);
    cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
  }
  return true;
}

}  // namespace

void InstallMeshEdgeFixUp() { gContactAddedCallback = &FixUpMeshEdge; }

}  // namespace furrow::physics
