// One slot's delete control: a tap asks "Delete CV-n, Are you sure ?" when the slot has a save
// file; the answer Yes removes the slot's three files (off the frame loop, the slot shown as busy)
// and then its picture. The first of the four controls receives the answer on behalf of all of
// them.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/home/home_state.h"

namespace resumaro {

class SlotDeleteControl final : public Component {
 public:
  SlotDeleteControl(AppContext& ctx, std::shared_ptr<HomeState> home, int slot)
      : ctx_(ctx), home_(std::move(home)), slot_(slot) {
    depth = 20;
  }

  std::optional<RectF> hit_area() const override { return delete_area(slot_); }
  // The badge is shown, and a click on it acts, only while the slot has a save file.
  std::optional<RectF> pointer_area() const override {
    if (!home_->slot(slot_).saved) return std::nullopt;
    return hit_area();
  }
  void on_press(const Touch& t) override;
  void on_release(const Touch& t) override;
  void on_reply(const ReplyRecord& reply) override;
  void on_draw(Canvas& canvas) override;

  static std::string question_text(int slot);

 private:
  AppContext& ctx_;
  std::shared_ptr<HomeState> home_;
  int slot_;
};

}  // namespace resumaro
