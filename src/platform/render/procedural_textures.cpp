#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/math/scalar.h"

namespace furrow::procedural {

namespace {

// Integer hash to 0..1, for value noise.
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise that tiles every `period` cells.
float Noise(float x, float y, int period, int seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  const float a = Hash(wrap(x0), wrap(y0), seed), b = Hash(wrap(x0 + 1), wrap(y0), seed);
  const float c = Hash(wrap(x0), wrap(y0 + 1), seed), d = Hash(wrap(x0 + 1), wrap(y0 + 1), seed);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return math::Lerp(math::Lerp(a, b, sx), math::Lerp(c, d, sx), sy);
}

// Fractal noise over a texture of `size` pixels, tiling at the texture's edge.
float Fractal(int px, int py, int size, int base_cells, int octaves, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int cells = base_cells;
  for (int o = 0; o < octaves; ++o) {
    const float u = static_cast<float>(px) / static_cast<float>(size) * static_cast<float>(cells);
    const float v = static_cast<float>(py) / static_cast<float>(size) * static_cast<float>(cells);
    sum += amp * Noise(u, v, cells, seed + o * 17);
    norm += amp;
    amp *= 0.5f;
    cells *= 2;
  }
  return sum / norm;
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// Darker or lighter, keeping the alpha.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

TexturePtr Make(std::string_view name, int w, int h, const std::function<Color(int, int)>& pixel) {
  auto t = std::make_shared<Texture>(std::string(name), w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, pixel(x, y));
  return t;
}

// Coverage of a shape with a soft one-pixel edge, from a signed distance in pixels.
float Coverage(float signed_distance) { return math::Clamp01(0.5f - signed_distance); }

float RoundedBoxDistance(float x, float y, float half_w, float half_h, float radius) {
  const float qx = std::fabs(x) - half_w + radius, qy = std::fabs(y) - half_h + radius;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

constexpr int kGround = 256;

TexturePtr Ground(std::string_view name, Color dark, Color light, int cells, int seed,
                  const std::function<Color(int, int, Color)>& detail = nullptr) {
  return Make(name, kGround, kGround, [&](int x, int y) {
    const float n = Fractal(x, y, kGround, cells, 5, seed);
    Color c = Mix(dark, light, n);
    return detail ? detail(x, y, c) : c;
  });
}

}  // namespace

std::vector<std::string> Names() {
  return {"White", "Black", "Checker", "Grass", "Stubble", "CutStubble", "Soil", "PlowedSoil",
          "SeededSoil", "Crop", "Wheat", "WheatStalks", "WheatHeads", "CornLeaves", "Asphalt",
          "Concrete", "Smoke", "Dot", "RoundedPanel", "Knob", "Checkmark", "SteeringWheel", "Arrow",
          "Glow", "RpmGauge", "FieldPlot", "Padlock",
          "FieldStubble", "FieldFurrows", "FieldSprouts", "FieldRipe", "SignalRed", "SignalGreen", "Blob"};
}

namespace {

// Distance from a point to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  const float t = math::Clamp01((wx * vx + wy * vy) / (vx * vx + vy * vy));
  const float ex = wx - vx * t, ey = wy - vy * t;
  return std::sqrt(ex * ex + ey * ey);
}

// Distance from a point to a seven-segment digit centred at (cx, cy), `w` and `h` its half
// width and half height.
float DigitDistance(int digit, float px, float py, float cx, float cy, float w, float h) {
  // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left, bottom to top), g (middle).
  static const float kEnds[7][4] = {{-1, 1, 1, 1}, {1, 1, 1, 0}, {1, 0, 1, -1}, {-1, -1, 1, -1},
                                    {-1, 0, -1, -1}, {-1, 1, -1, 0}, {-1, 0, 1, 0}};
  static const char* kLit[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
  float d = 1e9f;
  for (const char* seg = kLit[digit]; *seg; ++seg) {
    const float* e = kEnds[*seg - 'a'];
    d = std::min(d, SegmentDistance(px, py, cx + e[0] * w, cy + e[1] * h, cx + e[2] * w, cy + e[3] * h));
  }
  return d;
}

// The dashboard's rev counter face: 0 to 7 (thousand rpm) over a 270° sweep, clockwise from
// the lower left to the lower right through the top. A needle turned by the dashboard's angle
// convention (zero along +x, positive turning towards +y) points at 0 at 225° and at 7 at 315°.
TexturePtr RpmGauge(std::string_view name) {
  constexpr int kSide = 256;
  constexpr float kCentre = kSide / 2.0f, kSweep = 270, kStart = 225;
  constexpr int kDivisions = 7;
  return Make(name, kSide, kSide, [&](int x, int y) {
    const float dx = static_cast<float>(x) + 0.5f - kCentre, dy = static_cast<float>(y) + 0.5f - kCentre;
    const float r = std::sqrt(dx * dx + dy * dy);
    float angle = std::atan2(dy, dx) * math::kRadToDeg;
    if (angle < kStart - 360) angle += 360;  // the sweep runs from 225° down to -45°
    const float along = (kStart - angle) / kSweep * kDivisions;  // divisions from 0, inside 0..7
    const bool on_sweep = along >= -0.05f && along <= kDivisions + 0.05f;
    // Across the nearest tick, in pixels at this radius.
    auto across = [&](float step) {
      const float nearest = std::round(along / step) * step;
      return std::fabs(along - nearest) / kDivisions * kSweep * math::kDegToRad * r;
    };
    Color c(0.07f, 0.08f, 0.09f, 0.94f);
    if (std::fabs(r - 120) < 3) c = Color(0.62f, 0.64f, 0.67f);
    if (on_sweep && r > 92 && r < 115 && across(1) < 2.6f) c = Color(0.95f, 0.95f, 0.95f);
    else if (on_sweep && r > 103 && r < 115 && across(0.5f) < 1.4f) c = Color(0.7f, 0.72f, 0.75f);
    for (int k = 0; k <= kDivisions; ++k) {
      const float a = (kStart - kSweep * static_cast<float>(k) / kDivisions) * math::kDegToRad;
      const float cx = kCentre + 72 * std::cos(a), cy = kCentre + 72 * std::sin(a);
      if (std::fabs(dx + kCentre - cx) < 12 && std::fabs(dy + kCentre - cy) < 16 &&
          DigitDistance(k, dx + kCentre, dy + kCentre, cx, cy, 6, 11) < 1.7f)
        c = Color(0.92f, 0.92f, 0.9f);
    }
    if (r < 11) c = Color(0.55f, 0.56f, 0.6f);  // the needle's hub
    c.a *= Coverage(r - 125);
    return c;
  });
}

// Makes the texture of that name at once.
TexturePtr Build(std::string_view name) {
  if (name == "White") return Make(name, 4, 4, [](int, int) { return Color::White(); });
  if (name == "Black") return Make(name, 4, 4, [](int, int) { return Color::Black(); });
  if (name == "Checker")
    return Make(name, 256, 256, [](int x, int y) {
      return ((x / 32 + y / 32) % 2) ? Color(0.85f, 0.85f, 0.85f) : Color(0.55f, 0.55f, 0.58f);
    });
  if (name == "Grass")
    return Ground(name, {0.16f, 0.33f, 0.08f}, {0.36f, 0.55f, 0.18f}, 8, 1, [](int x, int y, Color c) {
      // Short bright blades over the mottled base.
      const float blade = Hash(x, y / 3, 7);
      return blade > 0.93f ? Mix(c, {0.55f, 0.72f, 0.3f}, 0.6f) : c;
    });
  if (name == "Stubble")
    return Ground(name, {0.45f, 0.42f, 0.2f}, {0.7f, 0.64f, 0.34f}, 8, 2, [](int x, int y, Color c) {
      const float s = Hash(x / 2, y, 11);
      return s > 0.9f ? Mix(c, {0.85f, 0.8f, 0.5f}, 0.7f) : (s < 0.05f ? Mix(c, {0.3f, 0.4f, 0.12f}, 0.5f) : c);
    });
  if (name == "CutStubble")
    // Freshly cut: short bright straw in rows along the tile's v, the soil showing between.
    return Ground(name, {0.5f, 0.42f, 0.22f}, {0.78f, 0.68f, 0.38f}, 8, 12, [](int x, int y, Color c) {
      const float row = 0.5f + 0.5f * std::sin(static_cast<float>(x) / kGround * 2 * math::kPi * 16);
      Color ground = Mix(Color(0.36f, 0.27f, 0.15f), c, 0.35f + 0.65f * row);
      const float straw = Hash(x, y / 3, 13);
      return straw > 0.86f && row > 0.4f ? Mix(ground, {0.92f, 0.84f, 0.55f}, 0.8f) : ground;
    });
  if (name == "Soil")
    return Ground(name, {0.22f, 0.14f, 0.08f}, {0.42f, 0.29f, 0.17f}, 8, 3);
  if (name == "PlowedSoil")
    return Ground(name, {0.2f, 0.12f, 0.07f}, {0.4f, 0.27f, 0.15f}, 8, 4, [](int x, int, Color c) {
      // Furrows: eight ridges across the tile.
      const float ridge = 0.5f + 0.5f * std::sin(static_cast<float>(x) / kGround * 2 * math::kPi * 8);
      return Mix(Shade(c, 0.7f), Shade(c, 1.15f), ridge);
    });
  if (name == "SeededSoil")
    return Ground(name, {0.18f, 0.11f, 0.06f}, {0.34f, 0.22f, 0.12f}, 8, 5, [](int x, int y, Color c) {
      const float ridge = 0.5f + 0.5f * std::sin(static_cast<float>(x) / kGround * 2 * math::kPi * 8);
      Color furrowed = Mix(Shade(c, 0.75f), Shade(c, 1.1f), ridge);
      return (ridge > 0.8f && Hash(x / 2, y / 2, 9) > 0.8f) ? Color(0.42f, 0.6f, 0.18f) : furrowed;
    });
  if (name == "Crop")
    return Ground(name, {0.12f, 0.3f, 0.06f}, {0.28f, 0.5f, 0.12f}, 8, 6, [](int x, int, Color c) {
      const float row = 0.5f + 0.5f * std::sin(static_cast<float>(x) / kGround * 2 * math::kPi * 8);
      return row < 0.25f ? Color(0.3f, 0.2f, 0.1f) : c;
    });
  if (name == "Wheat")
    return Ground(name, {0.62f, 0.48f, 0.18f}, {0.88f, 0.74f, 0.36f}, 16, 7);
  if (name == "WheatStalks")
    // The side of a stand of wheat: close golden stalks, darker gaps, paler ears at the top.
    return Make(name, 128, 128, [](int x, int y) {
      const float stalk = Hash(x / 2, 0, 14);
      const float v = static_cast<float>(y) / 127;
      Color c = Mix(Color(0.5f, 0.38f, 0.14f), Color(0.86f, 0.7f, 0.32f), stalk);
      c = Shade(c, 0.7f + 0.3f * v);
      if (v > 0.8f && Hash(x, y / 3, 15) > 0.45f) c = Mix(c, {0.95f, 0.84f, 0.5f}, 0.7f);
      return c;
    });
  if (name == "WheatHeads")
    // A stand of wheat from above: pale ears packed close, in faint drill rows along v.
    return Ground(name, {0.7f, 0.58f, 0.3f}, {0.9f, 0.8f, 0.52f}, 16, 17, [](int x, int y, Color c) {
      const float row = 0.5f + 0.5f * std::sin(static_cast<float>(x) / kGround * 2 * math::kPi * 12);
      const float ear = Hash(x / 2, y / 4, 18);
      Color out = Shade(c, 0.85f + 0.15f * row);
      if (ear > 0.8f) out = Mix(out, {0.97f, 0.9f, 0.62f}, 0.6f);
      else if (ear < 0.12f) out = Shade(out, 0.75f);
      return out;
    });
  if (name == "CornLeaves")
    // Broad leaves criss-crossing, in greens, with lighter midribs.
    return Make(name, 128, 128, [](int x, int y) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float a = 0.5f + 0.5f * std::sin((fx + fy * 0.6f) / 128 * 2 * math::kPi * 5);
      const float b = 0.5f + 0.5f * std::sin((fx - fy * 0.6f) / 128 * 2 * math::kPi * 4);
      const float n = Fractal(x, y, 128, 8, 3, 16);
      Color c = Mix(Color(0.14f, 0.32f, 0.08f), Color(0.36f, 0.58f, 0.16f), 0.5f * n + 0.5f * std::max(a, b));
      return std::max(a, b) > 0.97f ? Mix(c, {0.7f, 0.8f, 0.45f}, 0.6f) : c;
    });
  if (name == "Asphalt")
    return Ground(name, {0.14f, 0.14f, 0.15f}, {0.28f, 0.28f, 0.29f}, 32, 8);
  if (name == "Concrete")
    return Ground(name, {0.5f, 0.5f, 0.48f}, {0.68f, 0.67f, 0.64f}, 16, 9);
  if (name == "Smoke")
    return Make(name, 64, 64, [](int x, int y) {
      const float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float puff = 0.75f + 0.25f * Fractal(x, y, 64, 4, 3, 10);
      const float a = math::Clamp01(1 - r) * puff;
      return Color(1, 1, 1, a * a * (3 - 2 * a));
    });
  if (name == "Dot")
    return Make(name, 64, 64, [](int x, int y) {
      const float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
      return Color(1, 1, 1, Coverage(std::sqrt(dx * dx + dy * dy) - 30));
    });
  if (name == "RoundedPanel")
    // Drawn sliced with a 16-pixel border: the corners keep their radius at any size.
    return Make(name, 64, 64, [](int x, int y) {
      const float d = RoundedBoxDistance(static_cast<float>(x) + 0.5f - 32, static_cast<float>(y) + 0.5f - 32, 31, 31, 14);
      return Color(1, 1, 1, Coverage(d));
    });
  if (name == "Knob")
    return Make(name, 64, 64, [](int x, int y) {
      const float dx = static_cast<float>(x) + 0.5f - 32, dy = static_cast<float>(y) + 0.5f - 32;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float shade = 0.85f + 0.15f * math::Clamp01((dy + 32) / 64);
      Color c = r > 26 ? Color(0.35f, 0.35f, 0.38f) : Color(shade, shade, shade);
      c.a = Coverage(r - 30);
      return c;
    });
  if (name == "Checkmark")
    return Make(name, 64, 64, [](int x, int y) {
      // Two strokes: down-right from (14, 34) to (26, 20), then up to (50, 48).
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float d = std::min(SegmentDistance(px, py, 14, 34, 26, 20), SegmentDistance(px, py, 26, 20, 50, 48)) - 5;
      return Color(1, 1, 1, Coverage(d));
    });
  if (name == "SteeringWheel")
    return Make(name, 256, 256, [](int x, int y) {
      const float dx = static_cast<float>(x) + 0.5f - 128, dy = static_cast<float>(y) + 0.5f - 128;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float rim = std::fabs(r - 108) - 16;
      const float hub = r - 30;
      // Three spokes: left, right and down, so the wheel's turn shows.
      const float spoke_h = (std::fabs(dy) - 9);
      const float spoke_v = (dy < 0 ? std::fabs(dx) - 9 : 1e9f);
      const float spokes = std::max(std::min(spoke_h, spoke_v), r - 100);
      const float d = std::min({rim, hub, spokes});
      Color c = rim < 0 ? Color(0.12f, 0.12f, 0.13f) : Color(0.25f, 0.25f, 0.27f);
      if (std::fabs(r - 108) < 16 && dy > 90) c = Color(0.85f, 0.2f, 0.15f);  // top marker
      c.a = Coverage(d);
      return c;
    });
  if (name == "Arrow")
    return Make(name, 64, 64, [](int x, int y) {
      // An arrow pointing up the texture (+y), for map icons.
      const float px = static_cast<float>(x) + 0.5f - 32, py = static_cast<float>(y) + 0.5f - 32;
      const float head = std::max(std::fabs(px) * 1.6f + py - 26, -py - 24);
      return Color(1, 1, 1, Coverage(head));
    });
  if (name == "RpmGauge") return RpmGauge(name);
  if (name == "Glow")
    // A smooth light falloff for lamp halos, drawn additively.
    return Make(name, 64, 64, [](int x, int y) {
      const float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      const float r = math::Clamp01(std::sqrt(dx * dx + dy * dy));
      const float a = (1 - r) * (1 - r);
      return Color(1, 1, 1, a * a);
    });
  if (name == "Blob")
    // A blob shadow: a rounded square (a machine's footprint), dark over most of it and fading
    // out toward its edge.
    return Make(name, 64, 64, [](int x, int y) {
      const float dx = std::fabs((static_cast<float>(x) + 0.5f) / 32 - 1);
      const float dy = std::fabs((static_cast<float>(y) + 0.5f) / 32 - 1);
      const float r = std::cbrt(dx * dx * dx + dy * dy * dy);
      const float a = math::Clamp01((0.98f - r) / 0.4f);
      return Color(1, 1, 1, a * a * (3 - 2 * a));
    });
  if (name == "FieldPlot")
    // A map icon of a field: a rounded plot with lanes, white so that a tint colours it.
    return Make(name, 64, 64, [](int x, int y) {
      const float px = static_cast<float>(x) + 0.5f - 32, py = static_cast<float>(y) + 0.5f - 32;
      const float d = RoundedBoxDistance(px, py, 28, 28, 8);
      const float lane = std::fabs(std::fmod(px + 28, 14.0f) - 7);
      const float shade = (d < -3 && lane > 5.5f) ? 0.7f : 1.0f;
      return Color(shade, shade, shade, Coverage(d));
    });
  if (name == "Padlock")
    // A map icon of a field for sale: a padlock, white so that a tint colours it.
    return Make(name, 64, 64, [](int x, int y) {
      const float px = static_cast<float>(x) + 0.5f - 32, py = static_cast<float>(y) + 0.5f - 32;
      const float body = RoundedBoxDistance(px, py + 10, 19, 14, 4);
      // The shackle: a half ring over the body, its legs reaching down into it.
      const float top = 6;
      const float shackle = py >= top ? std::fabs(std::sqrt(px * px + (py - top) * (py - top)) - 12) - 3.5f
                                      : std::max(std::fabs(std::fabs(px) - 12) - 3.5f, top - 12 - py);
      const float hole = std::min(std::sqrt(px * px + (py + 7) * (py + 7)) - 4, std::max(std::fabs(px) - 1.5f, std::fabs(py + 13) - 6));
      const float shade = hole < 0 ? 0.35f : 1.0f;
      return Color(shade, shade, shade, Coverage(std::min(body, shackle)));
    });
  // The field's map icon in each state: the same plot, each with its own pattern, white so that
  // the state's tint colours it; the pattern alone tells the states apart.
  if (name == "FieldStubble" || name == "FieldFurrows" || name == "FieldSprouts" || name == "FieldRipe") {
    const std::string kind(name);
    return Make(name, 64, 64, [kind](int x, int y) {
      const float px = static_cast<float>(x) + 0.5f - 32, py = static_cast<float>(y) + 0.5f - 32;
      const float d = RoundedBoxDistance(px, py, 28, 28, 8);
      bool dark = false;
      if (d < -4) {
        if (kind == "FieldStubble") {
          // Short upright stalks in rows, the cut stubble of last year's crop.
          const float row = std::fmod(py + 28, 9.0f), col = std::fmod(px + 28 + (std::fmod(py + 28, 18.0f) < 9 ? 3 : 0), 6.0f);
          dark = row < 5 && col < 2;
        } else if (kind == "FieldFurrows") {
          // Bold diagonal furrows of turned soil.
          dark = std::fmod(px + py + 112, 12.0f) < 6;
        } else if (kind == "FieldSprouts") {
          // A grid of small sprouts (a V on a short stem).
          const float cx = std::fmod(px + 28, 12.0f) - 6, cy = std::fmod(py + 28, 12.0f) - 6;
          const float stem = std::max(std::fabs(cx) - 0.8f, std::fabs(cy + 2) - 2.5f);
          const float leaves = std::min(SegmentDistance(cx, cy, 0, 0.5f, -3, 3.5f), SegmentDistance(cx, cy, 0, 0.5f, 3, 3.5f)) - 0.9f;
          dark = std::min(stem, leaves) < 0;
        } else {
          // A ripe ear: a stem with grains either side, large across the plot.
          const float stem = std::max(std::fabs(px) - 1.2f, std::fabs(py + 4) - 20);
          float grain = 1e9f;
          for (int i = 0; i < 4; ++i) {
            const float gy = 12.0f - 7.0f * static_cast<float>(i);
            for (float side : {-1.0f, 1.0f}) {
              const float gx = side * 5.0f, ex = (px - gx) / 3.2f, ey = (py - gy) / 5.0f;
              grain = std::min(grain, std::sqrt(ex * ex + ey * ey) - 1);
            }
          }
          dark = std::min(stem, grain) < 0;
        }
      }
      const float shade = dark ? 0.3f : 1.0f;
      return Color(shade, shade, shade, Coverage(d));
    });
  }
  if (name == "SignalRed" || name == "SignalGreen") {
    // A traffic light's lens lit in its colour, bright in the middle, on a dark housing.
    const Color lit = name == "SignalRed" ? Color(1, 0.12f, 0.08f, 1) : Color(0.15f, 1, 0.35f, 1);
    return Make(name, 64, 64, [lit](int x, int y) {
      const float dx = (static_cast<float>(x) + 0.5f) / 32 - 1, dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float lens = Coverage((r - 0.8f) * 32);
      const float core = 1 - 0.35f * math::Clamp01(r / 0.8f);
      return Mix(Color(0.06f, 0.06f, 0.07f, 1), Color(lit.r * core, lit.g * core, lit.b * core, 1), lens);
    });
  }
  return nullptr;
}

// Side of each generated texture, so a texture can be handed out before its pixels exist.
int SideOf(std::string_view name) {
  if (name == "White" || name == "Black") return 4;
  if (name == "Checker" || name == "SteeringWheel" || name == "RpmGauge") return 256;
  if (name == "Smoke" || name == "Dot" || name == "RoundedPanel" || name == "Knob" || name == "Checkmark" ||
      name == "Arrow" || name == "Glow" || name == "FieldPlot" || name == "Padlock" || name == "FieldStubble" ||
      name == "FieldFurrows" || name == "FieldSprouts" || name == "FieldRipe" || name == "SignalRed" ||
      name == "SignalGreen" || name == "Blob")
    return 64;
  if (name == "WheatStalks" || name == "CornLeaves") return 128;
  return kGround;
}

}  // namespace

TexturePtr Generate(std::string_view name) {
  if (!IsBuiltin(name)) return nullptr;
  const int side = SideOf(name);
  // The pixels are painted when first drawn or read: a start-up, or a headless run, pays only
  // for the textures something looks at.
  return std::make_shared<Texture>(std::string(name), side, side, [n = std::string(name)](std::vector<uint8_t>& px) {
    TexturePtr made = Build(n);
    if (made && made->pixels().size() == px.size()) px = std::move(made->pixels());
  });
}

}  // namespace furrow::procedural

namespace furrow::procedural {

bool IsBuiltin(std::string_view name) {
  static const std::vector<std::string> names = Names();
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace furrow::procedural
