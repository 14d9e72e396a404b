// SdlGraphics: set-up and teardown, the art (pixel packs, SVG sources, icon glyph strips) loaded
// on first use and drawn ahead, and the headless graphics.
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "base/cores.h"
#include "imaging/image_decode.h"
#include "imaging/linear_stretch.h"
#include "platform/desktop/program_layout.h"
#include "platform/sdl/font_files.h"
#include "platform/sdl/font_memory.h"
#include "platform/sdl/image_library.h"
#include "platform/sdl/sdl_graphics_impl.h"
#include "text/font_table.h"
#include "text/text_wrap.h"

namespace resumaro {

namespace {

constexpr size_t kMaxPackBytes = 16u << 20;  // a full page of art is well under 1 MB
constexpr size_t kHugePage = 2u << 20;

std::string read_file_capped(const std::string& path, size_t cap, bool& too_big) {
  too_big = false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) return {};
  if (size_t(size) > cap) {
    too_big = true;
    return {};
  }
  in.seekg(0);
  std::string bytes(size_t(size), '\0');
  in.read(bytes.data(), size);
  return in ? bytes : std::string{};
}

// The file an image asset loads: an SVG's build-time pixel pack, or the SVG itself when asked.
std::string image_file(const ImageSpec& spec, const std::string& dir, bool svg) {
  std::string file = spec.file;
  if (spec.kind == AssetKind::Svg && !svg && file.size() > 4)
    file.replace(file.size() - 4, 4, ".px");
  return dir + "/images/" + file;
}

// Art larger than the screen canvas stays packed until drawn (the full-page backgrounds).
bool keep_packed(const ImageSpec& spec) {
  return spec.frames == 1 && spec.width * spec.height > kCanvasWidth * kCanvasHeight;
}

// A strip of icon glyphs drawn white, one per frame cell, on a transparent surface; null with
// `error` set on failure. Touches nothing shared but the font library (opened under its lock),
// so it may run on any thread.
SDL_Surface* render_glyph_strip(const ImageSpec& spec, const std::string& dir, std::string& error) {
  int cell = spec.height;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, spec.width, spec.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot create image ") + spec.name;
    return nullptr;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  // Each icon font is opened once for the strip (opening one costs more than a glyph).
  std::array<TTF_Font*, 3> opened{};  // by IconFont
  auto close_fonts = [&] {
    std::lock_guard lock(font_library_mutex());
    for (TTF_Font* f : opened)
      if (f) TTF_CloseFont(f);
  };
  for (int i = 0; i < spec.frames; ++i) {
    const Glyph& glyph = spec.glyphs[i];
    TTF_Font*& font = opened[size_t(glyph.font)];
    std::optional<FontFile> file;
    if (!font) {
      file = find_font_file(dir, icon_font_file(glyph.font), 0, error);
      std::lock_guard lock(font_library_mutex());
      if (file) font = open_mapped_font(file->path, cell * 85 / 100, file->index);
    }
    if (!font) {
      close_fonts();
      SDL_FreeSurface(surface);
      if (file) error = "cannot load icon font " + file->path;
      return nullptr;
    }
    SDL_Surface* g = TTF_RenderGlyph32_Blended(font, Uint32(glyph.code), SDL_Color{255, 255, 255, 255});
    if (!g) {
      close_fonts();
      SDL_FreeSurface(surface);
      error = std::string("icon font lacks a glyph of ") + spec.name;
      return nullptr;
    }
    SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
    SDL_Rect dst{i * (spec.width / spec.frames) + (spec.width / spec.frames - g->w) / 2,
                 (cell - g->h) / 2, g->w, g->h};
    SDL_BlitSurface(g, nullptr, surface, &dst);
    SDL_FreeSurface(g);
  }
  close_fonts();
  return surface;
}

}  // namespace

