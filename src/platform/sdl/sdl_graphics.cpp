#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/cores.h"
#include "imaging/image_decode.h"
#include "imaging/linear_stretch.h"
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

// Pictures on the software renderer are streaming textures: locking one there hands out its own
// pixels (the renderer keeps every texture as a surface in memory), which our scaler reads; on
// other renderers they stay static.
SDL_TextureAccess picture_access(bool software) {
  return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

const char* icon_font_file(IconFont font) {
  return font == IconFont::MaterialDesignIcons ? "fonts/icons2.ttf" : "fonts/icons.ttf";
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
    std::string font_path = dir + "/" + icon_font_file(glyph.font);
    TTF_Font*& font = opened[size_t(glyph.font)];
    if (!font) {
      std::lock_guard lock(font_library_mutex());
      font = TTF_OpenFont(font_path.c_str(), cell * 85 / 100);
    }
    if (!font) {
      close_fonts();
      SDL_FreeSurface(surface);
      error = "cannot load icon font " + font_path;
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
      for (int i = 0; i < spec.frames; ++i) files.push_back(dir + "/" + icon_font_file(spec.glyphs[i].font));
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

ImagePtr SdlGraphics::texture_from_surface(SDL_Surface* surface, int frames,
                                           const std::string& name) {
  if (!surface) return nullptr;
  bool opaque = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
  const SDL_PixelFormat* f = surface->format;
  if (!opaque && f->BytesPerPixel == 4 && f->Amask && !SDL_MUSTLOCK(surface)) {
    // Read the alpha bits in place: a full-page copy just to test opacity costs more than it saves.
    opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          size_t(y) * size_t(surface->pitch));
      for (int x = 0; x < surface->w; ++x)
        if ((row[x] & f->Amask) != f->Amask) {
          opaque = false;
          break;
        }
    }
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  frames = std::max(frames, 1);
  auto image = std::make_shared<SdlImage>(tex, w / frames, h, frames, name);
  image->opaque = opaque;
  return image;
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

ImagePtr SdlGraphics::load_image_file(const std::string& path) {
  DecodedRegion decoded =
      decode_region_file(path, whole_picture_within(kDisplayPhotoShortSide, max_image_side()));
  if (!decoded.ok()) return nullptr;
  // Each level becomes a texture before the next is made, and goes once that one is: no more
  // than two levels' pixels are held beside the textures.
  auto image = std::make_shared<SdlImage>(nullptr, decoded.width, decoded.height, 1, path);
  image->area_w_ = decoded.width;
  image->area_h_ = decoded.height;
  std::optional<Bitmap> level = std::move(decoded.bitmap);
  while (level) {
    SdlLevel l{nullptr, level->width, level->height, false};
    l.texture = texture_from_bitmap(*level, &l.opaque);
    if (!l.texture) return nullptr;  // the image frees the levels made so far
    image->levels_.push_back(l);
    level = next_level(*level);
  }
  image->opaque = image->levels_.front().opaque;
  return image;
}

int SdlGraphics::max_image_side() const {
  // Pictures past this are held reduced: a phone's texture limit, and no more detail than the
  // 2480-pixel page can show.
  constexpr int kLargestPicture = 4096;
  SDL_RendererInfo info;
  int side = kLargestPicture;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
  }
  return side;
}

SDL_Texture* SdlGraphics::texture_from_bitmap(const Bitmap& bitmap, bool* opaque) {
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.rgba.size() != size_t(bitmap.width) * size_t(bitmap.height) * 4)
    return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       picture_access(software_), bitmap.width, bitmap.height);
  if (!tex) return nullptr;
  if (SDL_UpdateTexture(tex, nullptr, bitmap.rgba.data(), bitmap.width * 4) != 0) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  if (opaque) {
    *opaque = true;
    for (size_t i = 3; i < bitmap.rgba.size() && *opaque; i += 4) *opaque = bitmap.rgba[i] == 255;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

ImagePtr SdlGraphics::image_from_levels(const ImageLevels& levels, const std::string& name) {
  if (levels.width <= 0 || levels.height <= 0 || levels.levels.empty()) return nullptr;
  auto image = std::make_shared<SdlImage>(nullptr, levels.width, levels.height, 1, name);
  for (const Bitmap& b : levels.levels) {
    SdlLevel level{nullptr, b.width, b.height, false};
    level.texture = texture_from_bitmap(b, &level.opaque);
    if (!level.texture) return nullptr;  // the image frees the levels made so far
    image->levels_.push_back(level);
  }
  image->opaque = image->levels_.front().opaque;
  const bool part = levels.area_w > 0 && levels.area_h > 0;
  image->area_x_ = part ? levels.area_x : 0;
  image->area_y_ = part ? levels.area_y : 0;
  image->area_w_ = part ? levels.area_w : levels.width;
  image->area_h_ = part ? levels.area_h : levels.height;
  return image;
}

namespace {

// Each level's texture is made empty first, then filled a band of rows at a time, so a step
// costs about its budget whatever the picture's size.
class SdlLevelsBuild final : public ImageBuild {
 public:
  SdlLevelsBuild(SDL_Renderer* renderer, bool software, ImageLevels levels, std::string name)
      : renderer_(renderer), software_(software), levels_(std::move(levels)) {
    if (levels_.width > 0 && levels_.height > 0 && !levels_.levels.empty())
      image_ = std::make_shared<SdlImage>(nullptr, levels_.width, levels_.height, 1,
                                          std::move(name));
  }
  bool step(size_t budget_bytes) override {
    while (image_ && level_ < levels_.levels.size()) {
      Bitmap& b = levels_.levels[level_];
      if (b.width <= 0 || b.height <= 0 ||
          b.rgba.size() != size_t(b.width) * size_t(b.height) * 4)
        return fail();
      if (image_->levels_.size() == level_) {
        SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             picture_access(software_), b.width, b.height);
        if (!tex) return fail();
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        image_->levels_.push_back(SdlLevel{tex, b.width, b.height, true});
      }
      SdlLevel& l = image_->levels_.back();
      const size_t row_bytes = size_t(b.width) * 4;
      int rows = int(std::clamp<size_t>(budget_bytes / row_bytes, 1, size_t(b.height - row_)));
      SDL_Rect band{0, row_, b.width, rows};
      if (SDL_UpdateTexture(l.texture, &band, b.at(0, row_), int(row_bytes)) != 0) return fail();
      const uint8_t* p = b.at(0, row_);
      for (size_t i = 3, n = row_bytes * size_t(rows); i < n && l.opaque; i += 4)
        l.opaque = p[i] == 255;
      row_ += rows;
      if (row_ == b.height) {
        b = Bitmap{};  // uploaded: its pixels go now
        ++level_;
        row_ = 0;
      }
      size_t used = row_bytes * size_t(rows);
      if (used >= budget_bytes) break;
      budget_bytes -= used;
    }
    if (!image_) return true;
    if (level_ < levels_.levels.size()) return false;
    image_->opaque = image_->levels_.front().opaque;
    const bool part = levels_.area_w > 0 && levels_.area_h > 0;
    image_->area_x_ = part ? levels_.area_x : 0;
    image_->area_y_ = part ? levels_.area_y : 0;
    image_->area_w_ = part ? levels_.area_w : levels_.width;
    image_->area_h_ = part ? levels_.area_h : levels_.height;
    done_ = image_;
    return true;
  }
  ImagePtr image() override { return done_; }

 private:
  bool fail() {
    image_.reset();  // frees the textures made so far
    levels_ = {};
    return true;
  }
  SDL_Renderer* renderer_;
  bool software_;
  ImageLevels levels_;
  std::shared_ptr<SdlImage> image_;
  ImagePtr done_;
  size_t level_ = 0;
  int row_ = 0;
};

}  // namespace

std::unique_ptr<ImageBuild> SdlGraphics::build_image_from_levels(ImageLevels levels,
                                                                 std::string name) {
  return std::make_unique<SdlLevelsBuild>(renderer_, software_, std::move(levels), std::move(name));
}

ImagePtr SdlGraphics::image_from_bitmap(const Bitmap& bitmap, const std::string& name) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
  // Straight into a texture: a surface between them would be one more copy of fresh memory.
  bool opaque = false;
  SDL_Texture* tex = texture_from_bitmap(bitmap, &opaque);
  if (!tex) return nullptr;
  auto image = std::make_shared<SdlImage>(tex, bitmap.width, bitmap.height, 1, name);
  image->opaque = opaque;
  return image;
}

