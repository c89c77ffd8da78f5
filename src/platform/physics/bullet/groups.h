#pragma once
// Broadphase groups: which kinds of collision object may meet at all. Static geometry meets only
// bodies that move; a kinematic body does not meet static geometry or another kinematic body
// (neither could push the other); a trigger riding a body reports bodies and other triggers
// but not the static world it drives over.

namespace furrow::physics::groups {

inline constexpr int kStatic = 1;
inline constexpr int kDynamic = 2;
inline constexpr int kKinematic = 4;
inline constexpr int kStaticTrigger = 8;
inline constexpr int kBodyTrigger = 16;

inline constexpr int kStaticMask = kDynamic;
inline constexpr int kDynamicMask = kStatic | kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;
inline constexpr int kKinematicMask = kDynamic | kStaticTrigger | kBodyTrigger;
inline constexpr int kStaticTriggerMask = kDynamic | kKinematic | kBodyTrigger;
inline constexpr int kBodyTriggerMask = kDynamic | kKinematic | kStaticTrigger | kBodyTrigger;

}  // namespace furrow::physics::groups