void SdlGraphics::load_art_ahead(const std::vector<ImageAsset>& ids) {
  activity_.note_new();
  if (art_thread_.joinable()) art_thread_.join();
  std::vector<const ImageSpec*> specs;
  for (ImageAsset id : ids)
    if (!assets_[size_t(id)] && image_spec(id).kind == AssetKind::GlyphStrip)
      specs.push_back(&image_spec(id));
  if (specs.empty() || usable_cores() < 2) return;
  art_thread_ = std::thread([this, specs] {
    for (const ImageSpec* spec : specs) {
      std::string error;  // a failure is met again, and reported, when the asset is asked for
      art_ahead_.emplace_back(spec->id, render_glyph_strip(*spec, asset_dir_, error));
    }
  });
}

SdlGraphics::~SdlGraphics() {
  if (art_thread_.joinable()) art_thread_.join();
  for (auto& [id, surface] : art_ahead_)
    if (surface) SDL_FreeSurface(surface);
  join_texts_ahead();
  forget_prescaled(nullptr);
  for (auto& [key, line] : ahead_lines_) SDL_FreeSurface(line.first);
  for (auto& [key, entry] : text_cache_) SDL_DestroyTexture(entry.first.texture);
  shaper_.reset();
  for (auto& a : assets_) a.reset();
  if (scratch_) SDL_DestroyTexture(scratch_);
  canvas_.reset();
  target_.reset();
  if (owned_surface_) {
    SDL_DestroyRenderer(renderer_);
    void* mapped = surface_is_screen_ ? owned_surface_->pixels : nullptr;
    size_t bytes = size_t(owned_surface_->pitch) * size_t(owned_surface_->h);
    SDL_FreeSurface(owned_surface_);
    if (mapped) munmap(mapped, (bytes + kHugePage - 1) / kHugePage * kHugePage);
  }
}

namespace {

// SDL fills a few of its tables on first use, without a lock and in more than one step: the
// processor's features (which pick the vector or the plain routines) and the choice of blitter.
// A thread of ours that met one half filled would draw with other routines, whose rounding
// differs by a level here and there (seen as a page a few hundred pixels off once in some
// hundred runs). Filled here, before any of our threads can draw.
void fill_sdl_tables() {
  SDL_HasSSE2();
  SDL_SIMDGetAlignment();
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* same = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
  if (from && to && same) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(from, nullptr, to, nullptr);
    SDL_SetSurfaceColorMod(from, 10, 20, 30);
    SDL_BlitSurface(from, nullptr, to, nullptr);
    SDL_SetSurfaceBlendMode(same, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(same, nullptr, to, nullptr);
    SDL_Rect whole{0, 0, 3, 3}, part{0, 0, 2, 2};
    SDL_SoftStretchLinear(to, &part, same, &whole);
    SDL_FillRect(to, nullptr, 0);
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  SDL_FreeSurface(same);
}

}  // namespace

bool SdlGraphics::init(const GraphicsOptions& options, std::string& error) {
  fill_sdl_tables();
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("cannot start the text renderer: ") + TTF_GetError();
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const std::string& dir = options.asset_dir;
  art_from_svg_ = options.art_from_svg;
  texts_once_ = options.texts_drawn_once;
  // Fonts open on first use; here only the main family is checked.
  shaper_ = std::make_unique<TextShaper>(dir);
  if (!shaper_->init(error)) return false;
  // Images are decoded on first use (a full-page SVG takes a fifth of a second); here we only
  // make sure every file is there, so a broken install stops at start-up with the file's name.
  asset_dir_ = dir;
  for (const ImageSpec& spec : kImageTable) {
    bool page_asset = spec.id <= ImageAsset::H_White;
    if (options.only_page_assets && !page_asset) continue;
    std::vector<std::string> files;
    if (spec.kind == AssetKind::GlyphStrip) {
      for (int i = 0; i < spec.frames; ++i) {
        std::optional<FontFile> font =
            find_font_file(dir, icon_font_file(spec.glyphs[i].font), 0, error);
        if (!font) return false;
        files.push_back(font->path);
      }
    } else {
      files.push_back(image_file(spec, dir, art_from_svg_));
    }
    for (const std::string& f : files) {
      std::ifstream probe(f, std::ios::binary);
      if (!probe) {
        error = "missing asset file " + f;
        return false;
      }
    }
  }
  if (surface_is_screen_) {
    canvas_ = std::make_shared<SdlImage>(nullptr, owned_surface_->w, owned_surface_->h, 1, "page");
    begin_frame();
    return true;  // the picture starts out zero; whoever draws it paints it whole
  }
  SDL_Texture* canvas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_TARGET, kCanvasWidth, kCanvasHeight);
  if (!canvas) {
    error = std::string("cannot create the screen canvas: ") + SDL_GetError();
    return false;
  }
  canvas_ = std::make_shared<SdlImage>(canvas, kCanvasWidth, kCanvasHeight, 1, "canvas");
  begin_frame();
  clear(kBlack);
  return true;
}

