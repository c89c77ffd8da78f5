#pragma once
// A round of errands on the game map, played by the autopilot: hitch the trailer to the
// tractor, buy a cow at the animal farm, drive into the nearest field for sale and buy it,
// load a stack of wood at the wood yard (its stock grows back meanwhile), and save the game
// from the pause menu. What a player does
// between harvests, and what the saved game must bring back as it was.
namespace furrow {

class Autopilot;

void AddErrandsScript(Autopilot& pilot);

}  // namespace furrow
