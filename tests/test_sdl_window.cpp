// The desktop window: where the canvas stands in windows of every shape, how mouse positions map
// to canvas units (on the SDL host itself, through SDL's event queue), how the canvas is reduced
// when the window is small, and the size the window opens at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app_driver.h"
#include "platform/sdl/window_layout.h"

namespace resumaro::testing {
namespace {

struct WindowCase {
  const char* name;
  WindowMetrics m;
  PixelRect box;  // expected letterbox, in drawable pixels
};

// Worked out by hand: the side that limits the canvas is filled, the other centred.
const WindowCase kWindows[] = {
    {"canvas size", {720, 1280, 720, 1280}, {0, 0, 720, 1280}},
    {"three quarters", {540, 960, 540, 960}, {0, 0, 540, 960}},
    {"wider than 9:16", {900, 1280, 900, 1280}, {90, 0, 720, 1280}},
    {"landscape", {1100, 700, 1100, 700}, {353, 0, 394, 700}},
    {"maximised laptop", {1366, 768, 1366, 768}, {467, 0, 432, 768}},
    {"taller than 9:16", {600, 1400, 600, 1400}, {0, 166, 600, 1067}},
    {"high-DPI, drawable twice the window", {585, 1040, 1170, 2080}, {0, 0, 1170, 2080}},
};

// Canvas points the user aims at: the four slot centres, slot 2's delete badge, the corners.
const CanvasPoint kAims[] = {{182, 420}, {532, 420}, {182, 977}, {532, 977},
                             {667, 231}, {1, 1},     {719, 1279}, {360, 640}};

// Where a canvas point appears in the window, in points.
CanvasPoint shown_at(const WindowCase& c, CanvasPoint p) {
  float to_points = float(c.m.points_w) / float(c.m.pixels_w);
  return {(float(c.box.x) + p.x * float(c.box.w) / 720.f) * to_points,
          (float(c.box.y) + p.y * float(c.box.h) / 1280.f) * to_points};
}

TEST(WindowLayout, LetterboxAndMouseMappingForEveryWindowShape) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    PixelRect box = canvas_letterbox(c.m.pixels_w, c.m.pixels_h);
    EXPECT_EQ(box.x, c.box.x);
    EXPECT_EQ(box.y, c.box.y);
    EXPECT_EQ(box.w, c.box.w);
    EXPECT_EQ(box.h, c.box.h);
    for (CanvasPoint aim : kAims) {
      CanvasPoint w = shown_at(c, aim);
      CanvasPoint got = window_to_canvas(c.m, w.x, w.y);
      EXPECT_NEAR(got.x, aim.x, 0.75f) << "aim " << aim.x << "," << aim.y;
      EXPECT_NEAR(got.y, aim.y, 0.75f) << "aim " << aim.x << "," << aim.y;
    }
    // A point in a bar lies outside the canvas.
    if (c.box.x > 0) {
      EXPECT_LT(window_to_canvas(c.m, 1, 1).x, 0);
    }
    if (c.box.y > 0) {
      EXPECT_LT(window_to_canvas(c.m, 1, 1).y, 0);
    }
  }
}

TEST(WindowLayout, CanvasIsHalvedUntilTheLastScaleKeepsAtLeastHalf) {
  struct Case {
    int shown_w, halvings;
  } cases[] = {{720, 0}, {1440, 0}, {585, 0}, {360, 0}, {359, 1}, {200, 1}, {180, 1},
               {179, 2}, {90, 2},   {60, 3},  {10, 3}};
  for (const Case& c : cases) EXPECT_EQ(canvas_halvings(c.shown_w), c.halvings) << c.shown_w;
}

