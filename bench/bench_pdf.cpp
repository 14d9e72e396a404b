// The sample CV's page written as a PDF, per template: drawing through the PDF canvas and
// finishing the document (fonts subset, pictures compressed), with the file's size as a counter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/pdf/pdf_page.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"

namespace {

using namespace resumaro;

SurfaceGraphics& graphics() {
  static std::unique_ptr<SurfaceGraphics> g = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GraphicsOptions options;
    options.asset_dir = default_asset_dir();
    options.only_page_assets = true;
    std::string error;
    auto made = create_surface_graphics(options, int(kPageWidth), int(kPageHeight), error);
    if (!made) std::abort();
    return made;
  }();
  return *g;
}

void BM_PdfPage(benchmark::State& state) {
  const int tamplate = int(state.range(0));
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, graphics().image_from_bitmap(sample_photo(), "sample"));
  PageRenderer renderer(cv, tamplate, page_images_from(graphics(), tamplate));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<PdfPage> page = create_pdf_page(graphics(), cv.P_Name, error);
    renderer.draw(page->canvas());
    std::optional<std::string> pdf = page->finish(error);
    if (!pdf) state.SkipWithError(error.c_str());
    bytes = pdf ? pdf->size() : 0;
  }
  state.counters["KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_PdfPage)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
