// One editor page (1-5) built from its components: the ground, the notices, the field controls
// and the answer handler, the page's number controls, the page icons and the menu.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

void add_editor_page(Screen& screen, AppContext& ctx, int page);

}  // namespace resumaro
