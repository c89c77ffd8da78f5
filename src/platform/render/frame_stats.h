#pragma once
// What the last presented frame drew: the figures that show what a quality level costs. Tests
// read them after a frame and the benchmarks print them. The drawing backend fills them (a world
// service the presenters own); a headless run draws nothing and leaves them at zero.
namespace furrow {

struct FrameStats {
  int draws = 0;             // draw calls, the shadow pass's included
  long triangles = 0;        // triangles drawn into the cameras' pictures
  int meshes = 0;            // mesh renderers drawn as meshes
  int impostors = 0;         // mesh renderers drawn as far quads instead
  int detailSkipped = 0;     // detail props left out at this quality level
  int blobShadows = 0;       // blob shadows drawn
  bool shadowMap = false;    // the sun's shadow map was drawn
  int shadowCasters = 0;     // meshes drawn into it
  long shadowTriangles = 0;  // and their triangles
  int targetViews = 0;       // cameras drawing into a texture that drew this frame
  int targetViewsKept = 0;   // such cameras that kept their last picture instead
};

}  // namespace furrow
