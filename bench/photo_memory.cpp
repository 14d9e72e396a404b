// Peak resident memory that a slot photo adds to one resumaro-render run. Makes the photos here
// (a 12-megapixel and a 40-megapixel phone JPEG, a 7000 x 7000 PNG), stores each as a slot photo
// with the crop the import gives it, renders the slot's page in a child process and reads the
// child's peak from the kernel (wait4's ru_maxrss). The same slot without a photo is the
// baseline. Goals: a 12-megapixel photo adds at most 40 MB, a 40-megapixel one at most 100 MB.
// Then the app's side: what opening a slot with each photo adds to a process holding the
// graphics service (the photo decoded to its display size), beside the whole decode it replaced.
// Figures only: nothing here fails a build.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/sdl/sdl_graphics.h"

namespace {

using namespace resumaro;

// A photo-like pixel: smooth shading with fine detail.
void pixel(int x, int y, uint8_t* p) {
  double shade = 0.5 + 0.5 * std::sin(x * 0.0011) * std::cos(y * 0.0017);
  int detail = ((x * 7 + y * 13) ^ (x * y)) & 15;
  p[0] = uint8_t(std::min(255.0, 200 * shade + detail));
  p[1] = uint8_t(std::min(255.0, 150 * (1 - shade) + 60 + detail));
  p[2] = uint8_t(std::min(255.0, 90 + 100 * shade));
}

bool write_jpeg(const std::string& path, int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixel(x, y, &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]);
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
  tjDestroy(tj);
  if (rc != 0) return false;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(out), std::streamsize(size));
  tjFree(out);
  return true;
}

bool write_png_photo(const std::string& path, int w, int h) {
  std::vector<uint8_t> row(size_t(w) * 4, 255);
  PngOptions options;
  options.drop_alpha = true;
  return write_png_rows(w, h, [&](int y) {
    for (int x = 0; x < w; ++x) pixel(x / 8, y / 8, &row[size_t(x) * 4]);  // broad, so it packs
    return row.data();
  }, path, options);
}

// The save file of a slot whose photo is `w` x `h`, fitted as the import fits it (or no photo).
void write_save(const std::string& dir, int w, int h, bool photo) {
  double side = std::min(w, h), s = 340.0 / side;
  std::ofstream out(dir + "/CV1save.sav");
  out << "[personalty]\nP_Name=\"Peak Memory\"\n[ProfilePicture]\n"
      << "sprite=" << (photo ? 0 : -1) << "\nleft=" << (w - side) / 2 << "\ntop=" << (h - side) / 2
      << "\noutW=" << side << "\noutH=" << side << "\nxscale=" << s << "\nyscale=" << s
      << "\nyFlip=1\nxFlip=1\nRotate=0\nconstantimgwidth=" << w << "\nconstantimghigh=" << h
      << "\nboxW=340\nboxH=340\n";
}

// Peak resident memory of one render of slot 1 in `dir`, in MB; negative when the run failed.
double render_peak_mb(const std::string& dir, int tamplate) {
  const std::string out = dir + "/page.png", t = std::to_string(tamplate);
  pid_t pid = fork();
  if (pid == 0) {
    execl(RESUMARO_RENDER_TOOL, "resumaro-render", "--data-dir", dir.c_str(), "--slot", "1",
          "--template", t.c_str(), "--out", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_maxrss) / 1024.0;
}

// Peak resident memory in MB of a child that creates the headless graphics service and then
// runs `load` (or nothing), or negative when it failed.
template <typename Load>
double graphics_peak_mb(const Load& load) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GraphicsOptions options;
    options.asset_dir = default_asset_dir();
    options.only_page_assets = true;
    std::string error;
    std::unique_ptr<Graphics> g = create_headless_graphics(options, error);
    if (!g) _exit(3);
    _exit(load(*g) ? 0 : 4);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main() {
  char made[] = "/tmp/resumaro-photo-memory-XXXXXX";
  if (!mkdtemp(made)) return 1;
  const std::string dir = made;
  struct Photo {
    const char* what;
    int w, h;
    bool jpeg;
    double goal_mb;
  };
  const Photo photos[] = {
      {"12 MP JPEG 4000 x 3000", 4000, 3000, true, 40},
      {"40 MP JPEG 8000 x 5000", 8000, 5000, true, 100},
      {"39.7 MP PNG 6300 x 6300", 6300, 6300, false, 100},
      {"49 MP PNG 7000 x 7000 (over the guard: refused)", 7000, 7000, false, 100},
  };
  const int templates[] = {1, 10};
  std::printf("peak resident memory of resumaro-render (MB); 'adds' is over the same page without "
              "a photo\n");
  for (int t : templates) {
    write_save(dir, 1, 1, false);
    std::filesystem::remove(dir + "/CV1Profilpicture.png");
    double base = render_peak_mb(dir, t);
    std::printf("template %2d  no photo                                        peak %6.1f\n", t,
                base);
    for (const Photo& p : photos) {
      const std::string file = dir + "/CV1Profilpicture.png";
      bool ok = p.jpeg ? write_jpeg(file, p.w, p.h) : write_png_photo(file, p.w, p.h);
      write_save(dir, p.w, p.h, true);
      double peak = ok ? render_peak_mb(dir, t) : -1;
      if (peak < 0) {
        std::printf("template %2d  %-46s failed\n", t, p.what);
        continue;
      }
      std::printf("template %2d  %-46s peak %6.1f  adds %6.1f  (goal <= %.0f, %zu KB file)\n", t,
                  p.what, peak, peak - base, p.goal_mb,
                  size_t(std::filesystem::file_size(file) / 1024));
    }
  }
  std::printf("\nopening a slot in the app: peak resident memory (MB) the photo adds to the "
              "graphics service\n");
  const double base = graphics_peak_mb([](Graphics&) { return true; });
  for (const Photo& p : photos) {
    if (std::string(p.what).find("refused") != std::string::npos) continue;
    const std::string file = dir + "/photo";
    bool ok = p.jpeg ? write_jpeg(file, p.w, p.h) : write_png_photo(file, p.w, p.h);
    if (!ok) continue;
    double now = graphics_peak_mb([&](Graphics& g) { return bool(g.load_image_file(file)); });
    double whole = graphics_peak_mb([&](Graphics& g) {
      DecodedImage d = decode_image_file(file);
      return d.ok() && g.image_from_levels(make_levels(d.bitmap, g.max_image_side()), file);
    });
    std::printf("%-46s  display copy adds %6.1f   (decoded whole, then reduced: %6.1f)\n", p.what,
                now - base, whole - base);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
