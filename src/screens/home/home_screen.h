// The home screen `Rm_MainMenu`: the four CV slots (open, create, copy by drag and drop, delete)
// and the two share controls.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

// Adds the home screen's components to `screen`. Their order matters: the delete controls handle
// a release before the slot controls, and the board handles it after both (on_release_anywhere).
void add_home_screen(Screen& screen, AppContext& ctx);

}  // namespace resumaro
