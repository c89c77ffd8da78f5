#pragma once
// The model gallery: a fixed set of views drawn to PNG files for documents and review (each
// machine from the chase camera's angle, and as a black silhouette to check it reads as its
// kind). The views are data, assets/gallery.json:
//
//   {"stage": [ ...scene objects: a camera named "Gallery Camera", the sun, "Ground"... ],
//    "views": [{"name": "tractor-chase", "object": {"template": "Tractor"},
//               "lookAt": "CameraBait", "yaw": 25, "pitch": 12, "distance": 9},
//              {"name": "tractor-silhouette", "object": {"template": "Tractor"},
//               "yaw": 90, "pitch": 5, "distance": 11, "silhouette": true}]}
//
// Each view loads the stage with its object (a template with overrides, as in a scene: a
// tipped body, a heap half full) at the origin and draws it once, without running a frame,
// so the pose is exactly the data's. The camera looks at the object's `lookAt` child (or the
// middle of its meshes) from `distance` metres at `pitch` degrees, `yaw` degrees round from
// straight behind. The ground is laid under the object's lowest mesh. Only meshes draw:
// markers, smoke and halos are left out; a silhouette also drops the ground and the lights and
// draws every mesh black on white.
//
// A view of a whole scene (a place on the map, the map at an hour of the day) names the scene
// and the main camera's pose instead:
//
//   {"name": "map-dusk", "scene": "GameMap", "camera": {"position": [0, 40, -300], "lookAt": [0, 0, 0]},
//    "script": [{"do": "set", "path": "/Sun", "field": "DayNightController.currentCycleTime", "value": 75}],
//    "turn": [{"path": "/Sun", "by": [0, 132, 0]}], "frames": 2}
//
// The scene loads as the game loads it; the script's actions (docs/automation.md) are applied
// at once, the `turn` objects turned about their own axes, then `frames` frames run (2 unless
// said: what the script set takes effect) before the picture is drawn from the pose, without
// the screen's UI.
#include "platform/app/app.h"

namespace furrow {

// Draws every view into options.galleryDir; returns the process exit code (0 done, 1 no window
// or no gallery file, 3 a picture could not be written).
int RunGallery(const AppOptions& options, const AppHooks& hooks);

}  // namespace furrow
