#include "screens/photo/photo_controls.h"

namespace resumaro {

void add_photo_controls(Screen&, AppContext&) {}

}  // namespace resumaro
