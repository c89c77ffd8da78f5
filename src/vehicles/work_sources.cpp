#include "vehicles/work_sources.h"

namespace furrow {

// Trailers carry no load before their running gear takes grain and wood on.
int TrailerLoad(const Transform&) { return 0; }

// An implement works only once its work switch exists; until then none is ever on.
bool ImplementWorks(const Transform&) { return false; }

// No field component exists yet, so no vehicle has a current field to ask about.
FieldWork FieldWorkOf(const FarmGround&) { return {}; }

}  // namespace furrow
