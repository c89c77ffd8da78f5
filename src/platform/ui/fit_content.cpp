/*
 * Registers the growth switches, size cap and text margin as named fields; no sizing is computed
 * here.
 */
#include "platform/ui/fit_content.h"

#include "platform/scene/declaration.h"

namespace furrow {

void FitContent::Declare(Declaration<FitContent>& d) {
  d.Field("horizontal", &FitContent::horizontal).Field("vertical", &FitContent::vertical).Field("maxSize", &FitContent::maxSize)
      .Field("margin", &FitContent::margin);
}

}  // namespace furrow