ImagePtr SdlGraphics::create_target(int width, int height, bool opaque) {
  // Bytes in R, G, B, A order: read back without conversion, and packed art streams into it.
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  auto image = std::make_shared<SdlImage>(tex, width, height, 1, "target");
  image->opaque = opaque;
  return image;
}

ImagePtr SdlGraphics::settled_target(const ImagePtr& target, const Bitmap& pixels) {
  if (!software_ || !target || pixels.width != target->width() ||
      pixels.height != target->height() ||
      pixels.rgba.size() != size_t(pixels.width) * size_t(pixels.height) * 4)
    return target;
  // A picture as the target is one (blending, scaling), as opaque as the target was said to be
  // (its alpha is not looked at).
  SDL_Texture* tex = texture_from_bitmap(pixels, nullptr);
  if (!tex) return target;
  auto image = std::make_shared<SdlImage>(tex, pixels.width, pixels.height, 1, target->name());
  image->opaque = static_cast<const SdlImage&>(*target).opaque;
  return image;
}

void SdlGraphics::begin_frame() { set_target(nullptr); }

void SdlGraphics::set_target(const ImagePtr& target) {
  target_ = target;
  auto* img = static_cast<SdlImage*>(target ? target.get() : canvas_.get());
  SDL_SetRenderTarget(renderer_, img->texture());
  SDL_RenderSetViewport(renderer_, nullptr);
  apply_default_view();
}

void SdlGraphics::apply_default_view() {
  const Image& t = target_ ? *target_ : *canvas_;
  view_ = RectF{0, 0, float(t.width()), float(t.height())};
  sx_ = sy_ = 1;
}

void SdlGraphics::set_view(const RectF& view) {
  const Image& t = target_ ? *target_ : *canvas_;
  if (view.w <= 0 || view.h <= 0) return;
  view_ = view;
  sx_ = float(t.width()) / view.w;
  sy_ = float(t.height()) / view.h;
}

