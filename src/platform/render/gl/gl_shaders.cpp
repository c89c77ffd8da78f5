#include "platform/render/gl/gl_shaders.h"

#include <string>

namespace furrow::gl::shaders {

// Every surface (meshes, sprites, lines, particles) goes through one source, compiled once per
// combination of options in use (SurfaceVariant below): each option is a constant there, so the
// per-pixel path has no switch to test. The same source with the options read from uniforms is
// the generic program, which draws while a combination's own program is not built yet.
// The model matrix and its normal matrix are vertex attributes: one per instance for meshes
// drawn many at once, a constant value for single draws. With SHADOW the sun's light is
// looked up in its shadow map (one sample: a software rasteriser's budget).
const char* const kSurfaceVertex = R"(
#ifndef SHADOW
#define SHADOW 0
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normal0;
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;
uniform mat4 u_viewProj;
uniform vec4 u_uvTransform;
uniform vec3 u_cameraPos;
uniform vec3 u_skyFill;            // the sky's light from above
uniform vec3 u_groundFill;         // and off the ground from below
uniform vec3 u_bounceTravel;       // the sun's light back off the ground, opposite the sun
uniform vec3 u_bounceColor;
uniform vec3 u_toSun;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_fill;     // the fills and the bounce on the front face, per vertex: faces are flat
out float v_sunward; // how far toward the sun the pixel lies from the camera, times its distance
#if SHADOW
uniform mat4 u_shadowMatrix;
out vec3 v_shadowPos;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
  v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
  v_color = a_color;
  // The sky from above, the ground from below, and the ground's bounce from the side away
  // from the sun: shaded sides keep their shape instead of going flat.
  vec3 n = normalize(v_normal);
  v_fill = mix(u_groundFill, u_skyFill, n.y * 0.5 + 0.5) + u_bounceColor * max(dot(n, -u_bounceTravel), 0.0);
  v_sunward = dot(world.xyz - u_cameraPos, u_toSun);  // linear in the position: exact between vertices
#if SHADOW
  // Looked up a little off the surface, so a face never shadows itself.
  vec3 lifted = world.xyz + n * 0.06;
  v_shadowPos = (u_shadowMatrix * vec4(lifted, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = u_viewProj * world;
}
)";

// Colours are authored as they look on screen; light adds up in linear space and the sum goes
// back to the screen's space last, so a lit face and its shadowed side keep their real
// contrast and strong light does not wash a colour out. The renderer hands the colour
// uniforms (material, ambient, lights, fog) over already linear; here only what varies per
// pixel is converted, with a gamma of 2 (a square and a square root) because a software
// rasteriser pays dearly for pow.
const char* const kSurfaceFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_fill;
in float v_sunward;
uniform sampler2D u_mainTex;
uniform sampler2D u_workTex;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_smoothness;
uniform vec3 u_skyFill;
uniform vec3 u_groundFill;
uniform vec3 u_bounceColor;
uniform vec3 u_dirDirection[2];
uniform vec3 u_dirColor[2];
uniform vec4 u_localPosition[8];   // xyz, range
uniform vec4 u_localColor[8];      // rgb × intensity, 1 for a spot light
uniform vec4 u_localDirection[8];  // spot direction, cosine of the half angle
uniform vec3 u_cameraPos;
uniform vec3 u_fogParams;          // density, start, end
uniform vec3 u_fogColor;
uniform vec3 u_fogSunColor;        // the fog looking straight at the sun
#ifdef GENERIC
uniform int u_vertexMode;   // 0 none, 1 multiply, 2 blend toward the work texture
uniform int u_lit;          // 0 unlit, 1 lit surface, 2 soft (smoke: lit without a facing)
uniform int u_fogMode;      // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform int u_dirCount;
uniform int u_localCount;
#define VERTEX_MODE u_vertexMode
#define LIT_MODE u_lit
#define FOG_MODE u_fogMode
#define DIR_COUNT u_dirCount
#define LOCAL_COUNT u_localCount
#define MAIN_TEXTURE 1
#endif
#ifndef SHADOW
#define SHADOW 0
#endif
out vec4 o_color;

#if SHADOW
uniform sampler2DShadow u_shadowMap;
in vec3 v_shadowPos;
// How much of the sun reaches the pixel; fading out toward the map's edge, lit beyond it.
float SunLight() {
  vec3 p = v_shadowPos;
  vec2 off = abs(p.xy - 0.5) * 2.0;
  float edge = smoothstep(0.8, 1.0, max(max(off.x, off.y), abs(p.z - 0.5) * 2.0));
  return edge >= 1.0 ? 1.0 : mix(texture(u_shadowMap, p), 1.0, edge);
}
#endif

float FogFactor(float d) {
  if (FOG_MODE == 1) return clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 1e-4), 0.0, 1.0);
  if (FOG_MODE == 2) return exp(-u_fogParams.x * d);
  if (FOG_MODE == 3) { float x = u_fogParams.x * d; return exp(-x * x); }
  return 1.0;
}

