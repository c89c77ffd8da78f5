/*
 * Turns the laid-out draw items into ImGui background draw-list calls. Paint walks the UI system's
 * items in order, clips each to its window and hands it to the painter for its kind; the focus
 * ring and the overlay labels come last, so they lie on top. Item rectangles are in the local
 * units of their space with y up, and Canvas2D turns them into screen points with y down.
 * LoadFonts has to run first, since Paint draws nothing without a regular font.
 */
#include "platform/ui/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/math/scalar.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace furrow {

namespace {

// Sizes the font files are loaded at; FontFor picks between them by the size a text is drawn at.
constexpr float kLargeFont = 40, kSmallFont = 16;

// The item's alpha multiplies the colour's own before clamping: 0.5 in a group of 0.5 gives 0.25.
ImU32 ToImColor(Color c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(math::Clamp01(c.r), math::Clamp01(c.g), math::Clamp01(c.b), math::Clamp01(c.a * alpha)));
}

// Paints one frame: screen points (y up) become ImGui points (y down).
struct Canvas2D {
  ImDrawList* list;
  float height;
  // Held by reference, so the function given to Paint must outlive this object.
  const UiPainter::TextureIds& ids;

  // With a height of 720, a point 100 pixels above the bottom lands at y 620.
  ImVec2 Screen(const Transform& space, float x, float y) const {
    const Vector3 p = space.TransformPoint({x, y, 0});
    return {p.x, height - p.y};
  }
  // Without a texture the white one is used, so the tint shows as a plain colour.
  void* Tex(const TexturePtr& t) const { return t ? ids(t) : ids(WhiteTexture()); }

  // A textured quad of the local rectangle r with texture coordinates uv (y up).
  void Quad(const Transform& space, Rect r, Rect uv, const TexturePtr& tex, ImU32 col) const {
    // Corners run top left, top right, bottom right, bottom left, each paired with the uv of the
    // same corner. Each is transformed by itself, so a turned element is drawn turned.
    list->AddImageQuad(Tex(tex), Screen(space, r.x, r.yMax()), Screen(space, r.xMax(), r.yMax()),
                       Screen(space, r.xMax(), r.y), Screen(space, r.x, r.y), ImVec2(uv.x, uv.yMax()),
                       ImVec2(uv.xMax(), uv.yMax()), ImVec2(uv.xMax(), uv.y), ImVec2(uv.x, uv.y), col);
  }
};

