// SdlGraphics: pictures made from surfaces, bitmaps and decoded levels, and photos loaded from
// files, as textures.

#include <algorithm>
#include <optional>

#include "imaging/image_decode.h"
#include "platform/sdl/sdl_graphics_impl.h"

namespace resumaro {

namespace {

// Pictures on the software renderer are streaming textures: locking one there hands out its own
// pixels (the renderer keeps every texture as a surface in memory), which our scaler reads; on
// other renderers they stay static.
SDL_TextureAccess picture_access(bool software) {
  return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

}  // namespace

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

ImagePtr SdlGraphics::load_image_file(const std::string& path) {
  activity_.note_new();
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
  activity_.note_new();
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
  SdlLevelsBuild(SDL_Renderer* renderer, bool software, ImageLevels levels, std::string name,
                 FrameActivity& activity)
      : renderer_(renderer), software_(software), levels_(std::move(levels)), activity_(activity) {
    if (levels_.width > 0 && levels_.height > 0 && !levels_.levels.empty())
      image_ = std::make_shared<SdlImage>(nullptr, levels_.width, levels_.height, 1,
                                          std::move(name));
  }
  bool step(size_t budget_bytes) override {
    activity_.note_new();  // the frame made progress even if it drew nothing new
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
  FrameActivity& activity_;
};

}  // namespace

std::unique_ptr<ImageBuild> SdlGraphics::build_image_from_levels(ImageLevels levels,
                                                                 std::string name) {
  activity_.note_new();
  return std::make_unique<SdlLevelsBuild>(renderer_, software_, std::move(levels), std::move(name),
                                          activity_);
}

ImagePtr SdlGraphics::image_from_bitmap(const Bitmap& bitmap, const std::string& name) {
  activity_.note_new();
  if (bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
  // Straight into a texture: a surface between them would be one more copy of fresh memory.
  bool opaque = false;
  SDL_Texture* tex = texture_from_bitmap(bitmap, &opaque);
  if (!tex) return nullptr;
  auto image = std::make_shared<SdlImage>(tex, bitmap.width, bitmap.height, 1, name);
  image->opaque = opaque;
  return image;
}

}  // namespace resumaro
