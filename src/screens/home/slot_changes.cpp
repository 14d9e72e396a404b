#include "screens/home/slot_changes.h"

#include <thread>
#include <utility>

#include "platform/frame_wake.h"
#include "screens/home/slot_board.h"

namespace resumaro {

namespace {

bool started_before_this_frame(AppContext& ctx, uint64_t started_frame) {
  return ctx.engine.frame_count() > started_frame;
}

}  // namespace

void start_thumbnail_decode(AppContext& ctx, int slot, SlotView& view) {
  auto job = std::make_shared<ThumbnailDecode>();
  job->started_frame = ctx.engine.frame_count();
  view.loading = job;
  const std::string path = ctx.slots.icon_path(slot);
  const int max_side = ctx.gfx.max_image_side();
  // Read in order (a thumbnail still being written by a save just before is read once it is
  // whole), decoded on a thread of its own: a slow decode never holds back the writes queued
  // after it. The thread owns what it uses and is not joined; the screen drops what it gives
  // once it has gone.
  ctx.files.run_in_order({}, [job, path, max_side](FileSystem& disk) {
    FileRead read;
    if (job->wanted.load(std::memory_order_relaxed))
      read = disk.read_file(path, kMaxImageFileBytes);
    if (read.status != FileRead::Status::Ok) {
      job->done.store(true, std::memory_order_release);
      wake_frame_loop();
      return;
    }
    std::thread([job, bytes = std::move(read.data), max_side] {
      if (job->wanted.load(std::memory_order_relaxed)) {
        DecodedRegion decoded =
            decode_region(bytes, whole_picture_within(kDisplayPhotoShortSide, max_side));
        if (decoded.ok()) job->levels = make_levels(decoded, max_side);
      }
      job->done.store(true, std::memory_order_release);
      wake_frame_loop();
    }).detach();
  });
}

void deliver_thumbnails(AppContext& ctx, HomeState& home) {
  // All together once the last is decoded (pictures popping in one by one look like a flicker),
  // each handed to the device in a frame of its own.
  bool any = false;
  for (const SlotView& v : home.slots) {
    if (!v.loading) continue;
    if (!v.loading->done.load(std::memory_order_acquire) ||
        !started_before_this_frame(ctx, v.loading->started_frame))
      return;
    any = true;
  }
  if (!any) return;
  for (int n = 1; n <= kSlotCount; ++n) {
    if (!home.slot(n).loading || home.slot(n).loading->uploaded) continue;
    ThumbnailDecode& job = *home.slot(n).loading;
    job.uploaded = true;
    // A thumbnail that does not decode leaves its slot shown without a picture.
    if (!job.levels.levels.empty())
      job.picture = ctx.gfx.image_from_levels(job.levels, ctx.slots.icon_path(n));
    job.levels = {};
    break;
  }
  for (const SlotView& v : home.slots)
    if (v.loading && !v.loading->uploaded) return;
  for (SlotView& v : home.slots)
    if (v.loading) {
      v.spriteCV = v.loading->picture;
      v.loading.reset();
    }
}

void drop_thumbnail_decodes(HomeState& home) {
  for (SlotView& v : home.slots)
    if (v.loading) v.loading->wanted.store(false, std::memory_order_relaxed);
}

void start_copy(AppContext& ctx, HomeState& home, int from, int to) {
  SlotChangeRun& run = home.change;
  run = SlotChangeRun{SlotChangeRun::Kind::Copy, from, to, {}, ctx.engine.frame_count(), 0};
  AppState before;
  if (ctx.template_map.read_on_open(to, before)) run.old_template = before.CV_Tamplate;
  run.outcome = ctx.slots.copy_slot_files_in_order(from, to);
  // The map's write is queued after the copy: quitting now loses neither.
  ctx.template_map.copy(from, to, ctx.state);
}

void start_delete(AppContext& ctx, HomeState& home, int slot) {
  // Failed deletions are not reported. The slot template map keeps the slot's entry.
  home.change = SlotChangeRun{
      SlotChangeRun::Kind::Delete, 0, slot, ctx.slots.remove_slot_files_in_order(slot),
      ctx.engine.frame_count(),    0};
}

void wait_for_set_aside(AppContext& ctx, HomeState& home, int slot, SlotChange set_aside) {
  home.change = SlotChangeRun{SlotChangeRun::Kind::SetAside, 0, slot, std::move(set_aside),
                              ctx.engine.frame_count(),      0};
}

std::string unreadable_text(const std::string& kept_as) {
  if (kept_as.empty()) return "This CV could not be read.";
  return "This CV could not be read; it was kept as " + kept_as + ".";
}

void finish_slot_change(AppContext& ctx, HomeState& home) {
  SlotChangeRun& run = home.change;
  if (run.kind == SlotChangeRun::Kind::None || !run.outcome->ready() ||
      !started_before_this_frame(ctx, run.started_frame))
    return;
  const SlotChangeRun done = std::exchange(run, SlotChangeRun{});
  SlotView& target = home.slot(done.slot);
  switch (done.kind) {
    case SlotChangeRun::Kind::Copy:
      target.saved = ctx.slots.has_save(done.slot);
      if (!done.outcome->ok) {
        // A copy is made whole or not at all: the target keeps its files, and its entry.
        if (done.old_template > 0) {
          AppState back;
          back.CVchoise = done.slot;
          back.CV_Tamplate = done.old_template;
          ctx.template_map.write_open_slot(back);
        }
        ctx.dialogs.message(kCopyFailedText);
        return;
      }
      {
        const SlotView& source = home.slot(done.from);
        target.spriteCV = source.spriteCV;  // shared: it stays while either slot shows it
        target.loading = source.loading;
        target.IconName = source.IconName;
        target.icon = 1;
      }
      return;
    case SlotChangeRun::Kind::Delete:
      // Not reported when it failed: the slot then shows what its files still hold.
      if (!done.outcome->ok) {
        load_slot_view(ctx, done.slot, target);
        return;
      }
      target.icon = 0;
      target.spriteCV.reset();  // a picture shared with a copy stays with the other slot
      target.loading.reset();
      target.saved = ctx.slots.has_save(done.slot);
      return;
    case SlotChangeRun::Kind::SetAside:
      // The file is set aside (or could not be): the slot starts a new CV, as an empty one does.
      ctx.dialogs.message(unreadable_text(done.outcome->kept_as));
      New(ctx.cv, ctx.state);
      ctx.nav.slide_to(ScreenId::Choise_Tamplate, Slide::fromleft);
      return;
    case SlotChangeRun::Kind::None:
      return;
  }
}

namespace {
constexpr float kSlotSquare = 20, kSlotSquareGap = 16;
}  // namespace

void draw_slot_busy(Canvas& canvas, int slot, int busy_frames) {
  const SlotGeometry& g = slot_geometry(slot);
  canvas.fill_rect(RectF{g.home_x, g.home_y, kPictureWidth, kPictureHeight}, kBlack,
                   kBusyVeilAlpha);
  draw_busy_squares(canvas, g.home_x + kPictureWidth / 2,
                    g.home_y + (kPictureHeight - kSlotSquare) / 2, kSlotSquare, kSlotSquareGap,
                    busy_frames);
}

void draw_slot_loading(Canvas& canvas, int slot, bool with_squares, int busy_frames) {
  const SlotGeometry& g = slot_geometry(slot);
  canvas.fill_rect(RectF{g.home_x, g.home_y, kPictureWidth, kPictureHeight}, kWhite);
  if (!with_squares) return;
  // On the white sheet the lit square is the darker one.
  draw_busy_squares(canvas, g.home_x + kPictureWidth / 2,
                    g.home_y + (kPictureHeight - kSlotSquare) / 2, kSlotSquare, kSlotSquareGap,
                    busy_frames, kBusyUnlit, rgb(0xDADDE3));
}

}  // namespace resumaro
