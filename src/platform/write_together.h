// Files that are written as one: either every target holds its new bytes, or every target is as
// it was (a replaced file stays whole, a new one is not left behind), a process that ends midway
// included.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace resumaro {

struct FileBytes {
  std::string path;
  std::string bytes;
  // Instead of writing: the file at `path` goes, in the same change (nothing when it is not
  // there). Put removals first.
  bool remove = false;
};

// Writes down in the journal at `journal_path` which files it will make, then writes each file's
// bytes beside its target, under a name made for this write alone ("<path>.resumaro-<tag>.new";
// the tag is unique to this process and call), keeps a copy of each replaced target but the last
// ("<path>.resumaro-<tag>.old"), marks the journal as renaming, renames the staged files over
// their targets in order and removes the journal. When a rename fails, the targets renamed
// before it get their old content back or are removed if they were new. Only files this write
// made are ever removed: a person's own "NAME.png.tmp" or "NAME.png.old" stays. A file to be
// removed is renamed aside to its kept name with the renames (and back when one fails), and the
// kept name goes at the end. A process that
// ends while staging leaves the targets as they were and its staged files to be removed, one
// that ends while renaming a change to be completed, both by finish_written_together() at the
// next start. False when anything failed.
bool write_together(FileSystem& fs, const std::vector<FileBytes>& files,
                    const std::string& journal_path);

// At start-up: finishes what an ended process left written down in the journal at
// `journal_path`: a change that was renaming is completed (each staged file still there renamed
// over its target), one that was staging is dropped (its staged files removed); the kept copies
// go, then the journal. A journal that is not one of ours, or names files that
// are not, is removed without acting on it; one that cannot be read now is left for next time.
void finish_written_together(FileSystem& fs, const std::string& journal_path);

}  // namespace resumaro