SDL_Texture* SdlImage::texture_for(SDL_Renderer* renderer) const {
  if (texture_ || !art_) return texture_;
  const PixelPack& pack = *art_->pack;
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       pack.width(), pack.height());
  if (!tex) return nullptr;
  std::vector<uint8_t> band(size_t(pack.width()) * 4 * kPackBandRows);
  for (int b = 0; b < pack.band_count(); ++b) {
    SDL_Rect r{0, pack.band_top(b), pack.width(), pack.band_height(b)};
    if (!pack.unpack_band(b, band.data(), size_t(pack.width()) * 4) ||
        SDL_UpdateTexture(tex, &r, band.data(), pack.width() * 4) != 0) {
      SDL_DestroyTexture(tex);
      return nullptr;
    }
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  texture_ = tex;
  return texture_;
}

ImagePtr SdlGraphics::load_packed_art(const ImageSpec& spec, const std::string& path,
                                      std::string& error) {
  bool too_big = false;
  auto art = std::make_shared<PackedArt>();
  art->bytes = read_file_capped(path, kMaxPackBytes, too_big);
  art->pack = PixelPack::parse(art->bytes);
  if (!art->pack || art->pack->width() != spec.width || art->pack->height() != spec.height) {
    error = "broken pixel pack " + path + " (rebuild the assets)";
    return nullptr;
  }
  if (keep_packed(spec)) return std::make_shared<SdlImage>(std::move(art), spec.frames, spec.name);
  // Small art becomes a texture at once.
  const PixelPack& pack = *art->pack;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pack.width(), pack.height(), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surface || !pack.unpack(static_cast<uint8_t*>(surface->pixels), size_t(surface->pitch),
                               false, 1)) {
    if (surface) SDL_FreeSurface(surface);
    error = "broken pixel pack " + path + " (rebuild the assets)";
    return nullptr;
  }
  return texture_from_surface(surface, spec.frames, spec.name);
}

bool SdlGraphics::load_asset(const ImageSpec& spec, const std::string& dir, std::string& error) {
  SDL_Surface* surface = nullptr;
  std::string path = image_file(spec, dir, art_from_svg_);
  if (spec.kind == AssetKind::Svg && !art_from_svg_) {
    assets_[size_t(spec.id)] = load_packed_art(spec, path, error);
    return assets_[size_t(spec.id)] != nullptr;
  }
  if (spec.kind == AssetKind::GlyphStrip) {
    auto ahead = std::find_if(art_ahead_.begin(), art_ahead_.end(),
                              [&](const auto& a) { return a.first == spec.id; });
    if (ahead != art_ahead_.end()) {
      surface = std::exchange(ahead->second, nullptr);  // drawn ahead (load_art_ahead)
      art_ahead_.erase(ahead);
    }
    if (!surface) surface = render_glyph_strip(spec, dir, error);
    if (!surface) return false;
  } else {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
      error = "missing asset file " + path;
      return false;
    }
    std::string why;
    surface = spec.kind == AssetKind::Svg ? load_svg_surface(rw, spec.width, spec.height, why)
                                          : load_png_surface(rw, why);
    SDL_RWclose(rw);
    if (!surface) {
      error = "cannot read asset file " + path + ": " + why;
      return false;
    }
  }
  assets_[size_t(spec.id)] = texture_from_surface(surface, spec.frames, spec.name);
  if (!assets_[size_t(spec.id)]) {
    error = "cannot make a texture of " + path + ": " + SDL_GetError();
    return false;
  }
  return true;
}

