#pragma once
// The tutorial's guidance on the minimap: the path finder marks where the player starts from
// (the tutorial tractor, or the combine for the harvest) and the target point where to drive
// (the implement to hitch next). The hub runs it every frame for the current step.
namespace furrow {

class Transform;
struct TutorialObjects;

// The minimap camera looks down from above the map; the target point sits below everything.
inline constexpr float kMinimapTargetHeight = -250;

// Step 0: from the tractor to the plow. Step 1: no guidance. Step 2: from the tractor to the
// seeder. Step 4: from the combine to the head for the crop of the tractor's field, or no
// guidance while the tractor has not been in a field. Other steps leave the minimap alone.
// Missing objects are skipped.
void GuideTutorial(int step, const TutorialObjects& objects, Transform* pathFinder, Transform* targetPoint);

}  // namespace furrow
