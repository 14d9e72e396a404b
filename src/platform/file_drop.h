// Files dropped on the desktop window, sorted by kind and handed to whoever waits for that kind:
// a picture goes on to the photo picker, which answers it as a pick (editor page 1 imports it);
// a CV document (JSON) is answered as one reply record "type" kDocumentDropReplyType with its
// "path" (the home screen imports it). Neither kind ever reaches the other's receiver.
//
// Guarantees: dropped() returns at once (it reads at most a few bytes of the file) and may be
// called from any thread; collect_replies() is called on the frame loop, once per frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/reply.h"
#include "platform/reply_inbox.h"

namespace resumaro {

inline constexpr char kDocumentDropReplyType[] = "DocumentDrop";

enum class DroppedKind { Picture, Document };

// A name ending in ".json" (any case) is a document; so is a file without a picture's extension
// whose first byte, after a byte order mark and blanks, is '{'. Everything else is a picture (the
// photo import says so when it is not one). `head` is the file's first bytes.
DroppedKind dropped_kind(std::string_view path, std::string_view head);

// The first bytes of a file, enough for dropped_kind; empty when it cannot be read.
std::string file_head(const std::string& path);

// The reply a dropped document is answered with.
ReplyRecord document_drop_reply(const std::string& path);

class FileDrops {
 public:
  using PictureSink = std::function<void(const std::string& path)>;
  explicit FileDrops(PictureSink pictures) : pictures_(std::move(pictures)) {}

  void dropped(const std::string& path);
  // Moves the document drops that arrived since the last call into `into`.
  void collect_replies(ReplyQueue& into) { documents_.drain_into(into); }

 private:
  PictureSink pictures_;
  ReplyInbox documents_;
};

}  // namespace resumaro
