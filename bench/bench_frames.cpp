// The longest frame of the moments that used to block the frame loop, on the headless host
// (software renderer), beside the 50 ms goal:
//  - opening a saved slot whose stored photo is a 4000 x 3000 PNG (as the photo import stores a
//    12-megapixel photo), into the preview (until its page is drawn) and on into editor page 1
//    (until the crop box shows the photo);
//  - the editor's Save (Ctrl+S), the preview toolbar's Save, and the save the share export makes
//    first (from its press until the export ends: the page write is measured with the export);
//  - opening a CV that runs to two pages (four jobs with long achievements, the same photo) into
//    the preview, until both pages are drawn;
//  - a photo import of that picture on editor page 1, from the picker's answer until it is in
//    place ("before": the upload of its display copies in one frame, as it was done);
//  - on the home screen of four slots, each with its photo and a photo-like thumbnail: the
//    screen's start (the four thumbnails), a copy by drag and drop into a free slot, a delete
//    (from the Yes until the slot shows empty), and opening a slot whose save file cannot be read
//    (moved aside as ".damaged", until the template chooser starts). "Before": the same file work
//    and decodes done in one go on the frame thread.
// Each is run several times; the median of the longest frames is printed, and beside it the same
// work done on the frame thread as it was before it moved to the workers (decoding the photo
// there; writing the save file, the map and the thumbnail with fsync there). Nothing here fails.
// Usage: resumaro_bench_frames [runs]; with RESUMARO_BENCH_TRACE=N it prints every frame over
// N ms, with RESUMARO_BENCH_ONLY=text it runs only the cases whose name holds the text.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench_app.h"
#include "platform/png_file.h"
#include "render/fit_report.h"
#include "render/sample_cv.h"
#include "screens/editor/editor_fields.h"
#include "screens/home/home_state.h"
#include "screens/home/slot_board.h"
#include "screens/photo/photo_import.h"
#include "screens/preview/export_button.h"
#include "screens/preview/fit_notice.h"
#include "screens/preview/preview_page.h"
#include "screens/preview/preview_screen.h"
#include "screens/preview/toolbar_table.h"

namespace resumaro {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalMs = 50;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A photo-like 4000 x 3000 picture: smooth shading with fine detail, so it compresses as a photo.
Bitmap photo_12mp() {
  Bitmap b{4000, 3000, {}};
  b.rgba.resize(size_t(b.width) * size_t(b.height) * 4);
  uint32_t noise = 12345;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      uint8_t* p = b.at(x, y);
      int n = int(noise >> 28);
      p[0] = uint8_t((x * 255 / b.width + n) & 0xFF);
      p[1] = uint8_t((y * 255 / b.height + n) & 0xFF);
      p[2] = uint8_t(((x + y) * 128 / b.width + n) & 0xFF);
      p[3] = 255;
    }
  return b;
}

// A storage folder with slot 1 saved: the sample CV in template 3 with the 12-megapixel photo.
std::string make_storage(const std::string& photo_png) {
  char dir[] = "/tmp/resumaro-bench-XXXXXX";
  std::string folder = mkdtemp(dir) ? std::string(dir) + "/" : "/tmp/";
  DiskFileSystem disk;
  SlotStore store(folder, disk);
  AppState st;
  st.CVchoise = 1;
  CvRecord cv = sample_cv();
  ImagePtr stand_in = host().graphics().image_from_bitmap(Bitmap{4, 3, std::vector<uint8_t>(48, 255)}, "x");
  cv.sprite = stand_in;
  store.Save(cv, st);
  std::filesystem::copy_file(photo_png, store.photo_path(1));
  Bitmap icon{kThumbnailWidth, kThumbnailHeight, {}};
  icon.rgba.assign(size_t(kThumbnailWidth) * kThumbnailHeight * 4, 230);
  store.Save_Icon(st, icon);
  TemplateMap map(folder, disk);
  map.initialise();
  st.CV_Tamplate = 3;
  map.write_open_slot(st);
  return folder;
}

