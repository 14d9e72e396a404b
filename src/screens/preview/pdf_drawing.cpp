#include "screens/preview/pdf_drawing.h"

#include <algorithm>

namespace resumaro {

// The page's canvas measures; the draw calls are kept for replaying.
class PdfDrawing::Recorder final : public Canvas {
 public:
  Recorder(Canvas& measure, std::vector<Call>& calls) : measure_(measure), calls_(calls) {}
  void draw_image(const Image& image, const ImageDraw& how) override {
    calls_.emplace_back(std::in_place_type<ImageCall>, &image, how);
  }
  void draw_text(float x, float y, std::string_view text, const TextStyle& style) override {
    calls_.emplace_back(std::in_place_type<TextCall>, x, y, std::string(text), style);
  }
  float text_width(FontId font, std::string_view text) override {
    return measure_.text_width(font, text);
  }
  float line_height(FontId font) override { return measure_.line_height(font); }
  void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                 float alpha) override {
    calls_.emplace_back(std::in_place_type<LineCall>, x1, y1, x2, y2, thickness, color, alpha);
  }
  void fill_rect(const RectF& rect, Color color, float alpha) override {
    calls_.emplace_back(std::in_place_type<FillCall>, rect, color, alpha);
  }
  void clear(Color color) override { calls_.emplace_back(std::in_place_type<ClearCall>, color); }
  bool writes_structure() const override { return measure_.writes_structure(); }
  void begin_structure(StructureTag tag) override {
    calls_.emplace_back(MarkCall{MarkCall::Op::BeginTag, tag, {}});
  }
  void end_structure(StructureTag tag) override {
    calls_.emplace_back(MarkCall{MarkCall::Op::EndTag, tag, {}});
  }
  void begin_link(std::string_view uri) override {
    calls_.emplace_back(MarkCall{MarkCall::Op::BeginLink, {}, std::string(uri)});
  }
  void end_link() override { calls_.emplace_back(MarkCall{MarkCall::Op::EndLink, {}, {}}); }

 private:
  Canvas& measure_;
  std::vector<Call>& calls_;
};

// The graphics' source, except that the photo's pixels come from the band-by-band read-back, so
// that drawing the photo on the worker asks nothing of the graphics. Anything else asked off the
// frame loop spoils the drawing (it is then not written), and pictures are refused there.
class PdfDrawing::Source final : public PageSource {
 public:
  explicit Source(PageSource& graphics)
      : graphics_(graphics), frame_loop_(std::this_thread::get_id()) {}

  float text_width(FontId font, std::string_view text) override {
    check_thread();
    return graphics_.text_width(font, text);
  }
  float line_height(FontId font) override {
    check_thread();
    return graphics_.line_height(font);
  }
  TextShaper& text_shaper() override {
    check_thread();
    return graphics_.text_shaper();
  }
  Bitmap image_pixels(const Image& image, int frame) override {
    if (&image == photo && frame == photo_frame && photo_read) {
      photo_read = false;
      photo_given = true;
      return std::move(photo_pixels);
    }
    if (!check_thread()) return Bitmap{};
    return graphics_.image_pixels(image, frame);
  }
  Bitmap image_pixel_rows(const Image& image, int frame, int top, int rows, int& height) override {
    if (!check_thread()) return Bitmap{};
    return graphics_.image_pixel_rows(image, frame, top, rows, height);
  }

  bool spoiled() const { return spoiled_.load(); }

  // The photo read so far: rows [0, photo_rows) of photo_pixels.
  const Image* photo = nullptr;
  int photo_frame = 0;
  Bitmap photo_pixels;
  int photo_rows = 0;
  bool photo_read = false;  // wholly read and not yet handed out
  bool photo_given = false;

 private:
  bool check_thread() {
    if (std::this_thread::get_id() == frame_loop_) return true;
    spoiled_.store(true);
    return false;
  }

  PageSource& graphics_;
  std::thread::id frame_loop_;
  std::atomic<bool> spoiled_{false};
};

PdfDrawing::PdfDrawing() = default;
PdfDrawing::~PdfDrawing() {  // photo_job_ waits for its worker before page_ goes
  if (copy_reader_.joinable()) copy_reader_.join();
}

bool PdfDrawing::start(PageSource& source, const PageRenderer& renderer, ImagePtr photo,
                       const PdfDetails& details, std::string& error,
                       const PageRenderer* second, const std::string& photo_file) {
  status_ = Status::Failed;
  if (copy_reader_.joinable()) copy_reader_.join();
  copy_.reset();
  copy_read_ = false;
  photo_from_copy_ = false;
  source_ = std::make_unique<Source>(source);
  page_ = create_pdf_page(*source_, details.title, error);
  if (!page_) return false;
  page_->set_details(details);
  photo_ = std::move(photo);
  if (photo_ && !photo_file.empty()) {
    copy_reader_ = std::thread([this, photo_file] {
      copy_ = read_page_copy_pixels(photo_file);
      copy_read_.store(true, std::memory_order_release);
    });
  }
  calls_.clear();
  next_ = 0;
  Recorder recorder(page_->canvas(), calls_);
  renderer.draw(recorder);
  if (second) {
    calls_.emplace_back(std::in_place_type<NextPageCall>);
    second->draw(recorder);
  }
  status_ = Status::Drawing;
  return true;
}

