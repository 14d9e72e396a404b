// The slot board of the home screen: loads the slots when the screen starts, draws their
// pictures (or busy marks), names and the hint, handles every release on the screen (the drop that
// copies a slot, and the reset of the press), and takes in the work done off the frame loop.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/home/home_state.h"

namespace resumaro {

// Slot n's view as its files give it: shown when both its save file and its thumbnail exist, the
// label from the save file (the in-memory P_Name when the key is missing), the picture decoded
// off the frame loop (shown as busy until then). The drag state is left.
void load_slot_view(AppContext& ctx, int slot, SlotView& view);

class SlotBoard final : public Component {
 public:
  SlotBoard(AppContext& ctx, std::shared_ptr<HomeState> home)
      : ctx_(ctx), home_(std::move(home)) {
    depth = 50;
  }

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  bool wants_frames() const override;
  void on_draw(Canvas& canvas) override;
  // Runs after the release handlers of the slot and delete controls of the same release.
  void on_release_anywhere(const Touch& t) override;

  const HomeState& home() const { return *home_; }

 private:
  void end_press();

  AppContext& ctx_;
  std::shared_ptr<HomeState> home_;
};

}  // namespace resumaro