// The same folder, slot 1's CV made long enough to run to a second page in template 3: four jobs,
// each achievement and the profile twice as long.
std::string make_long_storage(const std::string& photo_png) {
  std::string folder = make_storage(photo_png);
  DiskFileSystem disk;
  SlotStore store(folder, disk);
  AppState st;
  st.CVchoise = 1;
  CvRecord cv = sample_cv();
  const std::string long_text =
      "Led the redesign of the booking flow used by two million travellers, ran weekly "
      "usability sessions, built the design system with four engineers and mentored three "
      "junior designers through their first year; cut support calls by a third.";
  const std::string twice = long_text + " " + long_text;
  cv.EX_Achievement_1 = cv.EX_Achievement_2 = cv.EX_Achievement_3 = cv.EX_Achievement_4 = twice;
  cv.EX_Position_4 = "Junior Designer";
  cv.EX_Place_4 = "City Library Labs";
  cv.EX_Date_4 = "Jun 2010 - Dec 2012";
  cv.Profile = twice + " " + twice;
  cv.sprite = host().graphics().image_from_bitmap(Bitmap{4, 3, std::vector<uint8_t>(48, 255)}, "x");
  store.Save(cv, st);
  return folder;
}

// A long CV: every editor field at the editor's limit (the widest text of its field in the
// editor's font), then four jobs with long achievements, three schools and a long profile over
// them, so that it runs to two pages with every field full.
CvRecord longest_cv() {
  CvRecord cv = sample_cv();
  Graphics& g = host().graphics();
  for (const EditorField& f : editor_fields()) {
    auto words = [](int n) {
      std::string s;
      for (int i = 0; i < n; ++i) s.insert(s.end(), {'W', 'm', ' '});
      return s;
    };
    int n = 0;
    while (g.text_width(FontId::Colibri30, words(n + 1)) <= f.limit) ++n;
    cv.*f.field = words(std::max(n, 1));
  }
  const std::string achievement =
      "Led the redesign of the booking flow used by two million travellers, ran weekly "
      "usability sessions, built the design system with four engineers and mentored three "
      "junior designers through their first year; cut support calls by a third and raised "
      "completed bookings from 61 to 74 percent across web and mobile.";
  cv.EX_Achievement_1 = cv.EX_Achievement_2 = cv.EX_Achievement_3 = cv.EX_Achievement_4 =
      achievement + " " + achievement;
  cv.ED_Specialization_1 = cv.ED_Specialization_2 = cv.ED_Specialization_3 =
      "Interaction design, research methods and typography, with a thesis on booking flows.";
  cv.Profile = achievement + " " + achievement;
  return cv;
}

// The same folder, slot 1's CV the long CV above.
std::string make_longest_storage(const std::string& photo_png) {
  std::string folder = make_storage(photo_png);
  DiskFileSystem disk;
  SlotStore store(folder, disk);
  AppState st;
  st.CVchoise = 1;
  CvRecord cv = longest_cv();
  cv.sprite = host().graphics().image_from_bitmap(Bitmap{4, 3, std::vector<uint8_t>(48, 255)}, "x");
  store.Save(cv, st);
  return folder;
}

// A photo-like thumbnail: a page-sized picture's worth of shading and detail.
Bitmap photo_like_thumbnail(int seed) {
  Bitmap b{kThumbnailWidth, kThumbnailHeight, {}};
  b.rgba.resize(size_t(b.width) * size_t(b.height) * 4);
  uint32_t noise = 777u + uint32_t(seed);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      uint8_t* p = b.at(x, y);
      int n = int(noise >> 29);
      p[0] = uint8_t((x * 200 / b.width + seed * 40 + n) & 0xFF);
      p[1] = uint8_t((y * 200 / b.height + n) & 0xFF);
      p[2] = uint8_t(((x + y) * 90 / b.width + n) & 0xFF);
      p[3] = 255;
    }
  return b;
}

