// Files that are written as one: either every target holds its new bytes, or every target is as
// it was (a replaced file stays whole, a new one is not left behind).
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace resumaro {

struct FileBytes {
  std::string path;
  std::string bytes;
};

// Writes each file's bytes beside its target first ("<path>.tmp", through the file system's
// atomic write), then renames them over their targets in order. When a rename fails, the targets
// renamed before it get their old content back (kept aside as "<path>.old" until the end) or are
// removed if they were new. Leftovers are removed on every path. False when anything failed.
bool write_together(FileSystem& fs, const std::vector<FileBytes>& files);

}  // namespace resumaro
