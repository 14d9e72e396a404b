// A test suite base holding one page-sized surface graphics for all its tests (made once: it
// loads the page art) and a temporary folder per test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app_driver.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/photo_placement.h"

namespace resumaro::testing {

template <class Base>
class PageGraphicsSuite : public Base {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    GraphicsOptions options;
    options.asset_dir = default_asset_dir();
    options.only_page_assets = true;
    graphics_ =
        create_surface_graphics(options, int(kPageWidth), int(kPageHeight), error).release();
    ASSERT_NE(graphics_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete graphics_;
    graphics_ = nullptr;
  }
  inline static SurfaceGraphics* graphics_ = nullptr;
  TempDir tmp_;
};

}  // namespace resumaro::testing