// A storage folder whose slots 1 ... `slots` each hold the sample CV, the 12-megapixel photo and
// a photo-like thumbnail.
std::string make_full_storage(const std::string& photo_png, int slots) {
  std::string folder = make_storage(photo_png);
  DiskFileSystem disk;
  SlotStore store(folder, disk);
  for (int n = 1; n <= slots; ++n) {
    AppState st;
    st.CVchoise = n;
    if (n > 1) {
      CvRecord cv = sample_cv();
      cv.P_Name.append(" ").append(std::to_string(n));
      ImagePtr stand_in =
          host().graphics().image_from_bitmap(Bitmap{4, 3, std::vector<uint8_t>(48, 255)}, "x");
      cv.sprite = stand_in;
      store.Save(cv, st);
      std::filesystem::copy_file(photo_png, store.photo_path(n));
    }
    store.Save_Icon(st, photo_like_thumbnail(n));
  }
  return folder;
}

struct Run {
  SilentAudio audio;
  IdleDevice device;
  NoPicker picker;
  NoSharedStorage storage;
  AppConfig config;
  std::unique_ptr<App> app;
  double longest = 0;

  double home_entry = 0;  // the longest frame from the title's tap until the home screen stands

  explicit Run(const std::string& folder) {
    config.storage_dir = folder;
    app = std::make_unique<App>(config, host().graphics(), audio, device, picker, storage);
    app->start();
    for (int i = 0; i < 400 && app->screen_id() != ScreenId::resumaro; ++i) app->frame({});
    for (int i = 0; i < 10; ++i) app->frame({});
    longest = 0;
    frame({touch(InputEvent::Kind::Down, 360, 640)});
    frame({touch(InputEvent::Kind::Up, 360, 640)});
    until([&] { return app->screen_id() == ScreenId::Rm_MainMenu; }, 400);
    for (int i = 0; i < 40; ++i) frame();  // the slide ends; the home screen stands
    home_entry = longest;
    longest = 0;
  }
  void frame(const std::vector<InputEvent>& input = {}) {
    const bool reported = notice() && notice()->has_report();
    Clock::time_point t = Clock::now();
    app->frame(input);
    double ms = ms_since(t);
    if (getenv("RESUMARO_BENCH_TRACE") && ms > atof(getenv("RESUMARO_BENCH_TRACE")))
      std::printf("  frame %llu: %.1f ms on %d, photo %s%s\n", (unsigned long long)app->engine().frame_count(), ms,
                  int(app->screen_id()), app->cv().photo_pending ? "pending" : (app->cv().sprite ? "in" : "none"),
                  !reported && notice() && notice()->has_report() ? ", fit notice took its report" : "");
    longest = std::max(longest, ms);
  }
  void tap(float x, float y) {
    frame({touch(InputEvent::Kind::Down, x, y)});
    frame({touch(InputEvent::Kind::Up, x, y)});
  }
  // Frames until `done` (at most `limit`), each a 60th of a second apart at most, as on a device.
  void until(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) frame();
  }
  PreviewPage* page(int number = 1) {
    for (auto& c : app->engine().screen().components())
      if (auto* p = dynamic_cast<PreviewPage*>(c.get()); p && p->page() == number) return p;
    return nullptr;
  }
  const FitNotice* notice() {
    for (auto& c : app->engine().screen().components())
      if (auto* n = dynamic_cast<FitNotice*>(c.get())) return n;
    return nullptr;
  }
  void tap_toolbar(ToolbarControl c) {
    auto& preview = dynamic_cast<PreviewScreen&>(app->engine().screen());
    const PreviewState& s = preview.state();
    RectF r = toolbar_rect(toolbar_row(c), s);
    float kx = 720.f / s.view.w, ky = 1280.f / s.view.h;
    tap((r.x + r.w / 2 - s.view.x) * kx, (r.y + r.h / 2 - s.view.y) * ky);
  }
  void open_slot_1() {
    const SlotGeometry& g = slot_geometry(1);
    tap(g.home_x + kPictureWidth / 2, g.home_y + kPictureHeight / 2);
  }
  const HomeState& home() {
    for (auto& c : app->engine().screen().components())
      if (auto* b = dynamic_cast<SlotBoard*>(c.get())) return b->home();
    static const HomeState none;
    return none;
  }
  // Drags slot `from`'s picture onto slot `to` and lifts the finger there.
  void drag(int from, int to) {
    const SlotGeometry& a = slot_geometry(from);
    const SlotGeometry& b = slot_geometry(to);
    float x0 = a.home_x + kPictureWidth / 2, y0 = a.home_y + kPictureHeight / 2;
    float x1 = b.home_x + kPictureWidth / 2, y1 = b.home_y + kPictureHeight / 2;
    frame({touch(InputEvent::Kind::Down, x0, y0)});
    for (int i = 1; i <= 10; ++i)
      frame({touch(InputEvent::Kind::Move, x0 + (x1 - x0) * float(i) / 10,
                   y0 + (y1 - y0) * float(i) / 10)});
    frame({touch(InputEvent::Kind::Up, x1, y1)});
  }
  void open_preview_and_wait() {
    open_slot_1();
    until([&] { return app->screen_id() == ScreenId::Rm_Tamplate && page() && page()->settled(); });
    for (int i = 0; i < 30; ++i) frame();
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace
}  // namespace resumaro