void SdlGraphics::reset_view() { apply_default_view(); }

Bitmap SdlGraphics::read_pixels(const RectI& rect) {
  Bitmap out;
  if (rect.w <= 0 || rect.h <= 0) return out;
  out.width = rect.w;
  out.height = rect.h;
  out.rgba.resize(size_t(rect.w) * size_t(rect.h) * 4);
  SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
  if (target_ && software_) {
    // A settled target (see settled_target) is a picture, no render target: read in place.
    SDL_Texture* tex = static_cast<const SdlImage&>(*target_).texture();
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (tex && SDL_QueryTexture(tex, &format, &access, &w, &h) == 0 &&
        access == SDL_TEXTUREACCESS_STREAMING) {
      void* pixels = nullptr;
      int pitch = 0;
      if (format != SDL_PIXELFORMAT_RGBA32 || r.x < 0 || r.y < 0 || r.x + r.w > w ||
          r.y + r.h > h || SDL_LockTexture(tex, &r, &pixels, &pitch) != 0)
        return Bitmap{};
      for (int y = 0; y < r.h; ++y)
        std::memcpy(out.at(0, y), static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch),
                    size_t(r.w) * 4);
      SDL_UnlockTexture(tex);
      return out;
    }
  }
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), rect.w * 4) != 0)
    return Bitmap{};
  return out;
}

Bitmap SdlGraphics::image_pixels(const Image& image, int frame) {
  int height = 0;
  return image_pixel_rows(image, frame, 0, INT_MAX, height);
}

