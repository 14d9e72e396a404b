// The profile photo's controls on editor page 1: the crop box with its preview and the buttons
// around it (import, delete, fit, mirror, turn, zoom).
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

// Adds the photo controls to editor page 1. They stand in the band x 0-720, y 100-540, above the
// personal fields.
void add_photo_controls(Screen& screen, AppContext& ctx);

}  // namespace resumaro
