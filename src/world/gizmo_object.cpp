/*
 * Registers the marker's colour and size as its declared fields.
 */
#include "world/gizmo_object.h"

namespace furrow {

void GizmoObject::Declare(Declaration<GizmoObject>& d) {
  d.Field("GColor", &GizmoObject::GColor).Field("GSize", &GizmoObject::GSize);
}

}  // namespace furrow
