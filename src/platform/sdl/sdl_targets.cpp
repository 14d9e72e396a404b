// SdlGraphics: render targets, the view, and reading pixels back from targets, pictures and the
// screen.

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_graphics_impl.h"

namespace resumaro {

ImagePtr SdlGraphics::create_target(int width, int height, bool opaque) {
  activity_.note_new();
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
  activity_.note_new();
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

void SdlGraphics::begin_frame() {
  last_activity_ = activity_.value();
  activity_.restart();
  set_target(nullptr);
}

void SdlGraphics::set_target(const ImagePtr& target) {
  activity_.note(6, static_cast<const void*>(target.get()));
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
  activity_.note(7, view);
  const Image& t = target_ ? *target_ : *canvas_;
  if (view.w <= 0 || view.h <= 0) return;
  view_ = view;
  sx_ = float(t.width()) / view.w;
  sy_ = float(t.height()) / view.h;
}

void SdlGraphics::reset_view() {
  activity_.note(8);
  apply_default_view();
}

Bitmap SdlGraphics::read_pixels(const RectI& rect) {
  activity_.note_new();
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
  activity_.note_new();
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
  activity_.note_new();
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
  activity_.note_new();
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

RgbaView SdlGraphics::pixels() {
  if (!surface_is_screen_ || SDL_MUSTLOCK(owned_surface_)) return {};
  SDL_RenderFlush(renderer_);
  return RgbaView{static_cast<const uint8_t*>(owned_surface_->pixels),
                  size_t(owned_surface_->pitch), owned_surface_->w, owned_surface_->h};
}

}  // namespace resumaro
