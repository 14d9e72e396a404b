// resumaro-rasterise: the build step that turns one SVG of our art into its pixel pack, drawn by
// the same SVG rasteriser the app used at run time, at the size the asset table gives the file;
// or one SVG drawn as a square PNG of SIZE pixels (the app icon for the desktop's icon theme).
//   resumaro-rasterise IN.svg OUT.px
//   resumaro-rasterise IN.svg OUT.png SIZE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/asset_table.h"
#include "imaging/pixel_pack.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_graphics.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "resumaro-rasterise: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace resumaro;
  if (argc == 4) {
    const std::string in = argv[1], out = argv[2];
    const int size = std::atoi(argv[3]);
    if (size < 1 || size > 4096) return fail("SIZE must be from 1 to 4096");
    Bitmap drawn = rasterise_svg_file(in, size, size);
    if (drawn.width != size || drawn.height != size) return fail("cannot rasterise " + in);
    if (!write_png(drawn, out)) return fail("cannot write " + out);
    return 0;
  }
  if (argc != 3) return fail("usage: resumaro-rasterise IN.svg OUT.px | IN.svg OUT.png SIZE");
  std::string in = argv[1], out = argv[2];
  std::string name = in.substr(in.find_last_of('/') + 1);
  const ImageSpec* spec = nullptr;
  for (const ImageSpec& s : kImageTable)
    if (s.kind == AssetKind::Svg && name == s.file) spec = &s;
  if (!spec) return fail(name + " is no SVG of the asset table (base/asset_table.h)");

  Bitmap drawn = rasterise_svg_file(in, spec->width, spec->height);
  if (drawn.width != spec->width || drawn.height != spec->height)
    return fail("cannot rasterise " + in);
  std::string bytes = pack_pixels(view_of(drawn));

  std::string temp = out + ".tmp";
  std::ofstream f(temp, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  f.close();
  if (!f || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::remove(temp.c_str());
    return fail("cannot write " + out);
  }
  return 0;
}
