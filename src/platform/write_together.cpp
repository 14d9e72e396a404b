#include "platform/write_together.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>

namespace resumaro {

namespace {

// The journal's first line: its header and the stage the write had reached. "staging": the
// staged files and kept copies are being written (at the next start they are removed);
// "renaming": all of them are whole and the renames run (at the next start they are completed).
constexpr std::string_view kJournalHeader = "resumaro-write-together 1";
constexpr std::string_view kStaging = "staging";
constexpr std::string_view kRenaming = "renaming";
constexpr size_t kJournalMaxBytes = 64 * 1024;
constexpr std::string_view kTagStart = ".resumaro-";
constexpr std::string_view kStagedEnd = ".new";
constexpr std::string_view kKeptEnd = ".old";

// A tag no other write of this or another process uses: the process id, a count of this
// process's writes, and a random number against a reused process id.
std::string unique_tag() {
  static std::atomic<unsigned> count{0};
  static const unsigned salt = std::random_device{}();
  char tag[64];
  std::snprintf(tag, sizeof tag, "%ld-%u-%08x", long(::getpid()), ++count, salt);
  return tag;
}

std::string staged_name(const std::string& path, const std::string& tag) {
  return path + std::string(kTagStart) + tag + std::string(kStagedEnd);
}
std::string kept_name(const std::string& path, const std::string& tag) {
  return path + std::string(kTagStart) + tag + std::string(kKeptEnd);
}

struct Entry {
  std::string target, staged, kept;  // kept empty: no copy of the target was made
  // A removal: no staged file; the target is renamed to `kept` with the renames.
  bool removal() const { return staged.empty(); }
};

bool fits_a_line(const std::string& path) {
  return !path.empty() && path.find('\n') == std::string::npos &&
         path.find('\t') == std::string::npos;
}

// Whether `name` is `target` followed by one of our tags and `end`.
bool is_ours(std::string_view name, std::string_view target, std::string_view end) {
  if (name.size() <= target.size() + kTagStart.size() + end.size()) return false;
  if (name.substr(0, target.size()) != target) return false;
  std::string_view tag = name.substr(target.size());
  if (tag.substr(0, kTagStart.size()) != kTagStart || !tag.ends_with(end)) return false;
  tag = tag.substr(kTagStart.size(), tag.size() - kTagStart.size() - end.size());
  for (char c : tag)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
  return !tag.empty();
}

struct Journal {
  bool renaming = false;
  std::vector<Entry> entries;
};

std::string journal_text(const std::vector<Entry>& entries, std::string_view stage) {
  std::string journal(kJournalHeader);
  journal += ' ';
  journal += stage;
  journal += '\n';
  for (const Entry& e : entries) journal += e.target + '\t' + e.staged + '\t' + e.kept + '\n';
  return journal;
}

std::optional<Journal> parse_journal(std::string_view text) {
  size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view first = text.substr(0, end);
  Journal journal;
  if (first.substr(0, kJournalHeader.size()) != kJournalHeader) return std::nullopt;
  first.remove_prefix(kJournalHeader.size());
  if (first.empty() || first.front() != ' ') return std::nullopt;
  first.remove_prefix(1);
  if (first == kRenaming)
    journal.renaming = true;
  else if (first != kStaging)
    return std::nullopt;
  text.remove_prefix(end + 1);
  std::vector<Entry> entries;
  while (!text.empty()) {
    end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    size_t a = line.find('\t'), b = a == std::string_view::npos ? a : line.find('\t', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    Entry e{std::string(line.substr(0, a)), std::string(line.substr(a + 1, b - a - 1)),
            std::string(line.substr(b + 1))};
    bool staged_ok = e.removal() ? !e.kept.empty() : is_ours(e.staged, e.target, kStagedEnd);
    if (e.target.empty() || !staged_ok || (!e.kept.empty() && !is_ours(e.kept, e.target, kKeptEnd)))
      return std::nullopt;
    journal.entries.push_back(std::move(e));
  }
  return journal;
}

// Removes the temporary files that an ended write_atomic of `path` left beside it
// ("<path>.tmpXXXXXX"): no other file of that folder is touched.
void remove_temporaries_of(FileSystem& fs, const std::string& path) {
  size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> found;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
      found.push_back(folder + "/" + std::string(name));
  }
  ::closedir(d);
  for (const std::string& f : found) fs.remove(f);
}

}  // namespace

bool write_together(FileSystem& fs, const std::vector<FileBytes>& files,
                    const std::string& journal_path) {
  const std::string tag = unique_tag();
  std::vector<Entry> entries;
  std::vector<const FileBytes*> written;  // in the order of `entries`
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i].path;
    if (!fits_a_line(path)) return false;
    if (files[i].remove) {
      if (fs.exists(path)) {
        entries.push_back({path, "", kept_name(path, tag)});
        written.push_back(nullptr);
      }
      continue;
    }
    entries.push_back({path, staged_name(path, tag),
                       i + 1 < files.size() && fs.exists(path) ? kept_name(path, tag) : ""});
    written.push_back(&files[i]);
  }
  // Written down first, so that the next start removes what an ended process staged.
  if (!fs.write_atomic(journal_path, journal_text(entries, kStaging))) return false;
  std::vector<std::string> made;  // every file this write made, removed on every path
  auto clean_up = [&] {
    for (const std::string& p : made) fs.remove(p);
    fs.remove(journal_path);
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].removal()) continue;
    if (!fs.write_atomic(entries[i].staged, written[i]->bytes)) {
      clean_up();
      return false;
    }
    made.push_back(entries[i].staged);
  }
  // What each target held, for all but the last: a failed rename leaves its own target as it was.
  for (const Entry& e : entries) {
    if (e.kept.empty() || e.removal()) continue;
    if (!fs.copy(e.target, e.kept)) {
      clean_up();
      return false;
    }
    made.push_back(e.kept);
  }
  // From here on the change is made, now or at the next start.
  if (!fs.write_atomic(journal_path, journal_text(entries, kRenaming))) {
    clean_up();
    return false;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.removal() ? fs.rename(e.target, e.kept) : fs.rename(e.staged, e.target)) {
      if (e.removal()) made.push_back(e.kept);
      continue;
    }
    for (size_t j = 0; j < i; ++j) {
      if (!entries[j].kept.empty())
        fs.rename(entries[j].kept, entries[j].target);
      else
        fs.remove(entries[j].target);
    }
    clean_up();
    return false;
  }
  clean_up();
  return true;
}