namespace {

// The pixels of `src` in `tex`, copied as they are (no blending, no tint) through a scratch
// target; empty on failure.
Bitmap read_texture(SDL_Renderer* renderer, SDL_Texture* tex, const SDL_Rect& src) {
  SDL_Texture* scratch =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
  if (!scratch) return Bitmap{};
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  Bitmap out;
  if (SDL_SetRenderTarget(renderer, scratch) == 0) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Rect dst{0, 0, src.w, src.h};
    if (SDL_RenderCopy(renderer, tex, &src, &dst) == 0) {
      out.width = src.w;
      out.height = src.h;
      out.rgba.resize(size_t(src.w) * size_t(src.h) * 4);
      if (SDL_RenderReadPixels(renderer, &dst, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                               src.w * 4) != 0)
        out = Bitmap{};
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderTarget(renderer, previous);
  SDL_DestroyTexture(scratch);
  return out;
}

}  // namespace

Bitmap SdlGraphics::image_pixel_rows(const Image& image, int frame, int top, int rows,
                                     int& height) {
  const auto& img = static_cast<const SdlImage&>(image);
  height = 0;
  SDL_Texture* tex = img.art() ? img.texture_for(renderer_) : img.texture();
  if (tex) {
    SDL_Rect src{std::clamp(frame, 0, img.frame_count() - 1) * img.width(), 0, img.width(),
                 img.height()};
    height = std::max(src.h, 0);
    if (src.w <= 0 || src.h <= 0 || top < 0 || top >= src.h || rows <= 0) return Bitmap{};
    // Only the band is copied and read: its cost is its share of the picture.
    src.y += top;
    src.h = std::min(rows, src.h - top);
    return read_texture(renderer_, tex, src);
  }
  // A picture held as reduced copies: the largest, which may span only a part of the picture.
  // The pixels given span the whole picture at that copy's detail (transparent outside the part),
  // so that they lie over the picture's units as any picture's do.
  if (img.levels_.empty() || img.width() <= 0 || img.height() <= 0) return Bitmap{};
  const SdlLevel& level = img.levels_.front();
  const double aw = img.area_w_ > 0 ? img.area_w_ : img.width();
  const double ah = img.area_h_ > 0 ? img.area_h_ : img.height();
  const double kx = level.width / aw, ky = level.height / ah;
  const int w = std::max(level.width, int(std::lround(img.width() * kx)));
  const int h = std::max(level.height, int(std::lround(img.height() * ky)));
  const int ox = std::clamp(int(std::lround(img.area_x_ * kx)), 0, w - level.width);
  const int oy = std::clamp(int(std::lround(img.area_y_ * ky)), 0, h - level.height);
  height = h;
  if (level.width <= 0 || level.height <= 0 || top < 0 || top >= h || rows <= 0) return Bitmap{};
  const int n = std::min(rows, h - top);
  const int from = std::max(top, oy), to = std::min(top + n, oy + level.height);
  Bitmap part;
  if (from < to) {
    part = read_texture(renderer_, level.texture, SDL_Rect{0, from - oy, level.width, to - from});
    if (part.width != level.width) return Bitmap{};
  }
  if (w == level.width && from == top && to == top + n) return part;
  Bitmap out{w, n, std::vector<uint8_t>(size_t(w) * size_t(n) * 4, 0)};
  for (int y = from; y < to; ++y)
    std::copy_n(part.at(0, y - from), size_t(level.width) * 4, out.at(ox, y - top));
  return out;
}

Bitmap SdlGraphics::capture_last_frame(const RectI& rect) {
  ImagePtr previous = target_;
  RectF view = view_;
  float sx = sx_, sy = sy_;
  set_target(nullptr);
  Bitmap out = read_pixels(rect);
  set_target(previous);
  view_ = view;
  sx_ = sx;
  sy_ = sy;
  return out;
}

void SdlGraphics::draw_image(const Image& image, const ImageDraw& how) {
  const auto& img = static_cast<const SdlImage&>(image);
  int frames = img.frame_count();
  int frame = std::clamp(how.frame, 0, frames - 1);
  const double iw = img.width(), ih = img.height();
  RectF asked = how.src.value_or(RectF{0, 0, float(iw), float(ih)});
  if (!(asked.w > 0 && asked.h > 0) || !(how.alpha > 0)) return;
  // In double precision: a photo scaled by 340 / 600 in floats is a hair short of its box, and
  // the software renderer truncates the size, losing the last row and column.
  double sx = double(how.xscale) * sx_, sy = double(how.yscale) * sy_;
  float angle = how.angle;
  // A half turn is a mirror on both axes: exact, and clipped like any untransformed copy (the
  // renderer's rotation path is off by a pixel at the target's edge).
  if (std::fmod(std::fabs(double(angle)), 360.0) == 180.0) {
    sx = -sx;
    sy = -sy;
    angle = 0;
  }
  const double asx = std::fabs(sx), asy = std::fabs(sy);
  if (!(asx > 0 && asy > 0) || !std::isfinite(asx) || !std::isfinite(asy)) return;
  double ax = (double(how.x) - view_.x) * sx_, ay = (double(how.y) - view_.y) * sy_;
  // Only the frame's own pixels are read (of a picture held in part, only that part). What the
  // asked rectangle holds outside is cut off on both sides and the destination shrinks with it,
  // so the rest lands where it was asked.
  // (Pictures without levels — a single texture, or art held as pixels — hold the whole frame.)
  const bool in_part = !img.levels_.empty() && img.area_w_ > 0 && img.area_h_ > 0;
  const double bx0 = in_part ? img.area_x_ : 0, by0 = in_part ? img.area_y_ : 0;
  const double bx1 = in_part ? bx0 + img.area_w_ : iw, by1 = in_part ? by0 + img.area_h_ : ih;
  double cut_l = std::max(0.0, bx0 - asked.x), cut_r = std::max(0.0, asked.x + asked.w - bx1);
  double cut_t = std::max(0.0, by0 - asked.y), cut_b = std::max(0.0, asked.y + asked.h - by1);
  if (cut_l + cut_r >= asked.w || cut_t + cut_b >= asked.h) return;
  // The asked rectangle drawn whole from the anchor (a mirrored image extends from the anchor the
  // other way; rotation turns about the anchor), less the parts cut off.
  const double w = asx * (asked.w - cut_l - cut_r), h = asy * (asked.h - cut_t - cut_b);
  const double left0 = (sx < 0 ? ax - asx * asked.w : ax) + (sx < 0 ? cut_r : cut_l) * asx;
  const double top0 = (sy < 0 ? ay - asy * asked.h : ay) + (sy < 0 ? cut_b : cut_t) * asy;
  SDL_FRect dst{float(left0), float(top0), float(w), float(h)};
  SDL_FRect src{float(asked.x + cut_l), float(asked.y + cut_t),
                float(asked.w - cut_l - cut_r), float(asked.h - cut_t - cut_b)};

  if (img.art() && !img.texture()) {
    // Packed art drawn whole at its own size: inflated into the target, no texture made.
    bool whole = frames == 1 && !how.src && sx == 1 && sy == 1 && angle == 0 &&
                 how.alpha >= 1 && how.tint == kWhite;
    if (whole && draw_packed(img, float(ax), float(ay))) return;
  }
  // The texture to read: the image's own, or the smallest reduced copy with enough detail.
  SDL_Texture* tex = img.art() ? img.texture_for(renderer_) : img.texture();
  bool opaque = img.opaque;
  double kx = 1, ky = 1;  // texture pixels per image unit
  if (tex) {
    src.x += float(frame * iw);
  } else {
    if (img.levels_.empty()) return;
    const SdlLevel* pick = &img.levels_.front();
    const double aw = bx1 - bx0, ah = by1 - by0;
    for (auto it = img.levels_.rbegin(); it != img.levels_.rend(); ++it) {
      if (it->width / aw >= 0.9 * asx && it->height / ah >= 0.9 * asy) {
        pick = &*it;
        break;
      }
    }
    tex = pick->texture;
    opaque = pick->opaque;
    kx = pick->width / aw;
    ky = pick->height / ah;
    src = SDL_FRect{float((src.x - bx0) * kx), float((src.y - by0) * ky), float(src.w * kx),
                    float(src.h * ky)};
  }
  int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
  if (angle == 0 && !clip_to_target(src, dst, float(asx / kx), float(asy / ky), flip)) return;
  // Edges on whole pixels, so the image covers exactly the pixels its edges enclose.
  double left = angle == 0 ? double(dst.x) : left0;
  double top = angle == 0 ? double(dst.y) : top0;
  double right = angle == 0 ? left + double(dst.w) : left + w;
  double bottom = angle == 0 ? top + double(dst.h) : top + h;
  dst = SDL_FRect{float(std::round(left)), float(std::round(top)),
                  float(std::round(right) - std::round(left)),
                  float(std::round(bottom) - std::round(top))};
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_FPoint center{float(std::round(ax) - dst.x), float(std::round(ay) - dst.y)};
  bool plain = opaque && how.alpha >= 1 && angle == 0;
  SDL_SetTextureBlendMode(tex, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, how.tint.r, how.tint.g, how.tint.b);
  SDL_SetTextureAlphaMod(tex, Uint8(std::clamp(how.alpha, 0.f, 1.f) * 255.f + 0.5f));
  // Whole texture pixels, rounded edge by edge so the rectangle never grows past the texture.
  int x0 = int(std::lround(src.x)), x1 = int(std::lround(src.x + src.w));
  int y0 = int(std::lround(src.y)), y1 = int(std::lround(src.y + src.h));
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect isrc{x0, y0, x1 - x0, y1 - y0};
  if (plain && flip == 0 && how.tint == kWhite && stretch_copy(tex, isrc, dst)) return;
  if (!(plain && flip == 0 && copy_through_scratch(tex, isrc, dst)) &&
      !(flip == 0 && angle == 0 && copy_prescaled(tex, isrc, dst)))
    SDL_RenderCopyExF(renderer_, tex, &isrc, &dst, -double(angle), &center,
                      SDL_RendererFlip(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

bool SdlGraphics::draw_packed(const SdlImage& img, float ax, float ay) {
  const PixelPack& pack = *img.art()->pack;
  const Image& t = target_ ? *target_ : *canvas_;
  if (ax != 0 || ay != 0 || t.width() != pack.width() || t.height() != pack.height()) return false;
  // What was drawn before must land first: the renderer queues its commands.
  SDL_RenderFlush(renderer_);
  if (!target_ && surface_is_screen_) {
    // Into the picture in memory itself, its bands on every core.
    if (SDL_MUSTLOCK(owned_surface_)) return false;
    pack.unpack(static_cast<uint8_t*>(owned_surface_->pixels), size_t(owned_surface_->pitch),
                !pack.opaque());
    return true;
  }
  if (!target_) return false;
  SDL_Texture* target = static_cast<const SdlImage&>(*target_).texture();
  std::vector<uint8_t> band(size_t(pack.width()) * 4 * kPackBandRows);
  const int pitch = pack.width() * 4;
  if (pack.opaque()) {
    // Opaque art replaces the target's pixels, a few bands at a time inflated on every core.
    const int group = std::clamp(usable_cores(), 1, 8);
    std::vector<uint8_t> bands(size_t(pitch) * size_t(kPackBandRows) * size_t(group));
    for (int b = 0; b < pack.band_count(); b += group) {
      int count = std::min(group, pack.band_count() - b);
      int rows = pack.band_top(b + count - 1) + pack.band_height(b + count - 1) - pack.band_top(b);
      SDL_Rect r{0, pack.band_top(b), pack.width(), rows};
      if (pack.unpack_bands(b, count, bands.data(), size_t(pitch), false, group))
        SDL_UpdateTexture(target, &r, bands.data(), pitch);
    }
    return true;
  }
  // Translucent art is blended by the renderer, one band at a time through a small texture.
  SDL_Texture* strip = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, pack.width(), kPackBandRows);
  if (!strip) return false;
  SDL_SetTextureBlendMode(strip, SDL_BLENDMODE_BLEND);
  for (int b = 0; b < pack.band_count(); ++b) {
    SDL_Rect src{0, 0, pack.width(), pack.band_height(b)};
    SDL_Rect dst{0, pack.band_top(b), pack.width(), pack.band_height(b)};
    if (!pack.unpack_band(b, band.data(), size_t(pitch))) continue;
    SDL_UpdateTexture(strip, &src, band.data(), pitch);
    SDL_RenderCopy(renderer_, strip, &src, &dst);
    SDL_RenderFlush(renderer_);  // the strip is written again for the next band
  }
  SDL_DestroyTexture(strip);
  return true;
}

RgbaView SdlGraphics::pixels() {
  if (!surface_is_screen_ || SDL_MUSTLOCK(owned_surface_)) return {};
  SDL_RenderFlush(renderer_);
  return RgbaView{static_cast<const uint8_t*>(owned_surface_->pixels),
                  size_t(owned_surface_->pitch), owned_surface_->w, owned_surface_->h};
}

bool SdlGraphics::stretch_copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
  if (!software_) return false;
  SDL_Rect to{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};  // as that renderer rounds
  if (to.w <= 0 || to.h <= 0 || (to.w == src.w && to.h == src.h)) return false;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(tex, &format, &access, &tw, &th) != 0 ||
      format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw ||
      src.y + src.h > th)
    return false;
  // The renderer scales the whole destination (through a temporary picture when it reaches past
  // the target) and keeps what lies on the target: only that part is computed here.
  const Image& t = target_ ? *target_ : *canvas_;
  SDL_Rect bounds{0, 0, t.width(), t.height()}, part;
  if (!SDL_IntersectRect(&to, &bounds, &part)) return true;  // nothing of it shows
  const bool into_surface = !target_ && surface_is_screen_;
  if (into_surface && (SDL_MUSTLOCK(owned_surface_) ||
                       owned_surface_->format->format != SDL_PIXELFORMAT_RGBA32))
    return false;
  SDL_Texture* target = nullptr;
  if (!into_surface) {
    target = static_cast<const SdlImage&>(t).texture();
    Uint32 target_format = 0;
    if (!target || SDL_QueryTexture(target, &target_format, nullptr, nullptr, nullptr) != 0 ||
        target_format != SDL_PIXELFORMAT_RGBA32)
      return false;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;  // flushes its draws
  StretchSource from{static_cast<const uint8_t*>(pixels) + size_t(src.y) * size_t(pitch) +
                         size_t(src.x) * 4,
                     size_t(pitch), src.w, src.h};
  StretchPart piece{part.x - to.x, part.y - to.y, part.w, part.h};
  SDL_RenderFlush(renderer_);  // what was drawn before lands first
  bool done = false;
  if (into_surface) {
    auto* at = static_cast<uint8_t*>(owned_surface_->pixels) +
               size_t(part.y) * size_t(owned_surface_->pitch) + size_t(part.x) * 4;
    done = stretch_linear(from, to.w, to.h, piece, at, size_t(owned_surface_->pitch));
  } else {
    // A target texture's pixels cannot be reached: the rows are scaled into memory and copied in
    // (what the renderer's unscaled opaque copy does), band by band while the next are scaled.
    const size_t row_bytes = size_t(part.w) * 4;
    stretch_rows_.resize(row_bytes * size_t(part.h));
    done = stretch_linear(from, to.w, to.h, piece, stretch_rows_.data(), row_bytes, 0,
                          [&](int top, int rows) {
                            SDL_Rect band{part.x, part.y + top, part.w, rows};
                            SDL_UpdateTexture(target, &band,
                                              stretch_rows_.data() + size_t(top) * row_bytes,
                                              int(row_bytes));
                          });
    // Kept for the next frame's copy only up to a screen's worth (a photo drawn into the page
    // would otherwise hold its megabytes for good).
    if (stretch_rows_.size() > size_t(kCanvasWidth) * size_t(kCanvasHeight) * 4)
      std::vector<uint8_t>().swap(stretch_rows_);
  }
  SDL_UnlockTexture(tex);
  return done;
}

bool SdlGraphics::copy_through_scratch(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
  // The software renderer scales a copy that reaches past the target through a temporary
  // picture of the copy's size, made and freed each time (a zoomed preview: several megabytes a
  // frame). Do the same through one kept target: scale into it, then copy it unscaled.
  if (!software_) return false;
  SDL_Rect to{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};  // as that renderer rounds
  if (to.w == src.w && to.h == src.h) return false;
  const Image& t = target_ ? *target_ : *canvas_;
  if (to.x >= 0 && to.y >= 0 && to.x + to.w <= t.width() && to.y + to.h <= t.height()) return false;
  if (to.w <= 0 || to.h <= 0 || to.w > 2 * t.width() + 4 || to.h > 2 * t.height() + 4) return false;
  if (!scratch_ || scratch_w_ < to.w || scratch_h_ < to.h) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_w_ = std::max(scratch_w_, to.w);
    scratch_h_ = std::max(scratch_h_, to.h);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                 scratch_w_, scratch_h_);
    if (!scratch_) {
      scratch_w_ = scratch_h_ = 0;
      return false;
    }
    SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* back = SDL_GetRenderTarget(renderer_);
  SDL_Rect whole{0, 0, to.w, to.h};
  SDL_SetRenderTarget(renderer_, scratch_);
  SDL_RenderCopy(renderer_, tex, &src, &whole);
  SDL_SetRenderTarget(renderer_, back);
  SDL_RenderCopy(renderer_, scratch_, &whole, &to);
  return true;
}

bool SdlGraphics::copy_prescaled(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
  if (!software_) return false;
  SDL_Rect to{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};  // whole pixels already
  if (to.w <= 0 || to.h <= 0 || (to.w == src.w && to.h == src.h)) return false;
  // Only copies no larger than the screen: the kept ones stay small.
  if (size_t(to.w) * size_t(to.h) > size_t(kCanvasWidth) * size_t(kCanvasHeight)) return false;
  // Only the art's own textures, which live as long as this object: a texture freed and another
  // made at its address must not find the old one's copy.
  bool art = false;
  for (const ImagePtr& a : assets_)
    if (a && static_cast<const SdlImage&>(*a).texture() == tex) {
      art = true;
      break;
    }
  if (!art) return false;
  auto same = [&](const Prescaled& p) {
    return p.source == tex && SDL_RectEquals(&p.src, &src) && p.size.w == to.w && p.size.h == to.h;
  };
  auto it = std::find_if(prescaled_.begin(), prescaled_.end(), same);
  if (it == prescaled_.end()) {
    // First time: drawn as it is, and remembered.
    if (prescaled_.size() >= kMaxPrescaled) {
      if (prescaled_.back().scaled) SDL_DestroyTexture(prescaled_.back().scaled);
      prescaled_.pop_back();
    }
    prescaled_.push_front(Prescaled{tex, src, SDL_Rect{0, 0, to.w, to.h}, nullptr});
    return false;
  }
  prescaled_.splice(prescaled_.begin(), prescaled_, it);
  Prescaled& p = prescaled_.front();
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(tex, &blend);
  SDL_GetTextureColorMod(tex, &r, &g, &b);
  SDL_GetTextureAlphaMod(tex, &a);
  if (!p.scaled) {
    // In the source's own format: the renderer scales a blended copy into a picture of that
    // format before blending it, and so the unscaled copy blends exactly the same pixels.
    Uint32 format = 0;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0) return false;
    SDL_GetTextureScaleMode(tex, &mode);
    p.scaled = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, to.w, to.h);
    if (!p.scaled) return false;
    SDL_SetTextureScaleMode(tex, mode);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Texture* back = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, p.scaled);
    SDL_RenderCopy(renderer_, tex, &src, &p.size);
    SDL_SetRenderTarget(renderer_, back);
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureColorMod(tex, r, g, b);
    SDL_SetTextureAlphaMod(tex, a);
  }
  SDL_SetTextureBlendMode(p.scaled, blend);
  SDL_SetTextureColorMod(p.scaled, r, g, b);
  SDL_SetTextureAlphaMod(p.scaled, a);
  SDL_RenderCopy(renderer_, p.scaled, &p.size, &to);
  return true;
}

