// The CV page drawn into a PDF page over several frames, so that no frame carries all of it. The
// page renderer's draw calls are recorded once (measuring as the PDF page measures), then replayed
// a few a frame on the frame loop, where the text service lives. The photo, the one picture whose
// size the user decides, is read back a band a frame or, when its page copy (document/page_copy.h)
// is what the graphics hold, taken from that copy, decoded on a worker meanwhile, if that is
// done first (a read-back stalls a frame on the device; on a CPU it is quick). It is then drawn
// into the page on a worker thread, the page lent to it meanwhile; nothing else touches the page
// until the worker is done.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "document/page_copy.h"
#include "platform/page_source.h"
#include "platform/pdf/pdf_page.h"
#include "render/page_renderer.h"
#include "screens/preview/background_write.h"

namespace resumaro {

class PdfDrawing {
 public:
  enum class Status { Drawing, Done, Failed };
  // Draw calls replayed in one frame (a wrapped paragraph is one call, about 1 ms on a desktop).
  static constexpr int kCallsPerFrame = 8;
  // Photo rows read back in one frame (a 2480-pixel-wide band of these is about 5 MB).
  static constexpr int kPhotoBandRows = 400;

  PdfDrawing();
  PdfDrawing(const PdfDrawing&) = delete;
  PdfDrawing& operator=(const PdfDrawing&) = delete;
  ~PdfDrawing();  // waits for a photo being drawn

  // Starts a page over `source` that says `details` of itself (titled details.title) and records
  // what `renderer` draws, and, when `second` is given, a second page with what it draws.
  // `photo` is the CV's photo (null when none); it is held until the drawing ends. `photo_file`
  // is the slot photo file it was loaded from (empty: none), whose page copy gives its pixels.
  // False, with nothing started and `error` set, when the page cannot be had.
  bool start(PageSource& source, const PageRenderer& renderer, ImagePtr photo,
             const PdfDetails& details, std::string& error, const PageRenderer* second = nullptr,
             const std::string& photo_file = {});
  // This frame's part of the drawing.
  Status step();
  // Once Done: the page, wholly drawn, to be finished on any thread.
  std::unique_ptr<PdfPage> take_page();
  // Whether the photo's pixels came from its page copy (the same pixels as the read-back).
  bool photo_from_copy() const { return photo_from_copy_; }

 private:
  struct ImageCall {
    const Image* image = nullptr;
    ImageDraw how;
  };
  struct TextCall {
    float x = 0, y = 0;
    std::string text;
    TextStyle style;
  };
  struct LineCall {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, thickness = 0;
    Color color;
    float alpha = 1;
  };
  struct FillCall {
    RectF rect;
    Color color;
    float alpha = 1;
  };
  struct ClearCall {
    Color color;
  };
  struct NextPageCall {};  // ends the page drawn so far; the next calls draw the next page
  // A structure mark (graphics.h): the begin or end of a tag, or of a link to `uri`.
  struct MarkCall {
    enum class Op { BeginTag, EndTag, BeginLink, EndLink } op = Op::BeginTag;
    StructureTag tag = StructureTag::Paragraph;
    std::string uri;
  };
  using Call =
      std::variant<ImageCall, TextCall, LineCall, FillCall, ClearCall, NextPageCall, MarkCall>;
  class Recorder;
  class Source;

  bool is_photo(const Call& call) const;
  // Reads the next band of the photo; false when it cannot be read.
  bool read_photo_band(const ImageCall& call);
  // Hands the page copy's pixels over as the photo's when they are the ones the graphics hold.
  void take_copy_pixels(const ImageCall& call);
  void replay(const Call& call, Canvas& canvas);

  std::unique_ptr<Source> source_;
  std::unique_ptr<PdfPage> page_;
  ImagePtr photo_;
  std::vector<Call> calls_;
  size_t next_ = 0;
  Status status_ = Status::Failed;
  BackgroundWrite photo_job_;  // the photo being drawn into the page
  std::thread copy_reader_;    // decodes the photo's page copy into copy_
  std::atomic<bool> copy_read_{false};
  std::optional<PageCopyPixels> copy_;
  bool photo_from_copy_ = false;
};

}  // namespace resumaro
