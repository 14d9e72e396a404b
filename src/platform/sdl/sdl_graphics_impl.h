// SdlGraphics: the Graphics service on an SDL_Renderer. Private to platform/sdl.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "imaging/pixel_pack.h"
#include "platform/graphics_service.h"
#include "platform/sdl/frame_activity.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/text_shaper.h"

namespace resumaro {

// A texture of a picture, or of one reduced copy of it.
struct SdlLevel {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // texture pixels
  bool opaque = false;
};

// Art rasterised at build time, held compressed (a full page is 35 MB as pixels, 50-350 KB so).
struct PackedArt {
  std::string bytes;
  std::optional<PixelPack> pack;  // parsed from `bytes`; the object is never moved
};

class SdlImage final : public Image {
 public:
  SdlImage(SDL_Texture* texture, int frame_width, int height, int frames, std::string name)
      : texture_(texture), frame_width_(frame_width), height_(height), frames_(frames),
        name_(std::move(name)) {}
  ~SdlImage() override {
    if (texture_) SDL_DestroyTexture(texture_);
    for (SdlLevel& l : levels_) SDL_DestroyTexture(l.texture);
  }
  // Packed art: a texture is made of it only when it is first drawn in a way that needs one;
  // drawn whole at its own size it is inflated straight into the target.
  SdlImage(std::shared_ptr<const PackedArt> art, int frames, std::string name)
      : texture_(nullptr), frame_width_(art->pack->width() / std::max(frames, 1)),
        height_(art->pack->height()), frames_(std::max(frames, 1)), name_(std::move(name)),
        art_(std::move(art)) {
    opaque = art_->pack->opaque();
  }
  SdlImage(const SdlImage&) = delete;
  SdlImage& operator=(const SdlImage&) = delete;
  int width() const override { return frame_width_; }
  int height() const override { return height_; }
  int frame_count() const override { return frames_; }
  const std::string& name() const override { return name_; }
  SDL_Texture* texture() const { return texture_; }
  SDL_Texture* release() { return std::exchange(texture_, nullptr); }
  const PackedArt* art() const { return art_.get(); }
  // For packed art: the texture, made on first need (null if it cannot be made).
  SDL_Texture* texture_for(SDL_Renderer* renderer) const;
  // For packed art: lets the texture made of it go (the pack stays; texture_for makes it again).
  // The texture it returns, or null when there was none (or the picture is not packed art).
  SDL_Texture* drop_art_texture() {
    return art_ ? std::exchange(texture_, nullptr) : nullptr;
  }
  // Every pixel fully opaque: drawn without blending when untransformed (much faster).
  bool opaque = false;
  // A picture of width() x height() units held only as reduced copies, largest first (texture()
  // is then null). Draws read the smallest copy with the detail they need.
  std::vector<SdlLevel> levels_;
  // The part of the picture the levels span, in its units (the whole picture unless set).
  double area_x_ = 0, area_y_ = 0, area_w_ = 0, area_h_ = 0;

 private:
  mutable SDL_Texture* texture_;
  int frame_width_, height_, frames_;
  std::string name_;
  std::shared_ptr<const PackedArt> art_;
};

class SdlGraphics final : public SurfaceGraphics {
 public:
  // Takes no ownership of `renderer`. Call init() once; it fails with a message naming the file.
  explicit SdlGraphics(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlGraphics() override;
  bool init(const GraphicsOptions& options, std::string& error);
  // The renderer and the surface it draws on are destroyed with this object. With
  // `surface_is_screen` the surface itself is the screen (no canvas texture): pixels() reads it.
  void own_renderer(SDL_Surface* surface, bool surface_is_screen = false) {
    owned_surface_ = surface;
    surface_is_screen_ = surface_is_screen;
  }
  RgbaView pixels() override;
  TextShaper& text_shaper() override {
    join_texts_ahead();
    return *shaper_;
  }
  Bitmap image_pixels(const Image& image, int frame) override;
  Bitmap image_pixel_rows(const Image& image, int frame, int top, int rows, int& height) override;
  void lay_out_texts_ahead(std::vector<TextAheadItem> items,
                           std::function<void(Canvas&, int)> lay_out) override;
  void load_art_ahead(const std::vector<ImageAsset>& ids) override;

  // Canvas
  void draw_image(const Image& image, const ImageDraw& how) override;
  void draw_text(float x, float y, std::string_view text, const TextStyle& style) override;
  float text_width(FontId font, std::string_view text) override;
  float line_height(FontId font) override;
  void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                 float alpha) override;
  void fill_rect(const RectF& rect, Color color, float alpha) override;
  void clear(Color color) override;

