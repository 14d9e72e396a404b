/*
 * Carries a dropped document from the drop reply to a filled slot. on_reply starts the read or
 * takes the answer to the question; on_step collects what ctx_.json_import has finished: a read
 * becomes a question, a yes starts the write, and a finished write reloads the slot's view. What
 * is kept between frames is the job's own busy flag, the question's id, and the read that waits
 * for its answer.
 */
#include "screens/home/json_drop_import.h"

#include <algorithm>

#include "platform/file_drop.h"
#include "screens/home/slot_board.h"
#include "screens/home/slot_changes.h"
#include "text/utf8_text.h"

namespace resumaro {

namespace {

std::string file_name(const std::string& path) {
  // "/home/a/cv.json" gives "cv.json"; a path that ends in a slash gives an empty name.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string JsonDropImport::question_text(const std::string& name, int slot) {
  return "Import " + name + " into slot " + std::to_string(slot) + " ?";
}

int JsonDropImport::first_free_slot(const SlotStore& slots) {
  for (int n = 1; n <= kSlotCount; ++n)
    if (!slots.has_save(n)) return n;
  return 0;
}

void JsonDropImport::on_reply(const ReplyRecord& reply) {
  const std::string type = reply.get(kReplyType);
  if (type == kDocumentDropReplyType) {
    dropped(reply.get(kReplyPath));
    return;
  }
  // Ids travel as text in a reply, so question 7 matches only "7"; the answer to another
  // component's question is left alone.
  if (type != kQuestionReplyType || question_ == 0 ||
      reply.get(kReplyId) != std::to_string(question_))
    return;
  question_ = 0;
  if (reply.get(kReplyStatus) == kReplyYes) import();
  // Moving the read out in import() leaves the optional engaged, so it is emptied here after a yes
  // as well as after a no.
  pending_.reset();
}

void JsonDropImport::dropped(const std::string& path) {
  // One document at a time: a drop while one is read or asked about is ignored.
  // So is one while a slot is copied or deleted.
  if (path.empty() || ctx_.json_import.busy() || question_ != 0 || home_->busy()) return;
  // Tested before the read, so that full slots are reported at once, and again in read_done, since
  // the slots may change meanwhile.
  if (first_free_slot(ctx_.slots) == 0) {
    ctx_.dialogs.message(kSlotsFullText);
    return;
  }
  busy_frames_ = 0;
  ctx_.json_import.start(path);
}

bool JsonDropImport::wants_frames() const { return ctx_.json_import.busy(); }

void JsonDropImport::on_step() {
  if (ctx_.json_import.busy()) ++busy_frames_;
  // The order matters: advance() may end the write in this call, and take_written() can then hand
  // it over in the same frame.
  if (std::optional<JsonImportRead> read = ctx_.json_import.take()) read_done(std::move(*read));
  ctx_.json_import.advance(ctx_.gfx);
  if (std::optional<JsonImportWritten> written = ctx_.json_import.take_written())
    written_done(std::move(*written));
}

void JsonDropImport::read_done(JsonImportRead read) {
  if (!read.prepared.ok()) {
    ctx_.dialogs.message(single_line_text(file_name(read.path) + ": " + read.prepared.error));
    return;
  }
  slot_ = first_free_slot(ctx_.slots);
  if (slot_ == 0) {
    ctx_.dialogs.message(kSlotsFullText);
    return;
  }
  // Without a name in the CV the question falls back on the file: "Import cv.json into slot 2 ?".
  std::string name = single_line_text(read.prepared.cv.P_Name);
  if (name.empty()) name = single_line_text(file_name(read.path));
  pending_ = std::move(read);
  question_ = ctx_.dialogs.question(question_text(name, slot_));
}

void JsonDropImport::import() {
  if (!pending_) return;
  // The files are written and the thumbnail drawn from the CV's page over the next frames.
  const int tamplate = std::clamp(ctx_.template_map.template_of(slot_), 1, kTemplateCount);
  busy_frames_ = 0;
  ctx_.json_import.start_write(ctx_.config.storage_dir, slot_, tamplate,
                               ctx_.gfx.max_image_side(), std::move(*pending_));
}

void JsonDropImport::written_done(JsonImportWritten written) {
  if (!written.done.ok()) {
    ctx_.dialogs.message(single_line_text(file_name(written.path) + ": " + written.done.error));
    return;
  }
  // Reached also when no thumbnail could be made: the slot's files are written by then, so its
  // view must be loaded anew.
  load_slot_view(ctx_, written.slot, home_->slot(written.slot));
  if (!written.done.left_out.empty()) ctx_.dialogs.message(written.done.left_out);
}

void JsonDropImport::on_draw(Canvas& canvas) {
  if (!ctx_.json_import.busy()) return;
  // A veil over the slots, and three squares lit in turn while the file is read.
  canvas.fill_rect(RectF{0, 0, 720, 1280}, kBlack, kBusyVeilAlpha);
  TextStyle text;
  text.font = kLabelFont;
  text.color = kWhite;
  text.align = Align::Center;
  canvas.draw_text(360, 560, ctx_.json_import.writing() ? "Importing the CV ..." : "Reading the CV ...",
                   text);
  draw_busy_squares(canvas, 360, 630, 28, 22, busy_frames_);
}

}  // namespace resumaro
