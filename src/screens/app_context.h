// What every screen's components reach: the app-wide state and the platform services. One object,
// owned by the App and handed to each component by reference.
#pragma once

#include <string>

#include "document/cv_record.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "engine/engine.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/graphics_service.h"
#include "platform/photo_picker.h"
#include "platform/services.h"
#include "platform/shared_storage.h"
#include "screens/fit_notices.h"
#include "screens/home/json_import_job.h"
#include "screens/photo/photo_import.h"
#include "screens/photo/slot_photo_open.h"
#include "screens/screen_ids.h"

namespace resumaro {

enum class Slide { fromleft, fromright };

// Changes of screen, implemented by the app shell.
class Navigator {
 public:
  virtual ~Navigator() = default;
  // Snapshot of the last drawn frame, the direction flag, then the switch (end of this frame).
  virtual void slide_to(ScreenId to, Slide direction) = 0;
  // Switch without a slide: no snapshot, no flag.
  virtual void go_to(ScreenId to) = 0;
  // A rectangle of the running screen as its own components draw it now: without the slide
  // overlay and the dialogs drawn over it (a slot thumbnail must not show a passing slide).
  virtual Bitmap screen_picture(const RectI& rect) = 0;
  // After a Save the user asked for: once the slot's save file queued last has been written, a
  // short "Saved" notice covers `over`, the Save control used or its label (canvas units),
  // without taking its input (nothing more on failure, which says so itself).
  virtual void confirm_when_saved(int slot, const RectF& over) = 0;
};

// Values the app is configured with (one place).
struct AppConfig {
  int frame_rate = 60;
  std::string storage_dir;  // private storage, ends with '/'
  std::string maker_site_url = "https://resumaro.example/";
  std::string app_download_url = "https://resumaro.example/download";
};

struct AppContext {
  CvRecord& cv;
  AppState& state;
  const AppConfig& config;
  Graphics& gfx;
  Audio& audio;
  DeviceServices& device;
  Engine& engine;
  Navigator& nav;
  Dialogs& dialogs;           // question dialog and modal message
  FileSystem& files;          // files of the private storage; written in order off the frame loop
  SlotStore& slots;           // the four slots' files
  TemplateMap& template_map;  // the slot template map
  PhotoPicker& picker;        // gallery permission and photo picker
  PhotoImporter& photo_import;  // a photo import running off the frame loop
  SlotPhotoOpen& photo_open;    // the photo of the slot last opened, decoded off the frame loop
  SharedStorage& shared_storage;  // the export's public folder, permission and share sheet
  JsonImportJob& json_import;     // a dropped CV document read off the frame loop
  FitNotices& fit;                // fit reports, and what the preview hands the editor
};

}  // namespace resumaro