// The largest rectangle of the given width-to-height ratio inside r, centred. For r of 200 x 100,
// aspect 1 gives 100 x 100 moved 50 right, and aspect 4 gives 200 x 50 moved 25 up. An aspect or
// height of zero or less returns r unchanged.
Rect FitAspect(Rect r, float aspect) {
  if (aspect <= 0 || r.height <= 0) return r;
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// The tint a control gives its target graphic.
Color ControlTint(const UiDrawItem& item) {
  // White leaves a colour as it is when multiplied, so a graphic without an active control keeps
  // its own.
  return item.tintedBy && item.tintedBy->isActiveAndEnabled() ? item.tintedBy->currentTint() : Color::White();
}

// A toggle's check mark shows while it is on.
bool HiddenCheckmark(const UiDrawItem& item) { return item.checkmarkOf && !item.checkmarkOf->isOn; }

// One quad, or nine for a sliced sprite. The aspect is fitted first, so fill and borders work on
// the fitted rectangle.
void PaintImage(const Canvas2D& c, const Image& img, const UiDrawItem& item) {
  const Color col = img.color * ControlTint(item);
  const ImU32 tint = ToImColor(col, item.alpha);
  Rect r = item.rect;
  const Sprite* s = img.sprite.get();
  Rect uv = s ? s->uv() : Rect(0, 0, 1, 1);
  const TexturePtr tex = s ? s->texture : nullptr;
  if (img.preserveAspect && s && s->rect.height > 0) r = FitAspect(r, s->rect.width / s->rect.height);

  // Rectangle and uv shrink by the same factor, so the picture is cropped, not squeezed. A fill of
  // 0.25 on a 200 wide image draws its left 50 units with the left quarter of the sprite; a fill
  // that is not horizontal grows from the bottom.
  if (img.type == ImageType::Filled) {
    const float f = math::Clamp01(img.fillAmount);
    if (img.fillMethod == FillMethod::Horizontal) {
      r.width *= f;
      uv.width *= f;
    } else {
      r.height *= f;
      uv.height *= f;
    }
  }
  // A sliced image without a border or a texture falls through to the single quad at the end.
  if (img.type == ImageType::Sliced && s && s->hasBorder() && tex) {
    // Nine pieces: the border keeps its size (in canvas units at 100 pixels per unit).
    const float k = 100.0f / s->pixelsPerUnit;
    // The border's order is left, bottom, right, top. At 50 pixels per unit, a border of 10
    // texture pixels takes 20 canvas units.
    float bl = s->border[0] * k, bb = s->border[1] * k, br = s->border[2] * k, bt = s->border[3] * k;
    // A plate smaller than its border takes the border smaller by one factor on both axes, so
    // its rounded corners stay round (a squashed corner makes a notch where two meet).
    const float fit = std::min({1.0f, r.width / std::max(bl + br, 1e-3f), r.height / std::max(bb + bt, 1e-3f)});
    // Borders of 20 on both sides of a plate 30 wide give a fit of 0.75: each takes 15 and the
    // middle column has no width.
    bl *= fit;
    br *= fit;
    bb *= fit;
    bt *= fit;
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // The texture is cut at the full border even where the drawn border shrank, so a corner is
    // scaled down whole instead of being cut off.
    const float us[4] = {uv.x, uv.x + s->border[0] / tw, uv.xMax() - s->border[2] / tw, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + s->border[1] / th, uv.yMax() - s->border[3] / th, uv.yMax()};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        // Middle pieces vanish when the borders fill the plate.
        if (piece.width <= 0 || piece.height <= 0) continue;
        c.Quad(*item.space, piece, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, tex, tint);
      }
    return;
  }
  c.Quad(*item.space, r, uv, tex, tint);
}

// Lines break where the layout's measurements say (so a text the layout fits is drawn fitting).
void PaintText(const Canvas2D& c, const Text& text, const UiDrawItem& item, ImFont* font, const TextMetrics& metrics,
               std::vector<TextLine>& lines) {
  if (text.text.empty() || !font) return;
  const Vector3 scale = item.space->lossyScale();
  // Font size 20 under a vertical scale of 1.5 is drawn at 30 pixels; the sign is dropped so that
  // a mirrored element still has a size.
  const float px = static_cast<float>(std::max(text.fontSize, 1)) * std::fabs(scale.y);
  if (px < 1) return;
  // The rectangle on the screen (texts do not turn with their element).
  const ImVec2 a = c.Screen(*item.space, item.rect.x, item.rect.yMax());
  const ImVec2 b = c.Screen(*item.space, item.rect.xMax(), item.rect.y);
  // A mirrored or turned element can swap its corners, so the edges are put in order here.
  const float left = std::min(a.x, b.x), right = std::max(a.x, b.x), top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  const bool bold = text.fontStyle == FontStyle::Bold;
  // An unwrapped text passes 0 as its width, so a wrapped one in a rectangle without width is kept
  // just above 0.
  metrics.BreakLines(text.text, px, bold, text.wrap ? std::max(right - left, 1e-3f) : 0, lines);
  const float line_h = TextMetrics::LineHeight(px);
  const float total_h = TextMetrics::Height(lines.size(), px);
  // The alignment counts row by row through three columns: 5 is column 2, row 1, which is right
  // and middle. Reordering the enum would break this.
  const int align = static_cast<int>(text.alignment);
  const int column = align % 3, row = align / 3;
  float y = row == 0 ? top : (row == 1 ? (top + bottom - total_h) / 2 : bottom - total_h);
  const ImU32 col = ToImColor(text.color * ControlTint(item), item.alpha);
  // The shadow fades with the text's own alpha but takes no control tint.
  const ImU32 shadow = ToImColor({0, 0, 0, 0.6f * text.color.a}, item.alpha);
  const char* s = text.text.c_str();
  for (const TextLine& l : lines) {
    const float x = column == 0 ? left : (column == 1 ? (left + right - l.width) / 2 : right - l.width);
    // Drawn before the text so that it lies under it, offset by 6 % of the size: 1.8 pixels at 30.
    if (text.shadow) c.list->AddText(font, px, ImVec2(x + px * 0.06f, y + px * 0.06f), shadow, s + l.begin, s + l.end);
    c.list->AddText(font, px, ImVec2(x, y), col, s + l.begin, s + l.end);
    y += line_h;
  }
}