void main() {
#if MAIN_TEXTURE
  vec4 tex = texture(u_mainTex, v_uv);
  vec4 albedo = vec4(tex.rgb * tex.rgb, tex.a) * u_color;
#else
  vec4 albedo = u_color;
#endif
  if (VERTEX_MODE == 1) {
    albedo *= vec4(v_color.rgb * v_color.rgb, v_color.a);
  } else if (VERTEX_MODE == 2) {
    float lit = max(v_color.r, max(v_color.g, v_color.b));
    vec3 tint = v_color.rgb / max(lit, 1e-4);
    vec4 w = texture(u_workTex, v_uv);
    vec4 work = vec4(w.rgb * w.rgb * tint * tint, w.a) * u_color;
    albedo = mix(albedo, work, lit);
  }
  vec3 rgb = albedo.rgb + u_emission;
  if (LIT_MODE == 2) {
    // A puff of smoke has no one facing: it takes the fills and a share of every light.
    vec3 light = (u_skyFill + u_groundFill) * 0.5 + u_bounceColor * 0.3;
    for (int i = 0; i < DIR_COUNT; ++i) light += u_dirColor[i] * 0.6;
    for (int i = 0; i < LOCAL_COUNT; ++i) {
      float r = length(u_localPosition[i].xyz - v_worldPos) / max(u_localPosition[i].w, 1e-4);
      float window = clamp(1.0 - r * r * r * r, 0.0, 1.0);
      light += u_localColor[i].rgb * 0.5 * window * window / (1.0 + 25.0 * r * r);
    }
    rgb = albedo.rgb * light + u_emission;
  } else if (LIT_MODE == 1) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 diffuse = v_fill;
    vec3 specular = vec3(0.0);
    float shininess = mix(8.0, 96.0, u_smoothness);
    for (int i = 0; i < DIR_COUNT; ++i) {
      vec3 l = -u_dirDirection[i];
      float ndl = max(dot(n, l), 0.0);
#if SHADOW
      // The first light is the sun whose map this is.
      vec3 light = u_dirColor[i] * (i == 0 && ndl > 0.0 ? SunLight() : 1.0);
#else
      vec3 light = u_dirColor[i];
#endif
      diffuse += light * ndl;
      vec3 h = normalize(l + toEye);
      specular += light * pow(max(dot(n, h), 0.0), shininess) * u_smoothness * 0.5 * step(0.0001, ndl);
    }
    for (int i = 0; i < LOCAL_COUNT; ++i) {
      vec3 toLight = u_localPosition[i].xyz - v_worldPos;
      float d = length(toLight);
      vec3 l = toLight / max(d, 1e-4);
      float r = d / max(u_localPosition[i].w, 1e-4);
      float window = clamp(1.0 - r * r * r * r, 0.0, 1.0);
      float atten = window * window / (1.0 + 25.0 * r * r);
      // A spot light (alpha 1) narrows to its cone; a point light (alpha 0) does not.
      float outer = u_localDirection[i].w;
      float cone = smoothstep(outer, mix(outer, 1.0, 0.25), dot(-l, u_localDirection[i].xyz));
      atten *= mix(1.0, cone, u_localColor[i].a);
      diffuse += u_localColor[i].rgb * max(dot(n, l), 0.0) * atten;
    }
    rgb = albedo.rgb * diffuse + specular + u_emission;
  }
  if (FOG_MODE != 0) {
    // The haze glows in the sun's colour toward the sun.
    float d = length(v_worldPos - u_cameraPos);
    float sunward = max(v_sunward / max(d, 1e-4), 0.0);
    sunward *= sunward;
    vec3 fog = mix(u_fogColor, u_fogSunColor, sunward * sunward);
    rgb = mix(fog, rgb, FogFactor(d));
  }
  o_color = vec4(sqrt(max(rgb, vec3(0.0))), albedo.a);
}
)";

