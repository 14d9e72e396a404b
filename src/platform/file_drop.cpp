/*
 * Sorts a dropped file by its name, or by its first bytes when the name does not tell, then posts
 * a document to the inbox or passes a picture to the sink on the calling thread.
 */
#include "platform/file_drop.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/photo_picker.h"

namespace resumaro {

namespace {

bool ends_with_ignoring_case(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // Only `text` is lowered, so `tail` must be given in lower case.
    if (c != tail[i]) return false;
  }
  return true;
}

constexpr size_t kHeadBytes = 64;

std::optional<DroppedKind> kind_by_name(std::string_view path) {
  if (ends_with_ignoring_case(path, ".json")) return DroppedKind::Document;
  for (std::string_view picture : {".png", ".jpg", ".jpeg"})
    if (ends_with_ignoring_case(path, picture)) return DroppedKind::Picture;
  return std::nullopt;
}

}  // namespace

DroppedKind dropped_kind(std::string_view path, std::string_view head) {
  if (std::optional<DroppedKind> by_name = kind_by_name(path)) return *by_name;
  // The mark goes before the blanks, as it is not one of them: a head of mark, line end and '{' is
  // a document, and an empty or blank head falls through to Picture.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  size_t first = head.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && head[first] == '{') return DroppedKind::Document;
  return DroppedKind::Picture;
}

std::string file_head(const std::string& path) {
  // A FIFO or device dropped on the window must not hold the frame loop.
  struct stat st {};
  int fd = open_regular_file(path, st);
  if (fd < 0) return {};
  std::string head(kHeadBytes, '\0');
  ssize_t got = ::read(fd, head.data(), head.size());
  ::close(fd);
  // A failed read gives an empty head, not 64 zero bytes.
  head.resize(got > 0 ? size_t(got) : 0);
  return head;
}

ReplyRecord document_drop_reply(const std::string& path) {
  ReplyRecord r;
  r.values[kReplyType] = kDocumentDropReplyType;
  r.values[kReplyPath] = path;
  return r;
}

void FileDrops::dropped(const std::string& path) {
  // The file is opened only when its name does not tell.
  std::optional<DroppedKind> by_name = kind_by_name(path);
  // Calling dropped_kind() directly would be correct too, but file_head() would then open files
  // whose names already settle it.
  DroppedKind kind = by_name ? *by_name : dropped_kind(path, file_head(path));
  if (kind == DroppedKind::Document)
    documents_.post(document_drop_reply(path));
  else if (pictures_)
    pictures_(path);
}

}  // namespace resumaro