// Draws a slider that has neither a fill nor a handle of its own: a groove, the filled share and a
// knob.
void PaintSliderTrack(const Canvas2D& c, const Slider& s, const UiDrawItem& item) {
  const Rect r = item.rect;
  const Color tint = s.currentTint();
  const float t = s.normalizedValue();
  const bool horizontal = s.direction == SliderDirection::LeftToRight || s.direction == SliderDirection::RightToLeft;
  const bool reverse = s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::TopToBottom;
  std::string unused;
  const TexturePtr panel = FindTexture("RoundedPanel", "", unused), knob = FindTexture("Knob", "", unused);
  Rect track = horizontal ? Rect(r.x, r.y + r.height * 0.3f, r.width, r.height * 0.4f)
                          : Rect(r.x + r.width * 0.3f, r.y, r.width * 0.4f, r.height);
  // Only the middle half of the texture in each direction is sampled, which leaves out its edges.
  c.Quad(*item.space, track, {0.25f, 0.25f, 0.5f, 0.5f}, panel, ToImColor(Color(0.1f, 0.1f, 0.12f, 0.75f) * tint, item.alpha));
  Rect fill = track;
  // A reversed slider fills from the far end: on a track from 0 to 200 at 0.25, the fill covers
  // 150 to 200.
  if (horizontal) {
    fill.width *= t;
    if (reverse) fill.x = track.xMax() - fill.width;
  } else {
    fill.height *= t;
    if (reverse) fill.y = track.yMax() - fill.height;
  }
  c.Quad(*item.space, fill, {0.25f, 0.25f, 0.5f, 0.5f}, panel, ToImColor(Color(0.36f, 0.72f, 0.3f, 1) * tint, item.alpha));
  const float k = horizontal ? r.height : r.width;
  // The knob's centre sits where the fill ends, so at either end of the track half of the knob
  // reaches past the rectangle.
  const float along = horizontal ? (reverse ? track.xMax() - t * track.width : track.x + t * track.width)
                                 : (reverse ? track.yMax() - t * track.height : track.y + t * track.height);
  const Rect knob_rect = horizontal ? Rect(along - k / 2, r.y, k, k) : Rect(r.x, along - k / 2, k, k);
  c.Quad(*item.space, knob_rect, {0, 0, 1, 1}, knob, ToImColor(tint, item.alpha));
}

// The box is a square of the shorter side, at the left and centred in height: a 200 x 30 toggle
// gets a 30 x 30 box.
void PaintToggleBox(const Canvas2D& c, const Toggle& t, const UiDrawItem& item) {
  const Rect r = item.rect;
  const float k = std::min(r.height, r.width);
  const Rect box{r.x, r.y + (r.height - k) / 2, k, k};
  std::string unused;
  const Color tint = t.currentTint();
  c.Quad(*item.space, box, {0, 0, 1, 1}, FindTexture("RoundedPanel", "", unused),
         ToImColor(Color(0.95f, 0.95f, 0.95f, 1) * tint, item.alpha));
  if (t.isOn)
    c.Quad(*item.space, {box.x + k * 0.1f, box.y + k * 0.1f, k * 0.8f, k * 0.8f}, {0, 0, 1, 1},
           FindTexture("Checkmark", "", unused), ToImColor(Color(0.2f, 0.6f, 0.25f, 1) * tint, item.alpha));
}

}  // namespace

