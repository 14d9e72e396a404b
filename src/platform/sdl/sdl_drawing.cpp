// SdlGraphics: pictures drawn (packed art inflated in place, scaled copies through the exact
// linear stretch, a scratch target or a prescaled copy), lines and filled rectangles.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "base/cores.h"
#include "imaging/linear_stretch.h"
#include "platform/sdl/sdl_graphics_impl.h"

namespace resumaro {

void SdlGraphics::draw_image(const Image& image, const ImageDraw& how) {
  activity_.note(1, static_cast<const void*>(&image), how.x, how.y, how.frame, how.xscale, how.yscale,
                 how.angle, how.tint, how.alpha, how.src.has_value(), how.src.value_or(RectF{}));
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
    bool whole = frames == 1 && !how.src && std::fabs(sx) == 1 && sy == 1 && angle == 0 &&
                 how.alpha >= 1 && how.tint == kWhite;
    // Mirrored, it covers the same place from its right edge: a right-to-left page's art.
    const bool mirrored = sx < 0;
    if (whole && draw_packed(img, float(mirrored ? ax - iw : ax), float(ay), mirrored)) return;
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

namespace {

// Reverses the pixels of each of `rows` rows of RGBA32 pixels `width` wide, `pitch` bytes apart.
void mirror_rows(uint8_t* pixels, size_t pitch, int width, int rows) {
  for (int y = 0; y < rows; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * pitch);
    std::reverse(row, row + width);
  }
}

}  // namespace

bool SdlGraphics::draw_packed(const SdlImage& img, float ax, float ay, bool mirrored) {
  const PixelPack& pack = *img.art()->pack;
  const Image& t = target_ ? *target_ : *canvas_;
  if (ax != 0 || ay != 0 || t.width() != pack.width() || t.height() != pack.height()) return false;
  // What was drawn before must land first: the renderer queues its commands.
  SDL_RenderFlush(renderer_);
  if (!target_ && surface_is_screen_ && (!mirrored || pack.opaque())) {
    // Into the picture in memory itself, its bands on every core (then turned about, mirrored).
    if (SDL_MUSTLOCK(owned_surface_)) return false;
    auto* pixels = static_cast<uint8_t*>(owned_surface_->pixels);
    const size_t pitch = size_t(owned_surface_->pitch);
    pack.unpack(pixels, pitch, !pack.opaque());
    if (mirrored) {
      const int parts = std::clamp(usable_cores(), 1, 8);
      const int rows = (pack.height() + parts - 1) / parts;
      std::vector<std::thread> workers;
      for (int p = 1; p < parts; ++p)
        if (int top = p * rows; top < pack.height())
          workers.emplace_back(mirror_rows, pixels + size_t(top) * pitch, pitch, pack.width(),
                               std::min(rows, pack.height() - top));
      mirror_rows(pixels, pitch, pack.width(), std::min(rows, pack.height()));
      for (std::thread& w : workers) w.join();
    }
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
      if (pack.unpack_bands(b, count, bands.data(), size_t(pitch), false, group)) {
        if (mirrored) mirror_rows(bands.data(), size_t(pitch), pack.width(), rows);
        SDL_UpdateTexture(target, &r, bands.data(), pitch);
      }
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
    if (mirrored) mirror_rows(band.data(), size_t(pitch), pack.width(), pack.band_height(b));
    SDL_UpdateTexture(strip, &src, band.data(), pitch);
    SDL_RenderCopy(renderer_, strip, &src, &dst);
    SDL_RenderFlush(renderer_);  // the strip is written again for the next band
  }
  SDL_DestroyTexture(strip);
  return true;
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
    if (stretch_rows_.capacity() > size_t(kCanvasWidth) * size_t(kCanvasHeight) * 4)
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

void SdlGraphics::draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                            float alpha) {
  activity_.note(2, x1, y1, x2, y2, thickness, color, alpha);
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
  activity_.note(3, rect, color, alpha);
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
  activity_.note(4, color);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
  SDL_RenderClear(renderer_);
}

}  // namespace resumaro