int main(int argc, char** argv) {
  using namespace resumaro;
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  const char* only = getenv("RESUMARO_BENCH_ONLY");
  std::printf("Making the 4000 x 3000 photo ...\n");
  char photo_dir[] = "/tmp/resumaro-bench-photo-XXXXXX";
  const std::string photo = std::string(mkdtemp(photo_dir)) + "/photo.png";
  {
    PngOptions png;
    png.drop_alpha = true;
    write_png(photo_12mp(), photo, png);
  }
  std::vector<std::string> folders;

  struct Case {
    const char* name;
    std::function<double()> now;     // the longest frame, as the app does it now
    std::function<double()> before;  // the same work on the frame thread, as it was done
  };
  auto fresh = [&] {
    folders.push_back(make_storage(photo));
    return folders.back();
  };
  auto fresh_full = [&](int slots) {
    folders.push_back(make_full_storage(photo, slots));
    return folders.back();
  };
  // Slot 2's save file made unreadable: larger than any save file of ours.
  auto damage_slot_2 = [](const std::string& folder) {
    DiskFileSystem disk;
    SlotStore store(folder, disk);
    disk.write_atomic(store.save_path(2), std::string(kSaveFileMaxBytes + 1, ' '));
    return store.save_path(2);
  };
  Graphics& gfx = host().graphics();
  // How long `work` takes on the frame thread with a store of `folder` writing straight to disk.
  auto on_store = [](const std::string& folder, const std::function<void(SlotStore&)>& work) {
    DiskFileSystem disk;
    SlotStore store(folder, disk);
    Clock::time_point t = Clock::now();
    work(store);
    return ms_since(t);
  };
  auto sync_save = [&](const std::string& folder, bool with_icon) {
    DiskFileSystem disk;
    SlotStore store(folder, disk);
    TemplateMap map(folder, disk);
    map.initialise();
    AppState st;
    st.CVchoise = 1;
    st.CV_Tamplate = 3;
    CvRecord cv = sample_cv();
    Clock::time_point t = Clock::now();
    map.write_open_slot(st);
    store.Save(cv, st);
    if (with_icon) store.Save_Icon(st, gfx.capture_last_frame(RectI{0, 0, kThumbnailWidth, kThumbnailHeight}));
    return ms_since(t);
  };
  const Case cases[] = {
      {"open a slot with a 12 MP photo into the preview",
       [&] {
         Run r(fresh());
         r.open_preview_and_wait();
         return r.longest;
       },
       [&] {
         Clock::time_point t = Clock::now();
         ImagePtr image = gfx.load_image_file(photo);
         return ms_since(t);
       }},
      {"... and on into editor page 1",
       [&] {
         Run r(fresh());
         r.open_slot_1();
         r.tap_toolbar(ToolbarControl::static_edit);  // while the photo is still decoded
         r.until([&] { return r.app->screen_id() == ScreenId::get_info_personality && r.app->cv().sprite; });
         for (int i = 0; i < 40; ++i) r.frame();
         return r.longest;
       },
       [&] {
         Clock::time_point t = Clock::now();
         ImagePtr image = gfx.load_image_file(photo);
         return ms_since(t);
       }},
      {"open a two-page CV into the preview (both pages)",
       [&] {
         folders.push_back(make_long_storage(photo));
         Run r(folders.back());
         r.open_slot_1();
         r.until([&] {
           return r.app->screen_id() == ScreenId::Rm_Tamplate && r.page() && r.page()->settled() &&
                  r.page()->pages() == 2 && r.page(2) && r.page(2)->settled();
         });
         for (int i = 0; i < 30; ++i) r.frame();
         if (!r.page(2)) std::printf("  (the CV did not run to two pages)\n");
         return r.longest;
       },
       [&] {
         Clock::time_point t = Clock::now();
         ImagePtr image = gfx.load_image_file(photo);
         return ms_since(t);
       }},
      {"open a long CV, every field full, into the preview",
       [&] {
         folders.push_back(make_longest_storage(photo));
         Run r(folders.back());
         r.open_slot_1();
         // Until both pages are drawn and the fit notice has its report.
         r.until([&] {
           return r.app->screen_id() == ScreenId::Rm_Tamplate && r.page() && r.page()->settled() &&
                  r.page()->pages() != 0 && (r.page()->pages() == 1 || (r.page(2) && r.page(2)->settled())) &&
                  r.notice() && r.notice()->has_report();
         });
         for (int i = 0; i < 30; ++i) r.frame();
         if (!r.page(2)) std::printf("  (the CV did not run to two pages)\n");
         return r.longest;
       },
       [&] {
         // The fit notice's own layout pass of the page, on the frame thread.
         CvRecord cv = longest_cv();
         Clock::time_point t = Clock::now();
         FitReport report = fit_report(gfx, cv, 3);
         return ms_since(t);
       }},
      {"editor Save (Ctrl+S)",
       [&] {
         Run r(fresh());
         r.open_preview_and_wait();
         r.tap_toolbar(ToolbarControl::static_edit);
         for (int i = 0; i < 40; ++i) r.app->frame({});
         r.longest = 0;
         InputEvent key;
         key.kind = InputEvent::Kind::Key;
         key.key = KeyCode::S;
         key.ctrl = true;
         r.frame({key});
         for (int i = 0; i < 10; ++i) r.frame();
         return r.longest;
       },
       [&] { return sync_save(fresh(), false); }},
      {"preview Save",
       [&] {
         Run r(fresh());
         r.open_preview_and_wait();
         r.longest = 0;
         r.tap_toolbar(ToolbarControl::static_save);
         for (int i = 0; i < 10; ++i) r.frame();
         return r.longest;
       },
       [&] { return sync_save(fresh(), true); }},
      {"share export's save (press to end of export)",
       [&] {
         Run r(fresh());
         r.open_preview_and_wait();
         r.tap_toolbar(ToolbarControl::static_export);
         for (int i = 0; i < 10; ++i) r.frame();
         r.longest = 0;
         r.tap_toolbar(ToolbarControl::Tow_Social);
         auto& preview = dynamic_cast<PreviewScreen&>(r.app->engine().screen());
         r.frame();
         r.until([&] { return preview.state().Pause == 0; }, 2000);
         return r.longest;
       },
       [&] { return sync_save(fresh(), true); }},
  };

  const Case home_cases[] = {
      {"home screen start, four thumbnails",
       [&] {
         Run r(fresh_full(4));
         return r.home_entry;
       },
       [&] {
         return on_store(fresh_full(4), [&](SlotStore& s) {
           for (int n = 1; n <= kSlotCount; ++n)
             ImagePtr image = gfx.load_image_file(s.icon_path(n));
         });
       }},
      {"home copy by drag and drop (12 MP photo)",
       [&] {
         Run r(fresh_full(3));
         r.drag(1, 4);
         r.until([&] { return r.home().slot(4).icon == 1 && r.home().slot(4).spriteCV; });
         for (int i = 0; i < 10; ++i) r.frame();
         return r.longest;
       },
       [&] { return on_store(fresh_full(3), [](SlotStore& s) { s.copy_slot_files(1, 4); }); }},
      {"home delete (Yes until the slot shows empty)",
       [&] {
         Run r(fresh_full(4));
         RectF badge = delete_area(4);
         r.tap(badge.x + badge.w / 2, badge.y + badge.h / 2);
         for (int i = 0; i < 5; ++i) r.frame();
         r.longest = 0;
         InputEvent enter;
         enter.kind = InputEvent::Kind::Key;
         enter.key = KeyCode::Enter;
         r.frame({enter});
         r.until([&] { return r.home().slot(4).icon == 0 && !r.home().slot(4).saved; });
         for (int i = 0; i < 10; ++i) r.frame();
         return r.longest;
       },
       [&] { return on_store(fresh_full(4), [](SlotStore& s) { s.remove_slot_files(4); }); }},
      {"open a damaged save file (moved aside)",
       [&] {
         std::string folder = fresh_full(4);
         damage_slot_2(folder);
         Run r(folder);
         const SlotGeometry& g = slot_geometry(2);
         r.tap(g.home_x + kPictureWidth / 2, g.home_y + kPictureHeight / 2);
         // Until the chooser starts: its own slide is not the rename's.
         r.until([&] { return r.app->screen_id() == ScreenId::Choise_Tamplate; });
         return r.longest;
       },
       [&] {
         DiskFileSystem disk;
         std::string save = damage_slot_2(fresh_full(1));
         Clock::time_point t = Clock::now();
         disk.rename(save, save + ".damaged");
         return ms_since(t);
       }},
  };

  const Case import_case{
      "photo import of a 12 MP picture (editor page 1)",
      [&] {
        Run r(fresh());
        r.open_preview_and_wait();
        r.tap_toolbar(ToolbarControl::static_edit);
        r.until([&] { return r.app->screen_id() == ScreenId::get_info_personality; });
        for (int i = 0; i < 40; ++i) r.frame();
        r.longest = 0;
        ReplyRecord pick;
        pick.values[kReplyType] = kGalleryReplyType;
        pick.values[kReplyOs] = kPickerOsDesktop;
        pick.values[kReplyPath] = photo;
        r.app->engine().replies().post(std::move(pick));
        r.frame();
        r.until([&] { return !r.app->photo_import().busy(); }, 5000);
        for (int i = 0; i < 10; ++i) r.frame();
        return r.longest;
      },
      [&] {
        ImportResult done = run_import(photo, folders.back() + "import.png", gfx.max_image_side());
        Clock::time_point t = Clock::now();
        ImagePtr image = gfx.image_from_levels(done.levels, "photo");
        double ms = ms_since(t);
        discard_import_file(done);
        return ms;
      }};

  std::printf("%-50s %12s %12s %8s\n", "", "now (ms)", "before (ms)", "goal");
  std::vector<const Case*> all;
  for (const Case& c : cases) all.push_back(&c);
  all.push_back(&import_case);
  for (const Case& c : home_cases) all.push_back(&c);
  for (const Case* cp : all) {
    const Case& c = *cp;
    if (only && std::string(c.name).find(only) == std::string::npos) continue;
    std::vector<double> now, before;
    for (int i = 0; i < runs; ++i) {
      now.push_back(c.now());
      before.push_back(c.before());
    }
    std::printf("%-50s %12.1f %12.1f %5.0f ms\n", c.name, median(now), median(before), kGoalMs);
    std::fflush(stdout);
  }
  std::error_code ignored;
  for (const std::string& f : folders) std::filesystem::remove_all(f, ignored);
  std::filesystem::remove_all(std::filesystem::path(photo).parent_path(), ignored);
  return 0;
}
