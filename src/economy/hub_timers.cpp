/*
 * Steps the hub's countdowns and fuel tank by one frame, on values the caller owns and keeps
 * between calls. The exact comparisons with 0 and 1 rely on MoveTowards landing on its target
 * instead of passing it.
 */
#include "economy/hub_timers.h"

#include "economy/hud_format.h"
#include "platform/math/scalar.h"

namespace furrow {

void GrowWood(int& currentWoods, float& woodTimer, float dt) {
  if (currentWoods > kMaxWoods - 1) return;
  if (woodTimer != 0) {
    woodTimer = math::MoveTowards(woodTimer, 0, dt);
  } else {
    currentWoods += 1;
    woodTimer = kWoodGrowSeconds;
  }
}

void ClampAnimals(AnimalsStatus& a) {
  for (int* count : {&a.cows, &a.chikens, &a.sheeps}) *count = math::Clamp(*count, 0, kMaxAnimals);
  for (int* stock : {&a.milk, &a.egges, &a.cheese}) *stock = math::Clamp(*stock, 0, kMaxProducts);
}

void ProduceAnimals(AnimalsStatus& a, float& animalsTimer, float dt) {
  if (a.cows <= 0 && a.chikens <= 0 && a.sheeps <= 0) return;
  animalsTimer = math::MoveTowards(animalsTimer, 0, dt);
  if (animalsTimer != 0) return;
  a.milk += a.cows;
  a.egges += a.chikens;
  a.cheese += a.sheeps;
  animalsTimer = kAnimalBatchSeconds;
}

FuelDisplay RunFuel(FuelTank& tank, float dt) {
  FuelDisplay shown;
  float f = tank.fuelAmount;
  // Tests the level from before this frame's burn, so a tank that runs dry now opens the panel on
  // the next call.
  if (f == 0) {
    if (!tank.FuelOff) {
      shown.openRefillPanel = true;
      tank.FuelOff = true;
    }
    shown.messageShown = true;
    shown.message = "YOU MUST REFILLING!";
  }
  // Comes after the empty check so that the refill message replaces the empty one; clearing
  // FuelOff lets the panel open again at the next empty tank.
  if (tank.refilling && f != 1) {
    tank.FuelOff = false;
    shown.messageShown = true;
    shown.message = "WAITING FOR REFILLING  " + OneDecimal(f * 100) + "%";
    // With dt 0.5 the step is 0.1, so 0.95 stops at 1 and the next call ends the refill.
    f = math::MoveTowards(f, 1, kRefillPerSecond * dt);
  } else {
    // Burning hides the message, except on an empty tank, which keeps asking for a refill.
    tank.refilling = false;
    f = math::MoveTowards(f, 0, (tank.Fuel2X ? kBurnPerSecond2X : kBurnPerSecond) * dt);
  }
  tank.fuelAmount = f;
  return shown;
}

}  // namespace furrow
