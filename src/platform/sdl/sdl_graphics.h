// The graphics service on SDL2: an SDL_Renderer drawing into a 720 x 1280 canvas texture (the
// "screen", kept between frames so the last drawn frame can be captured), with cached text
// textures, asset loading (SVG, PNG, glyph strips from icon fonts) and render targets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_service.h"
#include "platform/page_source.h"
#include "text/text_ahead_plan.h"

namespace resumaro {

class TextShaper;

struct GraphicsOptions {
  std::string asset_dir;  // holds images/, sounds/, fonts/
  // Check only the files of the page art (backgrounds, indicators, hobby icons): the render
  // tool needs no start-up art.
  bool only_page_assets = false;
  // Rasterise the SVG sources at load time instead of loading their build-time pixel packs
  // (slow; for checking the packs against their sources).
  bool art_from_svg = false;
  // Every text is drawn once (one page, then the end): no text is kept as a texture after it is
  // drawn, so the page's texts never take memory all at once.
  bool texts_drawn_once = false;
};

// Graphics whose screen may be a picture in memory that the CPU reads in place, and which give a
// second canvas (the PDF page) their text service and pictures' pixels.
class SurfaceGraphics : public Graphics, public PageSource {
 public:
  // The screen's pixels (RGBA, drawing finished); empty unless the screen is such a picture.
  virtual RgbaView pixels() = 0;
  // One measure serves both the canvas and a second canvas drawing the same page.
  float text_width(FontId font, std::string_view text) override = 0;
  float line_height(FontId font) override = 0;
  PageSource* page_source() override { return this; }
  // Texts laid out ahead on other threads while this one draws something else: `lay_out(c, i)`
  // is called once for each item i whose text is not empty, spread over a few threads, on
  // canvases that draw nothing but measure with the fonts of this canvas and render every line of
  // text drawn on them, exactly as this canvas would. The items are spread by font (each font's
  // glyphs then load on one thread) and by how much text they have. What they measured and
  // rendered joins this canvas's caches at its next text call (which waits for them), so the same
  // texts then draw without being measured or rendered again. `lay_out` keeps what it reads alive
  // and unchanged (it is held until then). Does nothing where only one core is free.
  virtual void lay_out_texts_ahead(std::vector<TextAheadItem> items,
                                   std::function<void(Canvas&, int)> lay_out) = 0;
  // Starts drawing, on another thread, those of `ids` that are drawn from fonts rather than
  // unpacked (the hobby icon strip: its icon fonts take milliseconds to open); asset() of one of
  // them waits for it. Does nothing where only one core is free.
  virtual void load_art_ahead(const std::vector<ImageAsset>& ids) = 0;
};

// Headless graphics: SDL's software renderer on a surface, no window, no display needed.
// Returns null and sets `error` (naming the missing or broken file) on failure.
std::unique_ptr<Graphics> create_headless_graphics(const GraphicsOptions& options,
                                                   std::string& error);

// Headless graphics whose screen is one `width` x `height` picture in memory, drawn straight into
// (no canvas texture, no read-back): the page of the render tool. Full-page art drawn at the
// origin is inflated into it on every core.
std::unique_ptr<SurfaceGraphics> create_surface_graphics(const GraphicsOptions& options, int width,
                                                         int height, std::string& error);

// An SVG file rasterised by SDL_image at `width` x `height`, as RGBA; empty on failure. The
// build-time pixel packs are made with this.
Bitmap rasterise_svg_file(const std::string& path, int width, int height);

// The asset folder of the running program: the build's, or the installed one
// (platform/desktop/program_layout.h).
std::string default_asset_dir();

}  // namespace resumaro
