// The fit of the crop state to its photo, and the check of a crop state read from a file. The
// crop editor's other operations are with the editor (screens/photo/crop_state.h).
#pragma once

#include "document/cv_record.h"

namespace resumaro {

// The shorter side fills the box, the longer one is cut evenly on both ends.
void apply_fit_rule(CvRecord& cv);
// Every crop field set up for a newly loaded photo of `width` x `height` pixels, then the fit.
void initial_fit(CvRecord& cv, double width, double height);
// `FIT`: back to the unturned, unmirrored fit of the photo.
void fit(CvRecord& cv);

// Whether the crop state is one the crop editor can reach for a photo of its recorded size: every
// value finite, the square inside the zoom range and (up to the last zoom step's overshoot) the
// photo, filling the 340-unit box at its scale, mirror flags of +1 or -1 and a quarter turn.
bool crop_is_sound(const CvRecord& cv);
// A crop state read from a file (a save file, an import) for a photo of `width` x `height`
// pixels, the size it really has: kept when sound; otherwise the photo's size is recorded, the
// zoom step reset when it is not one, and the crop becomes the fit. True when it changed.
bool make_crop_sound(CvRecord& cv, double width, double height);

}  // namespace resumaro
