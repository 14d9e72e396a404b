// resumaro-rasterise: the build step that turns one SVG of our art into its pixel pack, drawn by
// the same SVG rasteriser the app used at run time, at the size the asset table gives the file.
//   resumaro-rasterise IN.svg OUT.px
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/asset_table.h"
#include "platform/pixel_pack.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "resumaro-rasterise: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace resumaro;
  if (argc != 3) return fail("usage: resumaro-rasterise IN.svg OUT.px");
  std::string in = argv[1], out = argv[2];
  std::string name = in.substr(in.find_last_of('/') + 1);
  const ImageSpec* spec = nullptr;
  for (const ImageSpec& s : kImageTable)
    if (s.kind == AssetKind::Svg && name == s.file) spec = &s;
  if (!spec) return fail(name + " is no SVG of the asset table");

  SDL_RWops* rw = SDL_RWFromFile(in.c_str(), "rb");
  if (!rw) return fail("cannot open " + in);
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, spec->width, spec->height);
  SDL_RWclose(rw);
  if (!drawn) return fail("cannot rasterise " + in + ": " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return fail("cannot convert " + in);
  std::string bytes = pack_pixels(RgbaView{static_cast<const uint8_t*>(rgba->pixels),
                                           size_t(rgba->pitch), rgba->w, rgba->h});
  SDL_FreeSurface(rgba);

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
