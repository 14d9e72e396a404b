/*
 * Builds the home screen from its components. One HomeState, made anew on each call, is shared by
 * the board, the slot and delete controls and the JSON import; the backdrop and the share controls
 * get just the context.
 */
#include "screens/home/home_screen.h"

#include <memory>

#include "screens/home/home_backdrop.h"
#include "screens/home/json_drop_import.h"
#include "screens/home/share_controls.h"
#include "screens/home/slot_board.h"
#include "screens/home/slot_control.h"
#include "screens/home/slot_delete_control.h"

namespace resumaro {

void add_home_screen(Screen& screen, AppContext& ctx) {
  auto home = std::make_shared<HomeState>();
  screen.add<HomeBackdrop>(ctx);
  screen.add<SlotBoard>(ctx, home);
  for (int n = 1; n <= kSlotCount; ++n) screen.add<SlotDeleteControl>(ctx, home, n);
  for (int n = 1; n <= kSlotCount; ++n) screen.add<SlotControl>(ctx, home, n);
  screen.add<ShareLinkControl>(ctx);
  screen.add<ShareAppControl>(ctx);
  screen.add<JsonDropImport>(ctx, home);
}

}  // namespace resumaro
