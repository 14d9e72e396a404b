// A CV document (JSON Resume) dropped on the home screen: read and checked off the frame loop
// (the screen shows that it is busy meanwhile), then "Import NAME into slot n ?" for the first
// slot without a save file. Yes writes the slot's files and a thumbnail of the CV's own page in
// the slot's template (off the frame loop, the screen waiting meanwhile), then shows the slot;
// No changes nothing. A file that cannot be
// imported is named with its one-line reason; what did not fit is said after the import.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/home/home_state.h"
#include "screens/home/json_import_job.h"

namespace resumaro {

inline constexpr char kSlotsFullText[] = "All four slots are full.";

class JsonDropImport final : public Component {
 public:
  JsonDropImport(AppContext& ctx, std::shared_ptr<HomeState> home)
      : ctx_(ctx), home_(std::move(home)) {
    depth = -10;  // the busy veil covers the whole screen
  }

  // A drop that came in the frame the screen is left in must not keep the next screen waiting.
  void on_destroy() override { ctx_.json_import.abandon(); }
  void on_reply(const ReplyRecord& reply) override;
  void on_step() override;
  bool wants_frames() const override;
  void on_draw(Canvas& canvas) override;

  static std::string question_text(const std::string& name, int slot);
  // The first slot without a save file; 0 when all four hold one.
  static int first_free_slot(const SlotStore& slots);

 private:
  void dropped(const std::string& path);
  void read_done(JsonImportRead read);
  void import();
  void written_done(JsonImportWritten written);

  AppContext& ctx_;
  std::shared_ptr<HomeState> home_;
  std::optional<JsonImportRead> pending_;  // read, waiting for the answer
  int slot_ = 0;      // the slot asked about
  int question_ = 0;  // id of the question asked; 0: none (kept apart from `msg`, which the delete
                      // question uses)
  int busy_frames_ = 0;
};

}  // namespace resumaro
