#pragma once
// What a vehicle's zone handlers read of a field they drive into: whether the player owns it
// and where it is in its cycle. The fields (`FarmGround`) sit in a folder above the vehicles,
// so they answer through this interface; the handlers find it on the trigger's object with
// `FindNamed<FarmGround>(object).As<const FieldZone>()`.
#include "play/game_types.h"

namespace furrow {

class FieldZone {
 public:
  virtual bool ZoneLocked() const = 0;
  virtual Farmstatus ZoneStatus() const = 0;

 protected:
  ~FieldZone() = default;
};

}  // namespace furrow