std::string SurfaceVariant::Defines() const {
  if (generic) return "#define GENERIC 1\n";
  return "#define VERTEX_MODE " + std::to_string(vertexMode) + "\n#define LIT_MODE " + std::to_string(lit) +
         "\n#define FOG_MODE " + std::to_string(fog) + "\n#define DIR_COUNT " + std::to_string(directional) +
         "\n#define LOCAL_COUNT " + std::to_string(local) + "\n#define MAIN_TEXTURE " +
         std::to_string(mainTexture ? 1 : 0) + "\n#define SHADOW " + std::to_string(shadow ? 1 : 0) + "\n";
}

// The shadow pass: depth only, from the sun.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProj;
void main() {
  gl_Position = u_viewProj * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// The sky: one triangle over the whole view; each pixel looks up its view direction. Its colours
// come worked out (outdoor_light.h: the day and night run one sky into the next).
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform vec3 u_sunDirection;   // the way the sun's light travels
uniform vec3 u_sunColor;
uniform float u_sunSize;
uniform float u_stars;
uniform float u_fogAmount;     // how much the horizon fades into the fog colour
uniform vec3 u_fogColor;
uniform vec3 u_fogSunColor;    // the fog looking straight at the sun
out vec4 o_color;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
  vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(u_horizonColor, u_skyColor, pow(h, 0.45))
                    : mix(u_horizonColor, u_groundColor, pow(-h, 0.35));
  float s = dot(dir, -u_sunDirection);
  if (u_sunSize > 0.0) {
    float disc = smoothstep(cos(u_sunSize), cos(u_sunSize * 0.6), s);
    float glow = pow(max(s, 0.0), 64.0) * 0.35;
    c += u_sunColor * (disc + glow) * step(-0.02, h);
  }
  if (u_stars > 0.0 && h > 0.0) {
    vec3 cell = floor(dir * 260.0);
    float star = step(1.0 - 0.004 * u_stars, Hash(cell));
    c += vec3(star) * smoothstep(0.0, 0.2, h) * (0.6 + 0.4 * Hash(cell + 7.0));
  }
  float sunward = max(s, 0.0);
  sunward *= sunward;
  vec3 fog = mix(u_fogColor, u_fogSunColor, sunward * sunward);
  c = mix(c, fog, u_fogAmount * (1.0 - smoothstep(0.0, 0.3, abs(h))));
  o_color = vec4(c, 1.0);
}
)";

const char* const kScreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Nine taps along one axis (a separable Gaussian); run across, then down.
const char* const kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;
out vec4 o_color;
void main() {
  const float w0 = 0.2270270, w1 = 0.1945946, w2 = 0.1216216, w3 = 0.0540540, w4 = 0.0162162;
  vec4 c = texture(u_source, v_uv) * w0;
  c += (texture(u_source, v_uv + u_step) + texture(u_source, v_uv - u_step)) * w1;
  c += (texture(u_source, v_uv + 2.0 * u_step) + texture(u_source, v_uv - 2.0 * u_step)) * w2;
  c += (texture(u_source, v_uv + 3.0 * u_step) + texture(u_source, v_uv - 3.0 * u_step)) * w3;
  c += (texture(u_source, v_uv + 4.0 * u_step) + texture(u_source, v_uv - 4.0 * u_step)) * w4;
  o_color = vec4(c.rgb, 1.0);
}
)";

const char* const kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
out vec4 o_color;
void main() { o_color = vec4(texture(u_source, v_uv).rgb, 1.0); }
)";

}  // namespace furrow::gl::shaders