TEST(WindowLayout, OpeningSizeIsTheLargest916ThatFitsOrTheRememberedOne) {
  struct Case {
    const char* name;
    int usable_w, usable_h;
    std::optional<WindowSize> remembered;
    WindowSize expected;
  } cases[] = {
      {"1080p screen", 1920, 1080, std::nullopt, {585, 1040}},
      {"laptop", 1366, 768, std::nullopt, {405, 720}},
      {"laptop with a panel", 1366, 740, std::nullopt, {387, 688}},
      {"tall screen", 1200, 1920, std::nullopt, {1053, 1872}},
      {"narrow usable area", 300, 1400, std::nullopt, {297, 528}},
      {"no display size known", 0, 0, std::nullopt, {720, 1280}},
      {"remembered, fits", 1920, 1080, WindowSize{900, 1000}, {900, 1000}},
      {"remembered, larger than the screen", 1366, 768, WindowSize{1000, 1280}, {1000, 728}},
      {"remembered, tiny", 1366, 768, WindowSize{20, 30}, kMinWindowSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSize s = opening_window_size(c.usable_w, c.usable_h, c.remembered);
    EXPECT_EQ(s.w, c.expected.w);
    EXPECT_EQ(s.h, c.expected.h);
  }
}

// A windowed host on SDL's dummy video driver, beside the tests' headless one.
Host& window_host() {
  static std::unique_ptr<Host> host = [] {
    shared_host();  // SDL started first with the dummy drivers
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    HostOptions options;
    std::string error;
    auto h = create_sdl_host(options, error);
    EXPECT_TRUE(h) << error;
    return h;
  }();
  return *host;
}

// The window's close button asks the app; it does not end the run by itself.
TEST(SdlHostWindow, ClosingTheWindowIsARequestForTheApp) {
  Host& host = window_host();
  ASSERT_TRUE(push_window_close_for_test(host));
  std::vector<InputEvent> got;
  EXPECT_TRUE(host.poll(got));
  EXPECT_TRUE(host.take_close_request());
  EXPECT_FALSE(host.take_close_request());  // once per close
}

TEST(SdlHostWindow, MouseClicksLandWhereAimedAtEveryWindowSize) {
  Host& host = window_host();
  for (const WindowCase& c : kWindows) {
    if (c.m.points_w != c.m.pixels_w) continue;  // the dummy driver has no high-DPI windows
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(resize_window_for_test(host, c.m.points_w, c.m.points_h));
    std::vector<InputEvent> drained;
    host.poll(drained);
    int pw, ph, x, y, w, h;
    ASSERT_TRUE(presented_area_for_test(host, pw, ph, x, y, w, h));
    EXPECT_EQ(pw, c.m.pixels_w);
    EXPECT_EQ(x, c.box.x);
    EXPECT_EQ(w, c.box.w);
    EXPECT_EQ(h, c.box.h);
    // The canvas is the render target while the frame is drawn, as in the app.
    host.graphics().set_target(nullptr);
    for (CanvasPoint aim : kAims) {
      CanvasPoint at = shown_at(c, aim);
      ASSERT_TRUE(push_mouse_button_for_test(host, true, int(at.x + 0.5f), int(at.y + 0.5f)));
      ASSERT_TRUE(push_mouse_button_for_test(host, false, int(at.x + 0.5f), int(at.y + 0.5f)));
      std::vector<InputEvent> got;
      host.poll(got);
      ASSERT_EQ(got.size(), 2u);
      // Whole window points: off by at most half a point, in canvas units.
      float tolerance = 0.5f * 720.f / float(c.box.w) + 0.01f;
      EXPECT_EQ(got[0].kind, InputEvent::Kind::Down);
      EXPECT_NEAR(got[0].x, aim.x, tolerance) << "aim " << aim.x << "," << aim.y;
      EXPECT_NEAR(got[0].y, aim.y, tolerance) << "aim " << aim.x << "," << aim.y;
      EXPECT_EQ(got[1].kind, InputEvent::Kind::Up);
    }
  }
}

// Vertical stripes one canvas pixel wide: nearest-neighbour scaling shows them as solid black
// or white columns (strokes lost or doubled), an area reduction as even grey.
void draw_stripes(Host& host) {
  Graphics& g = host.graphics();
  g.set_target(nullptr);
  g.clear(kBlack);
  for (int x = 0; x < 720; x += 2) g.fill_rect(RectF{float(x), 0, 1, 1280}, kWhite, 1);
}

TEST(SdlHostWindow, ReducedCanvasIsFilteredNotPickedPixelByPixel) {
  Host& host = window_host();
  struct Case {
    int w, h;
    int max_spread;  // largest difference from mid-grey allowed in the picture's middle
  } cases[] = {{360, 640, 6}, {180, 320, 6}, {270, 480, 128}, {585, 1040, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    ASSERT_TRUE(resize_window_for_test(host, c.w, c.h));
    std::vector<InputEvent> drained;
    host.poll(drained);
    draw_stripes(host);
    host.present();
    Bitmap shown = read_window_for_test(host);
    ASSERT_EQ(shown.width, c.w);
    int pure = 0, samples = 0;
    for (int y = c.h / 4; y < c.h * 3 / 4; y += 7)
      for (int x = 4; x < c.w - 4; ++x) {
        int v = shown.at(x, y)[0];
        EXPECT_LE(std::abs(v - 128), c.max_spread) << x << "," << y;
        if (v < 8 || v > 247) ++pure;
        ++samples;
      }
    // Even at a mild reduction most columns mix both stripes.
    EXPECT_LT(pure, samples / 4);
  }
}

TEST(SdlHostWindow, F11TogglesFullScreenLetterboxedAndIsNotDelivered) {
  Host& host = window_host();
  ASSERT_TRUE(resize_window_for_test(host, 585, 1040));
  std::vector<InputEvent> drained;
  host.poll(drained);
  SDL_DisplayMode display;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &display), 0);
  auto press_f11 = [&] {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDLK_F11;
      e.key.keysym.scancode = SDL_SCANCODE_F11;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    std::vector<InputEvent> got;
    host.poll(got);
    for (const InputEvent& e : got) EXPECT_NE(e.kind, InputEvent::Kind::Key);
  };
  int pw, ph, x, y, w, h;
  press_f11();
  ASSERT_TRUE(presented_area_for_test(host, pw, ph, x, y, w, h));
  EXPECT_EQ(pw, display.w);
  EXPECT_EQ(ph, display.h);
  PixelRect box = canvas_letterbox(display.w, display.h);
  EXPECT_EQ(x, box.x);
  EXPECT_EQ(w, box.w);
  // A click in full screen lands where aimed.
  WindowCase full{"full screen", {display.w, display.h, display.w, display.h}, box};
  CanvasPoint at = shown_at(full, CanvasPoint{532, 977});
  ASSERT_TRUE(push_mouse_button_for_test(host, true, int(at.x + 0.5f), int(at.y + 0.5f)));
  std::vector<InputEvent> got;
  host.poll(got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].x, 532, 1);
  EXPECT_NEAR(got[0].y, 977, 1);
  ASSERT_TRUE(push_mouse_button_for_test(host, false, int(at.x + 0.5f), int(at.y + 0.5f)));
  host.poll(got);
  press_f11();  // back to a window (the dummy driver does not give the old size back)
}

}  // namespace
}  // namespace resumaro::testing