void finish_written_together(FileSystem& fs, const std::string& journal_path) {
  FileRead read = fs.read_file(journal_path, kJournalMaxBytes);
  if (read.status == FileRead::Status::Missing || read.status == FileRead::Status::Failed) return;
  std::optional<Journal> journal;
  if (read.status == FileRead::Status::Ok) journal = parse_journal(read.data);
  if (journal) {
    bool ok = true;
    // Renaming: staged files still there go over their targets (those gone were renamed
    // already). Staging: the targets were never touched; what was staged goes.
    for (const Entry& e : journal->entries) {
      // A removal not yet made is made now; once renamed aside, its kept name goes below.
      if (e.removal()) {
        if (journal->renaming && fs.exists(e.target)) ok = fs.remove(e.target) && ok;
        continue;
      }
      if (!fs.exists(e.staged)) continue;
      ok = (journal->renaming ? fs.rename(e.staged, e.target) : fs.remove(e.staged)) && ok;
    }
    if (!ok) return;  // try again at the next start
    for (const Entry& e : journal->entries) {
      if (!e.kept.empty() && fs.exists(e.kept)) fs.remove(e.kept);
      if (!e.removal()) remove_temporaries_of(fs, e.staged);
      if (!e.kept.empty()) remove_temporaries_of(fs, e.kept);
    }
  }
  fs.remove(journal_path);
}

}  // namespace resumaro