  // Graphics
  const ImagePtr& asset(ImageAsset id) override;
  ImagePtr load_image_file(const std::string& path) override;
  ImagePtr image_from_bitmap(const Bitmap& bitmap, const std::string& name) override;
  ImagePtr image_from_levels(const ImageLevels& levels, const std::string& name) override;
  std::unique_ptr<ImageBuild> build_image_from_levels(ImageLevels levels,
                                                      std::string name) override;
  int max_image_side() const override;
  ImagePtr create_target(int width, int height, bool opaque) override;
  void set_target(const ImagePtr& target) override;
  void set_view(const RectF& view) override;
  void reset_view() override;
  Bitmap read_pixels(const RectI& rect) override;
  ImagePtr settled_target(const ImagePtr& target, const Bitmap& pixels) override;
  Bitmap capture_last_frame(const RectI& rect) override;

  void targets_lost() override {
    ++targets_generation_;
    forget_prescaled(nullptr);  // they are render targets too
  }
  uint64_t targets_generation() const override { return targets_generation_; }
  void drop_caches() override;
  void drop_art(ImageAsset first, ImageAsset last) override;

  // For the window: the canvas texture holding the last drawn frame.
  SDL_Texture* canvas_texture() const { return canvas_->texture(); }
  void begin_frame();  // directs drawing into the canvas
  // What the frame before the last begin_frame() did (FrameActivity): equal numbers, the same
  // drawing.
  uint64_t last_frame_activity() const { return last_activity_; }

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int top = 0;  // offset of the texture's top from the line's top
  };
  // Texts are drawn in their colour (a colour emoji must not be tinted), so it is in the key.
  struct TextKey {
    FontId font;
    std::string text;
    Color color{};
    BaseDirection base = BaseDirection::Own;
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
      return ((std::hash<std::string>()(k.text) * 31 + size_t(k.font)) * 31 +
              (size_t(k.color.r) << 16 | size_t(k.color.g) << 8 | k.color.b)) *
                 3 +
             size_t(k.base);
    }
  };

  bool load_asset(const ImageSpec& spec, const std::string& dir, std::string& error);
  ImagePtr load_packed_art(const ImageSpec& spec, const std::string& path, std::string& error);
  // Packed art drawn whole at its size with its origin on the target's: inflated into the
  // surface, or streamed into the target texture by bands; mirrored left to right when asked
  // (a right-to-left page's art, (ax, ay) its left edge). False when it does not apply.
  bool draw_packed(const SdlImage& img, float ax, float ay, bool mirrored = false);
  // An opaque, untinted scaled copy on the software renderer, from a picture whose pixels can be
  // read (see picture_access), by our own scaler on several threads: the pixels that renderer
  // would draw. False when it does not apply.
  bool stretch_copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
  // An opaque scaled copy reaching past the target, on the software renderer; false when it
  // does not apply.
  bool copy_through_scratch(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
  // A scaled copy drawn again at the same size (the preview's toolbar while the page zooms
  // under it), on the software renderer: scaled once into a kept texture, then copied unscaled,
  // which is the two steps that renderer takes for it anyway. False when it does not apply.
  bool copy_prescaled(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
  ImagePtr texture_from_surface(SDL_Surface* surface, int frames, const std::string& name);
  // `opaque` (when given) says whether every pixel is.
  SDL_Texture* texture_from_bitmap(const Bitmap& bitmap, bool* opaque);
  const CachedText* text_texture(FontId font, std::string_view line, Color color,
                                 BaseDirection base = BaseDirection::Own);
  // Adds a rendered line to the text textures (taking the surface); null if no texture is made.
  const CachedText* cache_text(TextKey key, SDL_Surface* surface, int top);
  // Waits for the texts laid out ahead and takes what they measured and rendered.
  void join_texts_ahead();
  // Drops a line's texture (texts drawn once).
  void forget_text(const TextKey& key);
  // One line placed by line_left, its paragraph right to left or not.
  void draw_line_of_text(float x, float y, std::string_view line, const TextStyle& style,
                         bool right_to_left);
  // Narrows an untransformed copy to the part inside the current target; false if none is.
  bool clip_to_target(SDL_FRect& src, SDL_FRect& dst, float ax_scale, float ay_scale,
                      int flip) const;
  float tx(float x) const { return (x - view_.x) * sx_; }
  float ty(float y) const { return (y - view_.y) * sy_; }
  void apply_default_view();

  SDL_Renderer* renderer_;
  SDL_Surface* owned_surface_ = nullptr;
  bool surface_is_screen_ = false;
  bool art_from_svg_ = false;
  bool software_ = false;
  SDL_Texture* scratch_ = nullptr;  // see copy_through_scratch
  int scratch_w_ = 0, scratch_h_ = 0;
  // Where the scaler writes a copy bound for a target texture (see stretch_copy).
  std::vector<uint8_t> stretch_rows_;
  // See copy_prescaled: copies asked for lately (a copy is kept from its second time), most
  // recent first.
  struct Prescaled {
    SDL_Texture* source = nullptr;
    SDL_Rect src{}, size{};
    SDL_Texture* scaled = nullptr;  // null while seen only once
  };
  static constexpr size_t kMaxPrescaled = 24;
  std::list<Prescaled> prescaled_;
  // Drops the kept copies of `source` (being destroyed); all when null.
  void forget_prescaled(SDL_Texture* source);
  std::string asset_dir_;
  std::unique_ptr<TextShaper> shaper_;
  std::array<ImagePtr, size_t(ImageAsset::kCount)> assets_{};
  std::shared_ptr<SdlImage> canvas_;
  ImagePtr target_;  // null: the canvas
  uint64_t targets_generation_ = 0;
  FrameActivity activity_;
  uint64_t last_activity_ = 0;
  RectF view_{0, 0, float(kCanvasWidth), float(kCanvasHeight)};
  float sx_ = 1, sy_ = 1;

  // Text textures, least recently used at the back; bounded so long runs cannot grow it.
  static constexpr size_t kMaxCachedTexts = 1500;
  std::list<TextKey> lru_;
  static constexpr size_t kMaxCachedWidths = 20000;
  std::unordered_map<TextKey, float, TextKeyHash> width_cache_;
  std::unordered_map<TextKey, std::pair<CachedText, std::list<TextKey>::iterator>, TextKeyHash>
      text_cache_;

  // Texts being laid out ahead (see lay_out_texts_ahead): each thread's findings.
 public:
  struct AheadLine {
    FontId font;
    std::string text;
    Color color;
    SDL_Surface* surface;
    int top;
  };
  struct AheadWidth {
    FontId font;
    std::string text;
    float width;
  };
  struct AheadFindings {
    std::vector<AheadWidth> widths;
    std::vector<AheadLine> lines;
  };

 private:
  // Lines rendered ahead, waiting to be drawn: they become textures when first drawn.
  std::unordered_map<TextKey, std::pair<SDL_Surface*, int>, TextKeyHash> ahead_lines_;
  bool texts_once_ = false;
  // Art drawn ahead on a thread of its own (load_art_ahead), and what it drew.
  std::thread art_thread_;
  std::vector<std::pair<ImageAsset, SDL_Surface*>> art_ahead_;
  std::function<void(Canvas&, int)> ahead_lay_out_;
  std::vector<std::thread> ahead_threads_;
  std::vector<AheadFindings> ahead_findings_;
};

}  // namespace resumaro
