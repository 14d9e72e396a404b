// Resumaro on desktop (and, through SDL, on phones): the window, the frame loop.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "app/app.h"
#include "platform/desktop/desktop_shared_storage.h"
#include "platform/file_system.h"
#include "platform/memory_release.h"
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/startup_notice.h"
#include "storage/window_settings.h"

namespace {

constexpr int kMinFps = 10, kMaxFps = 240;
constexpr char kAlreadyRunning[] = "Resumaro is already running.";

std::optional<int> whole_number(const char* text) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    return std::nullopt;
  return int(v);
}

}  // namespace

int main(int argc, char** argv) {
  // The app runs for hours, its screens holding page-sized pictures in turn.
  resumaro::give_back_large_frees();
  resumaro::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "Resumaro: write a CV and turn it into a finished A4 page.\n"
          "Usage: resumaro [--fps N]\n"
          "Opens the app's window (9:16, as large as fits; resizable, F11 for full screen).\n"
          "The left mouse button is a touch; the mouse wheel or Ctrl+drag zooms the preview.\n"
          "CVs are kept in the private storage folder ($XDG_DATA_HOME/Resumaro, by default\n"
          "~/.local/share/Resumaro).\n"
          "  --fps N   frames per second, %d-%d (default %d); animations and timers count frames\n",
          kMinFps, kMaxFps, options.frame_rate);
      return 0;
    }
    if (std::strcmp(argv[i], "--fps") == 0) {
      std::optional<int> fps = i + 1 < argc ? whole_number(argv[++i]) : std::nullopt;
      if (!fps || *fps < kMinFps || *fps > kMaxFps) {
        std::fprintf(stderr, "resumaro: --fps needs a whole number from %d to %d\n", kMinFps,
                     kMaxFps);
        return 2;
      }
      options.frame_rate = *fps;
      continue;
    }
    std::fprintf(stderr, "resumaro: unknown option %s (see --help)\n", argv[i]);
    return 2;
  }
  std::string error;
  // The storage folder first: without one nothing could be kept, and a second running copy
  // must end before it opens a window or touches a file.
  const std::string storage = resumaro::private_storage_dir(error);
  // Said on screen as well as on stderr: started from a desktop menu, there is no terminal.
  if (storage.empty()) {
    std::fprintf(stderr, "resumaro: no folder to keep CVs in: %s\n", error.c_str());
    resumaro::show_startup_notice("Resumaro has no folder to keep CVs in: " + error);
    return 1;
  }
  resumaro::StorageLock lock;
  switch (resumaro::StorageLock::acquire(storage, lock, error)) {
    case resumaro::StorageLock::Result::Acquired:
      break;
    case resumaro::StorageLock::Result::Taken:
      // Said on screen as well: started from a desktop menu, there is no terminal to read.
      std::fprintf(stderr, "%s\n", kAlreadyRunning);
      resumaro::show_startup_notice(kAlreadyRunning);
      return 1;
    case resumaro::StorageLock::Result::Failed:
      // A read-only or broken storage folder: nothing could be kept, so the app does not start.
      std::fprintf(stderr, "resumaro: %s\n", error.c_str());
      resumaro::show_startup_notice("Resumaro " + error);
      return 1;
  }
  // The window's size is remembered in the settings file of the storage folder.
  resumaro::DiskFileSystem settings_files;
  settings_files.keep_to_folder(storage);  // nothing written into a folder made in its place
  resumaro::WindowSettingsFile window_memory(settings_files, storage);
  options.window_memory = &window_memory;
  auto host = resumaro::create_sdl_host(options, error);
  if (!host) {
    std::fprintf(stderr, "resumaro: %s\n", error.c_str());
    // A broken install (a missing font family, a missing file) is said on screen as well.
    resumaro::show_startup_notice("Resumaro cannot start: " + error);
    return 1;
  }
  resumaro::AppConfig config;
  config.frame_rate = options.frame_rate;
  config.storage_dir = storage;
  // Exports go to the XDG picture folder; a phone build hands in its platform's service instead.
  resumaro::DesktopSharedStorage shared_storage;
  resumaro::App app(config, host->graphics(), host->audio(), host->device(), host->picker(),
                    shared_storage);
  app.start();
  resumaro::catch_quit_signals();
  std::vector<resumaro::InputEvent> input;
  while (!resumaro::quit_signalled() && !app.quit_requested()) {
    input.clear();
    if (!host->poll(input)) break;
    if (host->take_close_request()) app.request_close();
    host->collect_replies(app.engine().replies());
    app.frame(input);
    float px, py;
    host->show_hand(host->pointer(px, py) && app.clickable_at(px, py));
    host->present();
    app.skip_frames(host->wait_for_next_frame(app.frames_until_due()));
  }
  // Saves still being written go to the disk before the storage lock is let go.
  app.finish_writes();
  return 0;
}