void SdlGraphics::forget_prescaled(SDL_Texture* source) {
  for (auto it = prescaled_.begin(); it != prescaled_.end();) {
    if (source && it->source != source) {
      ++it;
      continue;
    }
    if (it->scaled) SDL_DestroyTexture(it->scaled);
    it = prescaled_.erase(it);
  }
}

bool SdlGraphics::clip_to_target(SDL_FRect& src, SDL_FRect& dst, float ax_scale, float ay_scale,
                                 int flip) const {
  // The software renderer scales the whole source before clipping, so a zoomed-in page would
  // cost a full-page scale per frame. Cut the source to whole pixels that reach the target; the
  // destination follows exactly, so nothing moves.
  const Image& t = target_ ? *target_ : *canvas_;
  float tw = float(t.width()), th = float(t.height());
  float x0 = std::max(dst.x, 0.f), x1 = std::min(dst.x + dst.w, tw);
  float y0 = std::max(dst.y, 0.f), y1 = std::min(dst.y + dst.h, th);
  if (x0 >= x1 || y0 >= y1) return false;
  auto cut = [](float& s_pos, float& s_len, float& d_pos, float& d_len, float v0, float v1,
                float scale, bool flipped) {
    // Source offsets (from the drawn side) of the visible span, widened to whole pixels.
    float a = flipped ? (d_pos + d_len - v1) / scale : (v0 - d_pos) / scale;
    float b = flipped ? (d_pos + d_len - v0) / scale : (v1 - d_pos) / scale;
    float first = std::max(0.f, std::floor(a + s_pos) - s_pos);
    float last = std::min(s_len, std::ceil(b + s_pos) - s_pos);
    if (first <= 0 && last >= s_len) return;
    float new_len = last - first;
    d_pos = flipped ? d_pos + d_len - last * scale : d_pos + first * scale;
    d_len = new_len * scale;
    s_pos += first;
    s_len = new_len;
  };
  cut(src.x, src.w, dst.x, dst.w, x0, x1, ax_scale, flip & SDL_FLIP_HORIZONTAL);
  cut(src.y, src.h, dst.y, dst.h, y0, y1, ay_scale, flip & SDL_FLIP_VERTICAL);
  return src.w > 0 && src.h > 0;
}

