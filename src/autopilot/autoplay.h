#pragma once
// The game's automatic players for `--autoplay NAME`: "tutorial" plays the tutorial on the
// game map from a new game to the first grain sold; "errands" hitches the trailer, buys a
// field, loads wood, buys a cow and saves the game (errands_script.h); "roadloop" drives the
// car round the ring road for eight laps (about 40 minutes, refuelling from the pause menu);
// "junction" parks it on the verge by the avenue's crossing with the valley road and stands
// there.
#include <optional>
#include <string>

#include "platform/app/app.h"

namespace furrow {

std::optional<Autoplay> FindAutoplay(const std::string& name, std::string& error);

}  // namespace furrow
