#include "document/slot_files.h"

#include "document/save_schema.h"
#include "platform/ini.h"
#include "platform/png_writer.h"

namespace resumaro {

std::string SlotStore::slot_file(int slot, const char* suffix) const {
  return join_path(folder_, "CV" + std::to_string(slot) + suffix);
}

std::string SlotStore::save_path(int slot) const { return slot_file(slot, "save.sav"); }
std::string SlotStore::photo_path(int slot) const { return slot_file(slot, "Profilpicture.png"); }
std::string SlotStore::icon_path(int slot) const { return slot_file(slot, "icon.png"); }

bool SlotStore::has_save(int slot) const { return is_slot(slot) && fs_.exists(save_path(slot)); }
bool SlotStore::has_icon(int slot) const { return is_slot(slot) && fs_.exists(icon_path(slot)); }

bool SlotStore::Save(const CvRecord& cv, AppState& state) {
  if (!is_slot(state.CVchoise)) return false;
  if (!fs_.write_atomic(save_path(state.CVchoise), write_save_text(cv))) return false;
  state.SaveChang = 0;
  return true;
}

bool SlotStore::Load(CvRecord& cv, const AppState& state, const PhotoLoader& load_photo) {
  if (!is_slot(state.CVchoise)) return false;
  const std::string path = save_path(state.CVchoise);
  if (!fs_.exists(path)) return false;
  std::optional<std::string> text = fs_.read(path, kSaveFileMaxBytes);
  if (!text) return false;

  SaveTextRead read = read_save_text(*text, cv);
  if (read.sprite) {
    cv.sprite = nullptr;
    const std::string photo = photo_path(state.CVchoise);
    if (*read.sprite != kNoPhoto && load_photo && fs_.exists(photo)) cv.sprite = load_photo(photo);
  }
  return true;
}

bool SlotStore::Save_ProfilePicture(const CvRecord& cv, const AppState& state) {
  if (!is_slot(state.CVchoise)) return false;
  const std::string path = save_path(state.CVchoise);
  IniDocument file;
  if (fs_.exists(path)) {
    std::optional<std::string> text = fs_.read(path, kSaveFileMaxBytes);
    if (!text) return false;  // keep a file we cannot read rather than overwrite it
    file = IniDocument(std::move(*text));
  }
  write_photo_section(file, cv);
  return fs_.write_atomic(path, file.str());
}

bool SlotStore::Save_Icon(const AppState& state, const Bitmap& frame) {
  if (!is_slot(state.CVchoise)) return false;
  if (frame.width < kThumbnailWidth || frame.height < kThumbnailHeight ||
      frame.rgba.size() != size_t(frame.width) * size_t(frame.height) * 4)
    return false;
  std::string png;
  if (frame.width == kThumbnailWidth && frame.height == kThumbnailHeight) {
    png = encode_png(frame);
  } else {
    Bitmap top{kThumbnailWidth, kThumbnailHeight, {}};
    top.rgba.reserve(size_t(kThumbnailWidth) * kThumbnailHeight * 4);
    for (int y = 0; y < kThumbnailHeight; ++y)
      top.rgba.insert(top.rgba.end(), frame.at(0, y), frame.at(0, y) + kThumbnailWidth * 4);
    png = encode_png(top);
  }
  return !png.empty() && fs_.write_atomic(icon_path(state.CVchoise), png);
}

std::optional<std::string> SlotStore::read_name(int slot) const {
  if (!is_slot(slot)) return std::nullopt;
  std::optional<std::string> text = fs_.read(save_path(slot), kSaveFileMaxBytes);
  if (!text) return std::nullopt;
  return IniDocument(std::move(*text)).text(kSectionPersonalty, "P_Name");
}

bool SlotStore::copy_slot_files(int from, int to) {
  if (!is_slot(from) || !is_slot(to) || from == to) return false;
  bool ok = true;
  for (auto path : {&SlotStore::save_path, &SlotStore::photo_path, &SlotStore::icon_path}) {
    const std::string source = (this->*path)(from);
    if (fs_.exists(source)) ok = fs_.copy(source, (this->*path)(to)) && ok;
  }
  return ok;
}

bool SlotStore::remove_slot_files(int slot) {
  if (!is_slot(slot)) return false;
  bool ok = true;
  for (auto path : {&SlotStore::save_path, &SlotStore::photo_path, &SlotStore::icon_path}) {
    const std::string file = (this->*path)(slot);
    if (fs_.exists(file)) ok = fs_.remove(file) && ok;
  }
  return ok;
}

}  // namespace resumaro
