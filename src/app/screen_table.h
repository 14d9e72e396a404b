// The screen table: which components make up each of the ten screens.
#pragma once

#include <functional>
#include <memory>

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

struct ScreenHooks {
  std::function<void()> initialise_storage;  // run by the start-up on the logo screen
};

std::unique_ptr<Screen> build_screen(ScreenId id, AppContext& ctx, const ScreenHooks& hooks);

}  // namespace resumaro
