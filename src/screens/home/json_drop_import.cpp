#include "screens/home/json_drop_import.h"

#include <algorithm>

#include "platform/file_drop.h"
#include "platform/utf8_text.h"
#include "screens/home/slot_board.h"

namespace resumaro {

namespace {

std::string file_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr float kVeilAlpha = 0.55f;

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
  if (type != kQuestionReplyType || question_ == 0 ||
      reply.get(kReplyId) != std::to_string(question_))
    return;
  question_ = 0;
  if (reply.get(kReplyStatus) == kReplyYes) import();
  pending_.reset();
}

void JsonDropImport::dropped(const std::string& path) {
  // One document at a time: a drop while one is read or asked about is ignored.
  if (path.empty() || ctx_.json_import.busy() || question_ != 0) return;
  if (first_free_slot(ctx_.slots) == 0) {
    ctx_.dialogs.message(kSlotsFullText);
    return;
  }
  busy_frames_ = 0;
  ctx_.json_import.start(path);
}

void JsonDropImport::on_step() {
  if (ctx_.json_import.busy()) ++busy_frames_;
  if (std::optional<JsonImportRead> read = ctx_.json_import.take()) read_done(std::move(*read));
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
  std::string name = single_line_text(read.prepared.cv.P_Name);
  if (name.empty()) name = single_line_text(file_name(read.path));
  pending_ = std::move(read);
  question_ = ctx_.dialogs.question(question_text(name, slot_));
}

void JsonDropImport::import() {
  if (!pending_) return;
  SlotJsonImport done =
      write_json_import(ctx_.slots, ctx_.files, slot_, std::move(pending_->prepared), false);
  if (!done.ok()) {
    ctx_.dialogs.message(single_line_text(file_name(pending_->path) + ": " + done.error));
    return;
  }
  write_thumbnail(slot_);
  load_slot_view(ctx_, slot_, home_->slot(slot_));
  if (!done.left_out.empty()) ctx_.dialogs.message(done.left_out);
}

bool JsonDropImport::write_thumbnail(int slot) {
  // The carousel's picture of the slot's template, the thumbnail's width wide, its top rows: a
  // page of that template, as a new CV's slot shows it until it is saved on the preview.
  const int tamplate = std::clamp(ctx_.template_map.template_of(slot), 1, kTemplateCount);
  const Image& picture =
      *ctx_.gfx.asset(ImageAsset(size_t(ImageAsset::spr_item_1) + size_t(tamplate - 1)));
  ImagePtr target = ctx_.gfx.create_target(kThumbnailWidth, kThumbnailHeight, true);
  if (!target || picture.width() <= 0) return false;
  ctx_.gfx.set_target(target);
  ctx_.gfx.clear(kWhite);
  ImageDraw how;
  how.xscale = how.yscale = float(kThumbnailWidth) / float(picture.width());
  ctx_.gfx.draw_image(picture, how);
  Bitmap pixels = ctx_.gfx.read_pixels(RectI{0, 0, kThumbnailWidth, kThumbnailHeight});
  ctx_.gfx.set_target(nullptr);
  AppState state = ctx_.state;
  state.CVchoise = slot;
  return ctx_.slots.Save_Icon(state, pixels);
}

void JsonDropImport::on_draw(Canvas& canvas) {
  if (!ctx_.json_import.busy()) return;
  // A veil over the slots, and three squares lit in turn while the file is read.
  canvas.fill_rect(RectF{0, 0, 720, 1280}, kBlack, kVeilAlpha);
  TextStyle text;
  text.font = kLabelFont;
  text.color = kWhite;
  text.align = Align::Center;
  canvas.draw_text(360, 560, "Reading the CV ...", text);
  constexpr float kSize = 28, kGap = 22;
  const float x0 = 360 - (3 * kSize + 2 * kGap) / 2;
  const int lit = (busy_frames_ / 8) % 3;
  for (int i = 0; i < 3; ++i)
    canvas.fill_rect(RectF{x0 + float(i) * (kSize + kGap), 630, kSize, kSize},
                     i == lit ? kWhite : rgb(0x8A8F98));
}

}  // namespace resumaro