const ImagePtr& SdlGraphics::asset(ImageAsset id) {
  ImagePtr& slot = assets_[size_t(id)];
  if (slot) return slot;
  // Strips are read from what the thread drew: it must have finished.
  if (art_thread_.joinable() && image_spec(id).kind == AssetKind::GlyphStrip) art_thread_.join();
  const ImageSpec& spec = image_spec(id);
  std::string error;
  if (!load_asset(spec, asset_dir_, error)) {
    // The file was there at start-up; draw a visible stand-in rather than crash.
    std::fprintf(stderr, "resumaro: %s\n", error.c_str());
    Bitmap stand_in{spec.frames, 1, std::vector<uint8_t>(size_t(spec.frames) * 4, 0)};
    for (int i = 0; i < spec.frames; ++i) {
      stand_in.at(i, 0)[0] = 255;
      stand_in.at(i, 0)[2] = 255;
      stand_in.at(i, 0)[3] = 255;
    }
    slot = image_from_bitmap(stand_in, spec.name);
    if (slot) slot = std::make_shared<SdlImage>(
        static_cast<SdlImage&>(*slot).release(), 1, 1, spec.frames, spec.name);
  }
  return slot;
}

// ---- headless ----

std::unique_ptr<Graphics> create_headless_graphics(const GraphicsOptions& options,
                                                   std::string& error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL: ") + SDL_GetError();
      return nullptr;
    }
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    error = std::string("cannot create a software renderer: ") + SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  auto g = std::make_unique<SdlGraphics>(renderer);
  g->own_renderer(surface);
  if (!g->init(options, error)) return nullptr;
  return g;
}

std::unique_ptr<SurfaceGraphics> create_surface_graphics(const GraphicsOptions& options, int width,
                                                         int height, std::string& error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "no picture of that size";
    return nullptr;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL: ") + SDL_GetError();
      return nullptr;
    }
  }
  // Mapped in huge pages where the system allows: touching 35 MB of fresh small pages costs
  // more than inflating the art into them.
  const size_t pitch = size_t(width) * 4, bytes = pitch * size_t(height);
  const size_t mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* pixels = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pixels == MAP_FAILED) {
    error = "cannot hold a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
    return nullptr;
  }
  madvise(pixels, mapped, MADV_HUGEPAGE);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch),
                                                            SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    error = std::string("cannot create a software renderer: ") + SDL_GetError();
    if (surface) SDL_FreeSurface(surface);
    munmap(pixels, mapped);
    return nullptr;
  }
  auto g = std::make_unique<SdlGraphics>(renderer);
  g->own_renderer(surface, true);
  if (!g->init(options, error)) return nullptr;
  return g;
}

Bitmap rasterise_svg_file(const std::string& path, int width, int height) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return {};
  std::string why;
  SDL_Surface* drawn = load_svg_surface(rw, width, height, why);
  SDL_RWclose(rw);
  if (!drawn) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return {};
  Bitmap out{rgba->w, rgba->h, std::vector<uint8_t>(size_t(rgba->w) * size_t(rgba->h) * 4)};
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.at(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

std::string default_asset_dir() { return program_layout().data_dir; }

}  // namespace resumaro