const SdlGraphics::CachedText* SdlGraphics::text_texture(FontId font, std::string_view line,
                                                         Color color) {
  TextKey key{font, std::string(line), color};
  auto it = text_cache_.find(key);
  if (it != text_cache_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second.second);
    return &it->second.first;
  }
  auto ahead = ahead_lines_.find(key);
  if (ahead != ahead_lines_.end()) {
    auto [s, top] = ahead->second;
    ahead_lines_.erase(ahead);
    return cache_text(std::move(key), s, top);
  }
  int top = 0;
  SDL_Surface* s = shaper_->render(font, key.text, color, top);
  if (!s) return nullptr;
  return cache_text(std::move(key), s, top);
}

void SdlGraphics::forget_text(const TextKey& key) {
  auto it = text_cache_.find(key);
  if (it == text_cache_.end()) return;
  SDL_DestroyTexture(it->second.first.texture);  // the renderer first draws what used it
  lru_.erase(it->second.second);
  text_cache_.erase(it);
}

const SdlGraphics::CachedText* SdlGraphics::cache_text(TextKey key, SDL_Surface* s, int top) {
  CachedText entry{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h, top};
  SDL_FreeSurface(s);
  if (!entry.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  if (text_cache_.size() >= kMaxCachedTexts) {
    auto last = text_cache_.find(lru_.back());
    SDL_DestroyTexture(last->second.first.texture);
    text_cache_.erase(last);
    lru_.pop_back();
  }
  lru_.push_front(key);
  auto [pos, ok] = text_cache_.emplace(std::move(key), std::make_pair(entry, lru_.begin()));
  return &pos->second.first;
}

void SdlGraphics::draw_line_of_text(float x, float y, std::string_view line,
                                    const TextStyle& style) {
  if (line.empty()) return;
  const CachedText* t = text_texture(style.font, line, style.color);
  if (!t) return;
  // Aligned by the measured width, which is the width of the drawn line.
  float w = text_width(style.font, line) * style.scale, h = float(t->h) * style.scale;
  if (style.align == Align::Center) x -= w / 2;
  if (style.align == Align::Right) x -= w;
  SDL_FRect dst{tx(x), ty(y + float(t->top) * style.scale), float(t->w) * style.scale * sx_,
                h * sy_};
  SDL_SetTextureAlphaMod(t->texture, Uint8(std::clamp(style.alpha, 0.f, 1.f) * 255.f + 0.5f));
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  if (texts_once_) forget_text(TextKey{style.font, std::string(line), style.color});
}

void SdlGraphics::draw_text(float x, float y, std::string_view text, const TextStyle& style) {
  join_texts_ahead();
  if (text.empty()) return;
  if (style.wrap_width <= 0) {
    draw_line_of_text(x, y, text, style);
    return;
  }
  float scale = style.scale;
  auto lines = wrap_lines(text, style.wrap_width,
                          [&](std::string_view s) { return text_width(style.font, s); });
  for (size_t i = 0; i < lines.size(); ++i)
    draw_line_of_text(x, y + float(i) * style.line_pitch * scale, lines[i], style);
}

float SdlGraphics::text_width(FontId font, std::string_view text) {
  join_texts_ahead();
  if (text.empty()) return 0;
  // Layouts measure the same texts every frame (wrapping, width fallbacks): remember them.
  TextKey key{font, std::string(text), Color{}};
  auto it = width_cache_.find(key);
  if (it != width_cache_.end()) return it->second;
  // The same runs as drawn: what is measured is what is drawn.
  float w = float(shaper_->width(font, key.text));
  if (width_cache_.size() >= kMaxCachedWidths) width_cache_.clear();
  width_cache_.emplace(std::move(key), w);
  return w;
}

float SdlGraphics::line_height(FontId font) {
  join_texts_ahead();
  return float(shaper_->line_height(font));
}

void SdlGraphics::draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                            float alpha) {
  float dx = x2 - x1, dy = y2 - y1;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0 || thickness <= 0) return;
  // Square ends: extend by half the thickness along the line, offset by half across it.
  float ux = dx / len * thickness / 2, uy = dy / len * thickness / 2;
  float px = -uy, py = ux;
  SDL_Color c{color.r, color.g, color.b, Uint8(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f)};
  float ax = x1 - ux, ay = y1 - uy, bx = x2 + ux, by = y2 + uy;
  SDL_Vertex v[4] = {
      {{tx(ax + px), ty(ay + py)}, c, {0, 0}}, {{tx(bx + px), ty(by + py)}, c, {0, 0}},
      {{tx(bx - px), ty(by - py)}, c, {0, 0}}, {{tx(ax - px), ty(ay - py)}, c, {0, 0}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void SdlGraphics::fill_rect(const RectF& rect, Color color, float alpha) {
  if (alpha >= 1 && !target_ && surface_is_screen_ && !SDL_MUSTLOCK(owned_surface_) &&
      tx(rect.x) <= 0 && ty(rect.y) <= 0 && tx(rect.x + rect.w) >= float(owned_surface_->w) &&
      ty(rect.y + rect.h) >= float(owned_surface_->h)) {
    // The whole picture in memory painted one colour (the ground under a page's photo): in
    // bands on every core, the first touch of its fresh memory shared among them.
    SDL_RenderFlush(renderer_);
    const Uint32 value = SDL_MapRGBA(owned_surface_->format, color.r, color.g, color.b, 255);
    const int h = owned_surface_->h, w = owned_surface_->w;
    const size_t pitch = size_t(owned_surface_->pitch);
    auto* base = static_cast<uint8_t*>(owned_surface_->pixels);
    const int threads = std::clamp(usable_cores(), 1, 8);
    auto fill = [&](int t) {
      for (int y = h * t / threads; y < h * (t + 1) / threads; ++y)
        std::fill_n(reinterpret_cast<Uint32*>(base + size_t(y) * pitch), w, value);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(fill, t);
    fill(0);
    for (std::thread& t : helpers) t.join();
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b,
                         Uint8(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f));
  SDL_FRect r{tx(rect.x), ty(rect.y), rect.w * sx_, rect.h * sy_};
  SDL_RenderFillRectF(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlGraphics::clear(Color color) {
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
  SDL_RenderClear(renderer_);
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

std::string default_asset_dir() {
  if (char* base = SDL_GetBasePath()) {
    std::string dir = std::string(base) + "assets";
    SDL_free(base);
    std::ifstream probe(dir + "/fonts/regular.ttf");
    if (probe) return dir;
  }
  return RESUMARO_DEFAULT_ASSET_DIR;
}

}  // namespace resumaro
