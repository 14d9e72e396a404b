// Resumaro on desktop (and, through SDL, on phones): the window, the frame loop.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "platform/sdl/sdl_host.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "Resumaro: write a CV and turn it into a finished A4 page.\n"
          "Usage: resumaro\n"
          "Opens the app's window (720 x 1280, resizable). The left mouse button is a touch;\n"
          "the mouse wheel or Ctrl+drag zooms the preview. CVs are kept in the private storage\n"
          "folder ($XDG_DATA_HOME/Resumaro, by default ~/.local/share/Resumaro).\n");
      return 0;
    }
  }
  resumaro::HostOptions options;
  std::string error;
  auto host = resumaro::create_sdl_host(options, error);
  if (!host) {
    std::fprintf(stderr, "resumaro: %s\n", error.c_str());
    return 1;
  }
  resumaro::AppConfig config;
  config.frame_rate = options.frame_rate;
  config.storage_dir = host->storage_dir();
  resumaro::App app(config, host->graphics(), host->audio(), host->device());
  app.start();
  std::vector<resumaro::InputEvent> input;
  while (true) {
    input.clear();
    if (!host->poll(input)) break;
    app.frame(input);
    host->present();
    host->wait_for_next_frame();
  }
  return 0;
}
