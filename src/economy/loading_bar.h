#pragma once
// The loading bar in front of an asynchronous scene load that holds its new scene back: the
// bar creeps toward the load's progress + 0.2 at 0.5 per second, and as soon as it is past the
// reported progress the load may put the new scene in place. A load holds at 0.9, so the bar
// always runs past 0.9 before the scene changes.
namespace furrow {

class Slider;
struct SceneLoadOperation;

inline constexpr float kLoadingBarLead = 0.2f;
inline constexpr float kLoadingBarPerSecond = 0.5f;

// One frame of `dt` seconds. Without a bar there is nothing to wait for: the load may activate.
void AdvanceLoadingBar(Slider* bar, SceneLoadOperation& load, float dt);

}  // namespace furrow
