#include "screens/photo/photo_controls.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/dialogs.h"
#include "screens/photo/crop_state.h"

namespace resumaro {

namespace {

void draw_at(Canvas& canvas, Graphics& gfx, ImageAsset art, float x, float y) {
  ImageDraw how;
  how.x = x;
  how.y = y;
  canvas.draw_image(*gfx.asset(art), how);
}

// The crop preview: the box's ground, the cropped photo, the frame, and while an import runs a
// busy sign over the box.
class CropPreview final : public Component {
 public:
  explicit CropPreview(AppContext& ctx) : ctx_(ctx) {}
  void on_draw(Canvas& canvas) override {
    canvas.fill_rect(kCropBox, kCropBoxGround);
    if (ctx_.cv.sprite) {
      canvas.draw_image(*ctx_.cv.sprite, crop_preview_draw(ctx_.cv));
    } else if (!ctx_.cv.photo_pending) {
      TextStyle hint;
      hint.font = FontId::font_26;
      hint.color = rgb(0x8FA3C8);
      hint.align = Align::Center;
      canvas.draw_text(340, 290, "No photo yet", hint);
    }
    draw_at(canvas, ctx_.gfx, ImageAsset::photo_frame, kCropBox.x - 10, kCropBox.y - 10);
    if (ctx_.photo_import.busy())
      draw_busy(canvas, "Importing photo...");
    else if (ctx_.cv.photo_pending)
      draw_busy(canvas, "Loading photo...");
  }

 private:
  void draw_busy(Canvas& canvas, const char* what) {
    canvas.fill_rect(kCropBox, kBlack, 0.55f);
    // Eight dots on a ring, one lit, going round once a second at 60 frames a second.
    const int lit = int(ctx_.engine.frame_count() / 8 % 8);
    for (int i = 0; i < 8; ++i) {
      double a = i * M_PI / 4;
      float cx = 340 + float(std::sin(a) * 34), cy = 290 - float(std::cos(a) * 34);
      canvas.fill_rect(RectF{cx - 6, cy - 6, 12, 12}, i == lit ? rgb(0xF0A030) : kWhite,
                       i == lit ? 1.f : 0.6f);
    }
    TextStyle text;
    text.font = FontId::font_26;
    text.color = kWhite;
    text.align = Align::Center;
    canvas.draw_text(340, 350, what, text);
  }

  AppContext& ctx_;
};

// A button that acts when pressed (or, with `while_held`, in every frame while held), and only
// while the CV has a photo.
class CropButton final : public Component {
 public:
  CropButton(AppContext& ctx, RectF area, ImageAsset art, std::function<void(CvRecord&)> act,
             bool while_held = false)
      : ctx_(ctx), area_(area), art_(art), act_(std::move(act)), while_held_(while_held) {}
  std::optional<RectF> hit_area() const override { return area_; }
  void on_press(const Touch&) override {
    if (!while_held_ && ctx_.cv.sprite) act_(ctx_.cv);
  }
  void on_held(const Touch&) override {
    if (while_held_ && ctx_.cv.sprite) act_(ctx_.cv);
  }
  void on_draw(Canvas& canvas) override { draw_at(canvas, ctx_.gfx, art_, area_.x, area_.y); }

 private:
  AppContext& ctx_;
  RectF area_;
  ImageAsset art_;
  std::function<void(CvRecord&)> act_;
  bool while_held_;
};

// `pic_senser`: a finger pressed on the crop box pans the photo until it is lifted anywhere.
class PanArea final : public Component {
 public:
  explicit PanArea(AppContext& ctx) : ctx_(ctx) {}
  std::optional<RectF> hit_area() const override { return kCropBox; }
  void on_press(const Touch& t) override {
    if (!ctx_.cv.sprite || finger_) return;
    finger_ = t.id;
    pan_start(ctx_.cv, t.x, t.y);
  }
  void on_release_anywhere(const Touch& t) override {
    if (finger_ && *finger_ == t.id) finger_.reset();
  }
  void on_step() override {
    if (!finger_ || !ctx_.cv.sprite) return;
    for (const Touch& t : ctx_.engine.touches())
      if (t.id == *finger_) return pan_step(ctx_.cv, t.x, t.y);
    finger_.reset();  // the touch was taken away (a dialog opened over the page)
  }

 private:
  AppContext& ctx_;
  std::optional<int> finger_;
};

// `delet_o`: the photo goes from the CV at once, its file only with the next save of the slot
// (SlotStore::Save), so that leaving without a save brings it back. No sound.
class DeleteButton final : public Component {
 public:
  explicit DeleteButton(AppContext& ctx) : ctx_(ctx) {}
  std::optional<RectF> hit_area() const override { return kDeleteButton; }
  void on_press(const Touch&) override {
    CvRecord& cv = ctx_.cv;
    const int slot = ctx_.state.CVchoise;
    const bool had_photo = cv.sprite || cv.photo_pending ||
                           (is_slot(slot) && ctx_.files.exists(ctx_.slots.photo_path(slot)));
    cv.sprite = nullptr;
    cv.photo_pending = 0;  // a photo still being decoded goes as well
    if (!had_photo) return;
    cv.photo_removal_pending = true;
    ctx_.state.SaveChang = 1;
  }
  void on_draw(Canvas& canvas) override {
    draw_at(canvas, ctx_.gfx, ImageAsset::photo_delete, kDeleteButton.x, kDeleteButton.y);
  }

