#pragma once
// The hub's timers on plain values, one frame of `dt` seconds (scaled game time) at a time:
// the wood growing back at the wood yard, the animals' products, and the one fuel tank that
// every vehicle shares. The hub runs them in its update; nothing here touches the scene.
//
// Each countdown moves toward 0 by the frame time and stops exactly there, with no carry-over.
#include <string>

#include "play/play_state.h"

namespace furrow {

inline constexpr int kMaxWoods = 10;
inline constexpr float kWoodGrowSeconds = 25;
inline constexpr int kMaxAnimals = 99;
inline constexpr int kMaxProducts = 200;
inline constexpr float kAnimalBatchSeconds = 18;  // after the first batch, which comes at 15

// Below a full yard the timer runs down; the frame after it reaches 0 one unit of wood grows
// and the timer starts again. A full yard stops the timer where it stands.
void GrowWood(int& currentWoods, float& woodTimer, float dt);

// Animals 0..99, products 0..200 (a batch may overshoot until the next frame's clamp).
void ClampAnimals(AnimalsStatus& animals);

// While any animal is kept the timer runs down; in the frame it reaches 0 every cow gives a
// milk, every chicken an egg and every sheep a cheese, and the timer starts again. Without
// animals the timer keeps what is left of it.
void ProduceAnimals(AnimalsStatus& animals, float& animalsTimer, float dt);

// The shared tank: 0 empty .. 1 full.
struct FuelTank {
  float fuelAmount = 1;
  bool refilling = false;  // a refill runs; it ends the frame after the tank is exactly full
  bool FuelOff = false;    // the out-of-fuel panel has opened for this empty tank
  bool Fuel2X = false;     // half-rate burn after a rewarded double refill
};

// What the HUD shows of the tank after one frame.
struct FuelDisplay {
  bool openRefillPanel = false;  // empty for the first frame: the fuel panel opens, the driving controls hide
  bool messageShown = false;     // the fuel message is visible; `message` is its text
  std::string message;
};

inline constexpr float kRefillPerSecond = 0.2f;     // an empty tank fills in 5 seconds
inline constexpr float kBurnPerSecond = 0.002f;     // a full tank lasts 500 seconds
inline constexpr float kBurnPerSecond2X = 0.001f;   // ... or 1000 after a double refill

// One frame of the tank: an empty tank asks for a refill (the panel once per empty tank), a
// refill fills it, otherwise it burns whatever the vehicle does.
FuelDisplay RunFuel(FuelTank& tank, float dt);

}  // namespace furrow
