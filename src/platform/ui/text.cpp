/*
 * Adds the text's own six fields to those of Graphic, under the names by which scene data sets
 * them.
 */
#include "platform/ui/text.h"

#include "platform/scene/declaration.h"

namespace furrow {

void Text::Declare(Declaration<Text>& d) {
  d.Inherit<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("fontStyle", &Text::fontStyle)
      .Field("wrap", &Text::wrap)
      .Field("shadow", &Text::shadow);
}

}  // namespace furrow
