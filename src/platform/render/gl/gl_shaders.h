#pragma once
// The renderer's shaders, in the subset GLSL 3.30 core and GLSL ES 3.00 share.
#include <cstdint>
#include <string>

namespace furrow::gl::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kScreenVertex;
extern const char* const kBlurFragment;
extern const char* const kCopyFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

// Most lights one draw takes into account.
constexpr int kMaxDirectionalLights = 2;
constexpr int kMaxLocalLights = 8;

// One combination of the surface shader's options; each gets a program of its own.
struct SurfaceVariant {
  uint8_t vertexMode = 0;    // 0 none, 1 multiply, 2 blend toward the work texture
  uint8_t lit = 0;           // 0 unlit, 1 lit surface, 2 soft (smoke)
  uint8_t fog = 0;           // 0 off, 1 linear, 2 exponential, 3 exponential squared
  uint8_t directional = 0;   // directional lights (0..kMaxDirectionalLights)
  uint8_t local = 0;         // local lights (0..kMaxLocalLights)
  bool mainTexture = true;   // false: the main texture is plain white, not sampled
  bool shadow = false;       // the first directional light is looked up in the sun's shadow map
  bool generic = false;      // the options come from uniforms instead

  uint32_t Key() const {
    return generic ? 0x80000000u
                   : static_cast<uint32_t>(vertexMode) | static_cast<uint32_t>(lit) << 2 |
                         static_cast<uint32_t>(fog) << 4 | static_cast<uint32_t>(directional) << 6 |
                         static_cast<uint32_t>(local) << 8 | static_cast<uint32_t>(mainTexture) << 12 |
                         static_cast<uint32_t>(shadow) << 13;
  }
  // The lines put in front of the surface shaders' sources.
  std::string Defines() const;
};

}  // namespace furrow::gl::shaders