void UiPainter::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  const std::string regular = UiFontFile(false);
  const std::string bold = UiFontFile(true);
  // ImGui may assert on a font file it cannot open, so the file is looked for first.
  if (std::filesystem::exists(regular)) {
    regular_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), kLargeFont);
    small_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), kSmallFont);
  }
  if (std::filesystem::exists(bold)) bold_ = io.Fonts->AddFontFromFileTTF(bold.c_str(), kLargeFont);
  // Also reached when the file exists but gave no font; small_ is replaced too, so that both sizes
  // match.
  if (!regular_) {
    log::Error(regular + ": font missing; the UI uses a plain built-in font");
    regular_ = small_ = io.Fonts->AddFontDefault();
  }
  if (!bold_) bold_ = regular_;
}

// Bold has a single size. Regular text up to 22.4 pixels (16 x 1.4) takes the small font, larger
// text the large one.
ImFont* UiPainter::FontFor(bool bold, float pixels) const {
  if (bold) return bold_;
  return pixels <= kSmallFont * 1.4f && small_ ? small_ : regular_;
}

void UiPainter::Paint(const UiSystem& ui, const ImmediateOverlay& overlay, const TextureIds& texture_ids) {
  if (!regular_) return;
  Canvas2D c{ImGui::GetBackgroundDrawList(), static_cast<float>(ui.height()), texture_ids};
  for (const UiDrawItem& item : ui.drawList()) {
    if (item.alpha <= 0) continue;
    if (item.clip) {
      // Skipped before the push, so that pushes and pops stay paired.
      if (item.clip->width <= 0 || item.clip->height <= 0) continue;
      // The clip is in screen pixels with y up, so its top edge is at height minus yMax.
      c.list->PushClipRect(ImVec2(item.clip->x, c.height - item.clip->yMax()), ImVec2(item.clip->xMax(), c.height - item.clip->y), true);
    }
    switch (item.kind) {
      case UiDrawItem::Kind::Graphic:
        // A graphic that is not a text is taken for an Image without a check, so a new kind of
        // Graphic needs its own branch here.
        if (static_cast<const Graphic*>(item.component)->isText()) {
          const auto* text = static_cast<const Text*>(item.component);
          const float px = static_cast<float>(text->fontSize) * std::fabs(item.space->lossyScale().y);
          PaintText(c, *text, item, FontFor(text->fontStyle == FontStyle::Bold, px), ui.textMetrics(), lines_);
        } else if (!HiddenCheckmark(item)) {
          PaintImage(c, *static_cast<const Image*>(item.component), item);
        }
        break;
      case UiDrawItem::Kind::SliderTrack: PaintSliderTrack(c, *static_cast<const Slider*>(item.component), item); break;
      case UiDrawItem::Kind::ToggleBox: PaintToggleBox(c, *static_cast<const Toggle*>(item.component), item); break;
    }
    // Pairs with the push above; leaving the loop body between the two would clip the items that
    // follow.
    if (item.clip) c.list->PopClipRect();
  }
  // The gamepad's focus: a bright ring just outside the control, thick enough to see at a glance.
  if (const std::optional<Rect> ring = ui.focusRing()) {
    const float pad = 4, top = static_cast<float>(ui.height());
    c.list->AddRect(ImVec2(ring->x - pad, top - ring->yMax() - pad), ImVec2(ring->xMax() + pad, top - ring->y + pad),
                    ToImColor(Color(1, 0.85f, 0.2f, 1), 1), 8, 0, 4);
  }
  // Label rectangles already have y down, so they are used without turning over.
  for (const OverlayLabel& label : overlay.labels()) {
    const float px = static_cast<float>(std::max(label.fontSize, 1));
    // A drop shadow keeps a label readable over a bright sky or field.
    c.list->AddText(FontFor(false, px), px, ImVec2(label.rect.x + 2, label.rect.y + 2),
                    ToImColor(Color(0, 0, 0, 0.7f * label.color.a), 1), label.text.c_str());
    c.list->AddText(FontFor(false, px), px, ImVec2(label.rect.x, label.rect.y), ToImColor(label.color, 1),
                    label.text.c_str());
  }
}

}  // namespace furrow