 private:
  AppContext& ctx_;
};

// The gallery button (and Ctrl+O): saves the CV and opens the picker; takes the picker's reply,
// imports the picked image off the frame loop and puts it in place once it is written whole.
// The photo there before stays, with its file and crop, until then.
class GalleryButton final : public Component {
 public:
  explicit GalleryButton(AppContext& ctx) : ctx_(ctx) {}
  std::optional<RectF> hit_area() const override { return kGalleryButton; }
  void on_press(const Touch&) override { open_gallery(); }
  void on_key(const InputEvent& e) override {
    if (e.key == KeyCode::O && e.ctrl && !e.shift && !e.repeat) open_gallery();
  }
  void on_reply(const ReplyRecord& r) override {
    if (r.get(kReplyType) != kGalleryReplyType || ctx_.photo_import.busy()) return;
    const std::string os = r.get(kReplyOs);
    std::string path;
    if (os == kPickerOsAndroid || os == kPickerOsDesktop)
      path = r.get(kReplyPath);
    else if (os == kPickerOsIos)
      path = ios_path();
    if (path.empty() || !is_slot(ctx_.state.CVchoise)) return;
    // A picture dropped on the window is for the page it was dropped on; a chosen one for the
    // slot that opened the picker, whatever is open now.
    if (r.get(kReplyDropped).empty() && ctx_.photo_import.picker_slot != ctx_.state.CVchoise)
      return;
    ctx_.photo_import.picker_slot = 0;
    ctx_.photo_import.start(path, ctx_.slots.photo_path(ctx_.state.CVchoise),
                            ctx_.gfx.max_image_side());
  }
  ~GalleryButton() override {
    if (!placing_) return;
    discard_import_file(*placing_);
    ctx_.photo_import.set_placing(false);
  }
  void on_step() override {
    if (std::optional<ImportResult> done = ctx_.photo_import.take()) begin_placing(std::move(*done));
    if (placing_) continue_placing();
  }
  bool wants_frames() const override { return placing_ || ctx_.photo_import.busy(); }
  void on_draw(Canvas& canvas) override {
    draw_at(canvas, ctx_.gfx, ImageAsset::photo_gallery, kGalleryButton.x, kGalleryButton.y);
  }

 private:
  std::string ios_path() { return ctx_.picker.document_folder() + "/img.png"; }

  void open_gallery() {
    ctx_.audio.play(SoundAsset::klick_snd);
    if (!ctx_.picker.gallery_permitted()) {
      ctx_.picker.request_gallery_permission();
      return;
    }
    // The CV is saved first, with the photo it still has (a photo deleted before goes with this
    // save, as with any other).
    ctx_.slots.Save(ctx_.cv, ctx_.state);
    ctx_.photo_import.picker_slot = ctx_.state.CVchoise;
    switch (ctx_.picker.platform()) {
      case PickerPlatform::Android:
      case PickerPlatform::Desktop:
        ctx_.picker.open({});
        break;
      case PickerPlatform::Ios:
        ctx_.picker.open(ios_path());
        break;
      case PickerPlatform::None:
        break;
    }
  }

  // The picture goes to the device over a few frames, so that a large photo's upload does not
  // block one frame; the result is put in place once it is whole.
  void begin_placing(ImportResult done) {
    if (!done.ok()) return put_in_place(done, nullptr);
    placed_width_ = done.levels.width;
    placed_height_ = done.levels.height;
    build_ = ctx_.gfx.build_image_from_levels(std::move(done.levels), done.photo_path);
    placing_ = std::move(done);
    ctx_.photo_import.set_placing(true);
  }
  void continue_placing() {
    if (!build_->step(SlotPhotoOpen::kUploadBytesPerFrame)) return;
    ImagePtr image = build_->image();
    build_.reset();
    ImportResult done = std::move(*placing_);
    placing_.reset();
    ctx_.photo_import.set_placing(false);
    done.levels.width = placed_width_;
    done.levels.height = placed_height_;
    put_in_place(done, std::move(image));
  }

  void put_in_place(const ImportResult& done, ImagePtr image) {
    if (!image) {
      discard_import_file(done);
      ctx_.dialogs.message(kImageRefusedMessage);
      return;
    }
    if (!commit_import_file(done)) {
      ctx_.dialogs.message(kImageRefusedMessage);
      return;
    }
    ctx_.cv.sprite = std::move(image);
    ctx_.cv.photo_pending = 0;  // the new photo wins over one still being decoded
    // Its file is the slot photo file now: a photo deleted before it is replaced, not removed.
    ctx_.cv.photo_removal_pending = false;
    initial_fit(ctx_.cv, done.levels.width, done.levels.height);
    ctx_.slots.Save_ProfilePicture(ctx_.cv, ctx_.state);
  }

  AppContext& ctx_;
  std::optional<ImportResult> placing_;  // taken, its picture being uploaded
  std::unique_ptr<ImageBuild> build_;
  int placed_width_ = 0, placed_height_ = 0;
};

}  // namespace

void add_photo_controls(Screen& screen, AppContext& ctx) {
  screen.add<CropPreview>(ctx);
  screen.add<PanArea>(ctx);
  screen.add<GalleryButton>(ctx);
  screen.add<DeleteButton>(ctx);
  screen.add<CropButton>(ctx, kFitButton, ImageAsset::photo_fit, fit);
  screen.add<CropButton>(ctx, kMirrorLeftRightButton, ImageAsset::photo_hflip, mirror_left_right);
  screen.add<CropButton>(ctx, kMirrorTopBottomButton, ImageAsset::photo_vflip, mirror_top_bottom);
  screen.add<CropButton>(ctx, kTurnButton, ImageAsset::photo_rotate, turn_clockwise);
  screen.add<CropButton>(ctx, kZoomInButton, ImageAsset::photo_zoomin,
                         [](CvRecord& cv) { zoom_in(cv); }, true);
  screen.add<CropButton>(ctx, kZoomOutButton, ImageAsset::photo_zoomout,
                         [](CvRecord& cv) { zoom_out(cv); }, true);
}

}  // namespace resumaro
