/*
 * Chooses a placement for a canvas size from a list of candidates, and declares the fields of both
 * types by name.
 */
#include "platform/ui/compact_form.h"

#include "platform/scene/declaration.h"

namespace furrow {

void CompactPlacement::Declare(Declaration<CompactPlacement>& d) {
  d.Field("maxWidth", &CompactPlacement::maxWidth)
      .Field("maxHeight", &CompactPlacement::maxHeight)
      .Field("anchorMin", &CompactPlacement::anchorMin)
      .Field("anchorMax", &CompactPlacement::anchorMax)
      .Field("pivot", &CompactPlacement::pivot)
      .Field("anchoredPosition", &CompactPlacement::anchoredPosition)
      .Field("sizeDelta", &CompactPlacement::sizeDelta)
      .Field("maxSize", &CompactPlacement::maxSize);
}

// The first match wins, so order matters: when entries 0 and 1 both apply, 0 is returned. The
// result points into `forms`, or is null.
const CompactPlacement* CompactForm::For(Vector2 canvas) const {
  for (const CompactPlacement& f : forms)
    if (f.Applies(canvas)) return &f;
  return nullptr;
}

void CompactForm::Declare(Declaration<CompactForm>& d) { d.Field("forms", &CompactForm::forms); }

}  // namespace furrow
