#pragma once
// The renderer's shaders, in the subset GLSL 3.30 core and GLSL ES 3.00 share.
namespace furrow::gl::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kScreenVertex;
extern const char* const kBlurFragment;
extern const char* const kCopyFragment;

// Most lights one draw takes into account.
constexpr int kMaxDirectionalLights = 2;
constexpr int kMaxLocalLights = 8;

}  // namespace furrow::gl::shaders
