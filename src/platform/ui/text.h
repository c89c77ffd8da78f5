#pragma once
// A UI text, wrapped to its element's width and placed by `alignment`. `fontSize` is in
// canvas units, so the text scales with the canvas.
#include <string>

#include "platform/scene/field_codec.h"
#include "platform/ui/graphic.h"

namespace furrow {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
FURROW_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

enum class FontStyle { Normal, Bold };
FURROW_ENUM_NAMES(FontStyle, "Normal", "Bold");

class Text final : public Graphic {
 public:
  Text() : Graphic(true) {}
  std::string text;
  int fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true;     // lines break at the element's width
  bool shadow = false;  // a dark drop shadow, for text over the 3D view

  static void Declare(Declaration<Text>& d);
};

// Shows `value` in the text a scene reference points at; nothing when it is gone.
inline void SetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

}  // namespace furrow
