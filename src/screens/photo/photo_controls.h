// The profile photo's controls on editor page 1: the crop box with its preview and the buttons
// around it (import, delete, fit, mirror, turn, zoom).
#pragma once

#include "engine/engine.h"
#include "platform/graphics.h"
#include "screens/app_context.h"

namespace resumaro {

// Where the controls stand: the band x 0-720, y 100-540, above the personal fields.
inline constexpr RectF kGalleryButton{55, 140, 90, 90};
inline constexpr RectF kDeleteButton{55, 250, 90, 90};
inline constexpr RectF kMirrorLeftRightButton{55, 360, 90, 90};
inline constexpr RectF kFitButton{575, 140, 90, 90};
inline constexpr RectF kTurnButton{575, 250, 90, 90};
inline constexpr RectF kMirrorTopBottomButton{575, 360, 90, 90};
inline constexpr RectF kZoomOutButton{230, 485, 100, 50};
inline constexpr RectF kZoomInButton{390, 485, 100, 50};
// Drawn over whatever lies in the crop box where the photo does not reach.
inline constexpr Color kCropBoxGround{0x1C, 0x25, 0x41};

inline constexpr char kImageRefusedMessage[] = "This image cannot be used.";

// Adds the photo controls to editor page 1.
void add_photo_controls(Screen& screen, AppContext& ctx);

}  // namespace resumaro
