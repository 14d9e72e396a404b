/*
 * Wires the carousel together: the strip shares the sensor's gesture values by reference, and the
 * dots and chevrons read the strip's position.
 */
#include "screens/chooser/chooser_screen.h"

#include "screens/chooser/carousel_chevron.h"
#include "screens/chooser/carousel_strip.h"
#include "screens/chooser/chooser_backdrop.h"
#include "screens/chooser/swipe_sensor.h"

namespace resumaro {

void add_template_chooser(Screen& screen, AppContext& ctx) {
  auto& sensor = screen.add<SwipeSensor>(ctx);
  auto& strip = screen.add<CarouselStrip>(ctx, sensor.values());
  // Until this link is made, the sensor's on_step and step return without acting.
  sensor.attach(strip);
  screen.add<ChooserBackdrop>(ctx, strip);
  screen.add<CarouselDots>(ctx, strip);
  screen.add<CarouselChevron>(ctx, sensor, strip, -1);
  screen.add<CarouselChevron>(ctx, sensor, strip, +1);
}

}  // namespace resumaro
