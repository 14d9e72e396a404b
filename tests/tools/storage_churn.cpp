// Storage churn: saves, copies and deletes slots in a loop until it is killed, logging each
// operation before and after it (see storage_churn.h). Used by the kill test.
//
//   resumaro-storage-churn <storage folder> <log file> <first operation> <seed>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/slot_files.h"
#include "storage_churn.h"

using namespace resumaro;
using namespace resumaro::testing;

namespace {

void log_line(int fd, const std::string& line) {
  if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <storage folder> <log file> <first operation> <seed>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  int log = ::open(argv[2], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (log < 0) return 2;
  const int first = std::atoi(argv[3]);
  const uint64_t seed = std::strtoull(argv[4], nullptr, 10);
  DiskFileSystem disk;
  SlotStore store(folder, disk);
  log_line(log, "ready\n");
  for (int k = first; k < first + 100000; ++k) {
    ChurnStep s = churn_step(seed, k);
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on one long + chain here.
    std::string begin = "begin ";
    begin += std::to_string(k);
    begin += ' ';
    begin += churn_op_name(s.op);
    begin += ' ';
    begin += std::to_string(s.slot);
    if (s.op == ChurnOp::Copy) {
      begin += ' ';
      begin += std::to_string(s.other);
    }
    log_line(log, begin + "\n");
    AppState state;
    state.CVchoise = s.slot;
    switch (s.op) {
      case ChurnOp::Save:
        store.Save(churn_record(k), state);
        break;
      case ChurnOp::Photo:
        disk.write_atomic(store.photo_path(s.slot), churn_photo(k));
        break;
      case ChurnOp::Icon:
        disk.write_atomic(store.icon_path(s.slot), churn_icon(k));
        break;
      case ChurnOp::Copy:
        store.copy_slot_files(s.slot, s.other);
        break;
      case ChurnOp::Delete:
        store.remove_slot_files(s.slot);
        break;
    }
    std::string done = "done ";
    done += std::to_string(k);
    done += '\n';
    log_line(log, done);
  }
  return 0;
}
