// Photo picker seam: the gallery permission and the platform's photo picker.
//
// Guarantees of an implementation:
//  - gallery_permitted() answers at once; request_gallery_permission() returns at once (the
//    platform asks the person; they press the gallery button again once it is granted);
//  - open() returns at once and never blocks the frame loop; false when no picker could open
//    (none on this platform, or one is open already);
//  - a pick is answered later, exactly once, as one reply record "type" "Gallery", "os" the
//    platform's name (kPickerOsAndroid, kPickerOsIos, kPickerOsDesktop) and, on Android and
//    desktop, "path" the picked file. On iOS the picked image is written to the path handed to
//    open() and the reply names no path. Cancelling sends no "Gallery" reply that names a file;
//  - a picture file dropped on the desktop window is answered the same way, as a pick;
//  - replies may come from any thread; they reach the frame loop through collect_replies(),
//    which the app calls once per frame, before the engine's frame.
#pragma once

#include <string>

#include "platform/reply.h"

namespace resumaro {

inline constexpr char kGalleryReplyType[] = "Gallery";
inline constexpr char kReplyOs[] = "os";
inline constexpr char kReplyPath[] = "path";
// Set ("1") on the pick of a picture dropped on the window rather than chosen in the picker.
inline constexpr char kReplyDropped[] = "dropped";
inline constexpr char kPickerOsAndroid[] = "Android";
inline constexpr char kPickerOsIos[] = "iOS";
inline constexpr char kPickerOsDesktop[] = "Desktop";

enum class PickerPlatform { None, Android, Ios, Desktop };

class PhotoPicker {
 public:
  virtual ~PhotoPicker() = default;
  virtual PickerPlatform platform() const = 0;
  // False when reading the gallery is not allowed (yet).
  virtual bool gallery_permitted() = 0;
  virtual void request_gallery_permission() = 0;
  // The app's own document folder (iOS writes the picked image into it); may be empty elsewhere.
  virtual std::string document_folder() = 0;
  // Opens the picker. `target_path`: where iOS writes the image; ignored elsewhere.
  virtual bool open(const std::string& target_path) = 0;
  // Moves the replies that arrived since the last call into `into`.
  virtual void collect_replies(ReplyQueue& into) = 0;
};

}  // namespace resumaro
