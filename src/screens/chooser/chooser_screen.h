// The template chooser `Choise_Tamplate`: the swipe sensor, the carousel strip with its ten
// thumbnails, and the look around them.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

// Adds the chooser's components to `screen` (a 720 x 1280 screen), sensor first: each frame the
// sensor sets the speed before the strip moves by it.
void add_template_chooser(Screen& screen, AppContext& ctx);

}  // namespace resumaro
