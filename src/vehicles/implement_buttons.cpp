#include "vehicles/implement_buttons.h"

namespace furrow {

// Until implements carry their attach and work state, the buttons stay as the scene has them.
void ShowImplementButtons(VehicleGUI&, const CarController&) {}

}  // namespace furrow