bool PdfDrawing::is_photo(const Call& call) const {
  const auto* c = std::get_if<ImageCall>(&call);
  return c && photo_ && c->image == photo_.get();
}

bool PdfDrawing::read_photo_band(const ImageCall& call) {
  Source& s = *source_;
  int height = 0;
  Bitmap band = s.image_pixel_rows(*call.image, call.how.frame, s.photo_rows, kPhotoBandRows, height);
  if (band.width <= 0 || band.height <= 0) return false;
  if (s.photo_rows == 0) {
    s.photo = call.image;
    s.photo_frame = call.how.frame;
    s.photo_pixels.width = band.width;
    s.photo_pixels.height = height;
    // Reserved, not filled: the memory is first touched band by band as the rows arrive.
    s.photo_pixels.rgba.reserve(size_t(band.width) * size_t(height) * 4);
  }
  if (band.width != s.photo_pixels.width || s.photo_rows + band.height > height) return false;
  s.photo_pixels.rgba.insert(s.photo_pixels.rgba.end(), band.rgba.begin(), band.rgba.end());
  s.photo_rows += band.height;
  s.photo_read = s.photo_rows == height;
  return true;
}

void PdfDrawing::take_copy_pixels(const ImageCall& call) {
  if (copy_reader_.joinable()) copy_reader_.join();
  if (!copy_ || copy_->photo_width != call.image->width() ||
      copy_->photo_height != call.image->height())
    return;
  // The pixels the graphics hold are the copy's unless the device could not take it whole.
  int height = 0;
  Bitmap row = source_->image_pixel_rows(*call.image, call.how.frame, 0, 1, height);
  if (row.width != copy_->pixels.width || height != copy_->pixels.height) return;
  // The bands read back so far are the same pixels: they go.
  Source& s = *source_;
  s.photo = call.image;
  s.photo_frame = call.how.frame;
  s.photo_pixels = std::move(copy_->pixels);
  s.photo_rows = height;
  s.photo_read = true;
  copy_.reset();
  photo_from_copy_ = true;
}

void PdfDrawing::replay(const Call& call, Canvas& canvas) {
  if (const auto* c = std::get_if<ImageCall>(&call)) canvas.draw_image(*c->image, c->how);
  else if (const auto* t = std::get_if<TextCall>(&call)) canvas.draw_text(t->x, t->y, t->text, t->style);
  else if (const auto* l = std::get_if<LineCall>(&call))
    canvas.draw_line(l->x1, l->y1, l->x2, l->y2, l->thickness, l->color, l->alpha);
  else if (const auto* f = std::get_if<FillCall>(&call)) canvas.fill_rect(f->rect, f->color, f->alpha);
  else if (const auto* k = std::get_if<ClearCall>(&call)) canvas.clear(k->color);
  else if (std::holds_alternative<NextPageCall>(call))
    page_->next_page();
  else if (const auto* m = std::get_if<MarkCall>(&call)) {
    switch (m->op) {
      case MarkCall::Op::BeginTag: canvas.begin_structure(m->tag); break;
      case MarkCall::Op::EndTag: canvas.end_structure(m->tag); break;
      case MarkCall::Op::BeginLink: canvas.begin_link(m->uri); break;
      case MarkCall::Op::EndLink: canvas.end_link(); break;
    }
  }
}

PdfDrawing::Status PdfDrawing::step() {
  if (status_ != Status::Drawing) return status_;
  if (photo_job_.running()) {
    std::optional<bool> r = photo_job_.result();
    if (!r) return status_;
    ++next_;  // the photo is drawn
  }
  for (int n = 0; n < kCallsPerFrame && next_ < calls_.size(); ++n) {
    const Call& call = calls_[next_];
    if (is_photo(call)) {
      const auto& c = std::get<ImageCall>(call);
      // Once handed to the page, the page keeps the pixels: a second draw only draws.
      // Whichever comes first: the page copy decoded on its worker, or the last band read back.
      if (!source_->photo_given && !source_->photo_read && copy_reader_.joinable() &&
          copy_read_.load(std::memory_order_acquire))
        take_copy_pixels(c);
      if (!source_->photo_given && !source_->photo_read) {
        if (!read_photo_band(c)) return status_ = Status::Failed;
        if (!source_->photo_read) return status_;  // the next band in the next frame
      }
      Canvas* canvas = &page_->canvas();
      photo_job_.start([canvas, c] {
        canvas->draw_image(*c.image, c.how);
        return true;
      });
      return status_;
    }
    replay(call, page_->canvas());
    ++next_;
  }
  if (source_->spoiled()) return status_ = Status::Failed;
  if (next_ == calls_.size()) status_ = Status::Done;
  return status_;
}

std::unique_ptr<PdfPage> PdfDrawing::take_page() {
  if (status_ != Status::Done) return nullptr;
  photo_.reset();
  return std::move(page_);
}

}  // namespace resumaro
