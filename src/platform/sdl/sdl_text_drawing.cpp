// SdlGraphics: texts measured, rendered into cached textures (or taken from the texts laid out
// ahead) and drawn line by line.

#include <algorithm>

#include "platform/sdl/sdl_graphics_impl.h"
#include "text/font_table.h"
#include "text/text_direction.h"
#include "text/text_wrap.h"

namespace resumaro {

const SdlGraphics::CachedText* SdlGraphics::text_texture(FontId font, std::string_view line,
                                                         Color color, BaseDirection base) {
  TextKey key{font, std::string(line), color, base};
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
  SDL_Surface* s = shaper_->render(font, key.text, color, top, base);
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

void SdlGraphics::drop_caches() {
  join_texts_ahead();
  for (auto& [key, entry] : text_cache_) SDL_DestroyTexture(entry.first.texture);
  text_cache_.clear();
  lru_.clear();
  for (auto& [key, line] : ahead_lines_) SDL_FreeSurface(line.first);
  ahead_lines_.clear();
  width_cache_.clear();
  // What drew pictures faster: the scaled copies kept, the scaling buffers, and the textures of
  // packed art (the preview's toolbar bar alone is 8 MB as a texture, 100 KB packed).
  forget_prescaled(nullptr);
  std::vector<uint8_t>().swap(stretch_rows_);
  if (scratch_) SDL_DestroyTexture(std::exchange(scratch_, nullptr));
  scratch_w_ = scratch_h_ = 0;
  for (ImagePtr& a : assets_)
    if (a)
      if (SDL_Texture* t = static_cast<SdlImage&>(*a).drop_art_texture()) SDL_DestroyTexture(t);
}

void SdlGraphics::drop_art(ImageAsset first, ImageAsset last) {
  for (size_t i = size_t(first); i <= size_t(last) && i < assets_.size(); ++i) {
    if (!assets_[i]) continue;
    const auto& img = static_cast<const SdlImage&>(*assets_[i]);
    if (img.texture()) forget_prescaled(img.texture());  // its copies are keyed by the texture
    assets_[i].reset();
  }
}

void SdlGraphics::draw_line_of_text(float x, float y, std::string_view line,
                                    const TextStyle& style, bool right_to_left) {
  if (line.empty()) return;
  const BaseDirection base = base_direction(line, right_to_left);
  const CachedText* t = text_texture(style.font, line, style.color, base);
  if (!t) return;
  // Aligned by the measured width, which is the width of the drawn line.
  float w = text_width(style.font, line) * style.scale, h = float(t->h) * style.scale;
  x = line_left(x, w, style, right_to_left);
  SDL_FRect dst{tx(x), ty(y + float(t->top) * style.scale), float(t->w) * style.scale * sx_,
                h * sy_};
  SDL_SetTextureAlphaMod(t->texture, Uint8(std::clamp(style.alpha, 0.f, 1.f) * 255.f + 0.5f));
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  if (texts_once_) forget_text(TextKey{style.font, std::string(line), style.color, base});
}

void SdlGraphics::draw_text(float x, float y, std::string_view text, const TextStyle& style) {
  activity_.note(5, x, y, text, int(style.font), style.color, int(style.align), style.wrap_width,
                 style.line_pitch, style.scale, style.alpha, style.room);
  join_texts_ahead();
  if (text.empty()) return;
  if (style.wrap_width <= 0) {
    draw_line_of_text(x, y, text, style, starts_right_to_left(text));
    return;
  }
  float scale = style.scale;
  auto lines = wrap_paragraphs(text, style.wrap_width,
                               [&](std::string_view s) { return text_width(style.font, s); });
  // Lines wholly above or below the target draw nothing: they are not rendered either (a text
  // far longer than its room runs on past the page).
  const float line_h = line_height(style.font) * scale;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float top = y + float(i) * style.line_pitch * scale;
    if (top >= view_.y + view_.h && style.line_pitch > 0) break;
    if (top + line_h <= view_.y) continue;
    draw_line_of_text(x, top, lines[i].text, style, lines[i].right_to_left);
  }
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

}  // namespace resumaro
