#pragma once
// The tutorial played by the autopilot on the game map, from the control-mode choice of a new
// game to the first grain sold: hitch the plow and plow the tutorial field, hitch the seeder
// and sow wheat, switch to the combine, hitch the wheat head and harvest once the crop has
// grown, bring the trailer to the combine with the tractor, take the grain to the sell point
// and sell it. Each step is noted on the autopilot's timeline.
namespace furrow {

class Autopilot;

void AddTutorialScript(Autopilot& pilot);

}  // namespace furrow
