// The two export buttons of the export panel and the chains of steps they start, counted in
// frames on the button's own timers:
//  - gallery (`Tow_Gallery`): save the slot; the storage permission; freeze the preview and show
//    the whole world at zoom 1; 30 frames later the view covers only the page; 40 frames later
//    the counter gives the default name and the user is asked for one (the prompt first says
//    which texts the page does not show whole, when there are any); the page is written as
//    "<name>.png" and, the same page with real text, "<name>.pdf" into the public "Resumaro"
//    folder (both or neither); 30 frames later the preview is restored. A CV that runs to two
//    pages also writes its second page as "<name>-page2.png", and the PDF holds both pages (all
//    three or none); a one-page CV removes an older "<name>-page2.png" in the same change (not one
//    with a "<name>-page2.pdf" beside it: that is an export of its own);
//  - share (`Tow_Social`): save the slot; freeze; 30 frames; page view; 40 frames; the page is
//    written as "screenshot.png" in the app's storage; 40 frames later the share sheet opens with
//    it; 20 frames later the preview is restored.
// The guards GalleryB and SocialB keep the two apart; a new press of the same button during the
// first wait starts that wait again.
//
// The page written is the preview's page picture, drawn once at full size by the page renderer
// (the pixels the render tool writes for the same slot), as the preview keeps it in memory (or,
// when it has none, read back on the frame loop in a few bands, one a frame). The view moves to
// each page in turn as its picture is taken; page 2's waits, shown busy, while it is still being
// drawn. The gallery's PDF
// page is drawn by the same renderer a few calls a frame (pdf_drawing.h); then a worker thread
// encodes and finishes them and writes the files.
// The step after the write waits for it as well as for its frames, and the screen shows that it
// is busy meanwhile. A failed write says so and leaves no new file (a file replaced stays whole).
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "screens/preview/background_write.h"
#include "screens/preview/pdf_drawing.h"
#include "screens/preview/toolbar.h"

namespace resumaro {

inline constexpr char kExportFolder[] = "Resumaro";
inline constexpr char kShareFile[] = "screenshot.png";
// In the app's storage: the journal of a PNG and PDF being put in place together (finished at
// the next start when the app ended midway).
inline constexpr char kExportJournalFile[] = "export.journal";
inline constexpr char kExportPrompt[] = "Name your CV & GOOD LUCK ";
inline constexpr char kExportFailed[] = "Could not export the CV.";
// The gallery export's message when the PNG was written but its PDF could not be made.
inline constexpr char kPdfNotMadeSuffix[] = ".png; the PDF could not be made.";
// The name of a two-page CV's second page: "<name>-page2.png".
inline constexpr char kPage2Suffix[] = "-page2";
// Said above the name prompt when the CV runs to two pages.
inline constexpr char kTwoPagesPromptLine[] =
    "Your CV runs to 2 pages: two pictures and a two-page PDF.";
inline constexpr int kExportDpi = 300;

// What both exports do first, and the toolbar's Save: the open slot's template into the slot
// template map, the CV into its save file, and the thumbnail from the frame last shown.
void save_open_slot(AppContext& ctx);

class PreviewPage;

class ExportButton final : public ToolbarPiece {
 public:
  static constexpr int kStepTimer = 0;
  static constexpr int kFirstWait = 30;
  static constexpr int kPageWait = 40;
  // Frames the name prompt waits past kPageWait for page 1's layout (its fit report).
  static constexpr int kReportWait = 300;
  static constexpr int kGalleryCloseWait = 30;
  static constexpr int kShareWait = 40;
  static constexpr int kShareCloseWait = 20;

  enum class Stage {
    Idle,
    FirstWait,   // whole world at zoom 1, frozen
    PageWait,    // the view covers the page
    AskingName,  // gallery: the prompt is open
    Writing,     // the worker writes; the wait after it runs as well
    ShareOpen,   // share: the sheet was opened, the last wait runs
  };

  ExportButton(AppContext& ctx, PreviewScreen& screen, ToolbarControl control)
      : ToolbarPiece(ctx, screen, control, kExportButtonDepth) {}

  std::optional<RectF> hit_area() const override { return touch_area(); }
  void on_draw(Canvas& canvas) override;
  void on_release(const Touch& t) override;
  void on_timer(int timer) override;
  void on_reply(const ReplyRecord& reply) override;
  void on_step() override;
  bool wants_frames() const override { return stage_ != Stage::Idle || name_ready_ || preparing_; }

  Stage stage() const { return stage_; }
  // The pages this export writes (1 until the write starts).
  int pages() const { return pages_; }
  bool writing() const { return write_.running(); }

 private:
  bool gallery() const { return control_ == ToolbarControl::Tow_Gallery; }
  void start();
  void show_page();
  void ask_name();
  // Starts writing the page to `png_path` (and, when `pdf_path` is set, the PDF to it).
  // A one-page export given `page2_path` removes a file there in the same change.
  void begin_write(const std::string& png_path, const std::string& pdf_path = {},
                   const std::string& page2_path = {});
  // This frame's part of reading the page and drawing the PDF; the worker starts once both end.
  void advance_write();
  void abandon_write();
  // This frame's part of taking the pages' pictures, the view on the page being taken: false when
  // a page cannot be had.
  bool gather_pages();
  bool read_band(PreviewPage& page);
  void start_worker();
  void written(bool ok);
  void after_wait();
  void finish();

  Stage stage_ = Stage::Idle;
  int report_waits_ = 0;
  int number_ = 0;           // gallery: the counter's number for this export
  std::optional<PublicFolder> folder_;
  std::string name_;         // gallery: the file name, without ".png" or ".pdf"
  bool name_ready_ = false;  // gallery: the answer came; the write starts at the next step
  bool wait_over_ = false;   // the frames after the write have passed
  std::optional<bool> ok_;   // the write's result, once it has ended
  // The pages (read back in bands when the preview holds none) and the PDF being drawn, before
  // the worker gets them.
  bool preparing_ = false;
  int pages_ = 1;
  std::vector<std::shared_ptr<const Bitmap>> pictures_;  // pages taken so far, in order
  Bitmap page_;
  int read_row_ = 0;
  bool reading_ = false;
  std::unique_ptr<PdfDrawing> pdf_;
  std::string write_path_, pdf_path_, page2_path_;
  // Set when the PDF could not be made (in drawing, or on the worker as it is finished): the PNG
  // is written alone and the message says so.
  std::shared_ptr<std::atomic<bool>> pdf_not_made_;
  BackgroundWrite write_;
};

// While an export renders and writes the page: a badge with a turning icon in the middle of the
// screen.
class ExportBusy final : public Component {
 public:
  ExportBusy(AppContext& ctx, PreviewScreen& screen) : ctx_(ctx), screen_(screen) {
    depth = -1000;
  }
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
  PreviewScreen& screen_;
};

// The message after a gallery export: where the files went (two, or three for two pages). A long
// name is shortened in the middle so that the message fits the dialog: no line wider than it, at
// most four lines.
std::string saved_message(Canvas& measure, const std::string& shown_folder, const std::string& name,
                          int pages = 1);

}  // namespace resumaro
