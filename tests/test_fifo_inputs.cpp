// A FIFO (or any file that is not a regular one) given where a file is read — a picked photo, an
// import file, a dropped file, a slot file copied — is refused at once: a FIFO with no writer
// would hold a blocking open for ever, and with it the thread joined behind it at shutdown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "file_helpers.h"
#include "imaging/image_decode.h"
#include "platform/file_drop.h"
#include "platform/file_system.h"
#include "screens/photo/photo_import.h"
#include "tool_runner.h"
#include "within_time.h"

namespace resumaro::testing {
namespace {

TEST(FifoInputs, EveryReaderRefusesAFifoWithNoWriterAtOnce) {
  TempFolder dir;
  const std::string fifo = dir.path() + "/photo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir.path() + "/data").c_str(), 0700), 0);
  const std::string out = dir.path() + "/out", folder = dir.path();
  const struct {
    const char* what;
    std::function<bool()> refused;
  } cases[] = {
      {"the file system's read",
       [=] {
         DiskFileSystem disk;
         return disk.read_file(fifo, 1 << 20).status == FileRead::Status::Missing;
       }},
      {"the file system's copy",
       [=] {
         DiskFileSystem disk;
         return !disk.copy(fifo, out);
       }},
      {"a picture read whole",
       [=] { return decode_image_file(fifo).error == DecodeError::Unreadable; }},
      {"a picture read for display",
       [=] {
         return decode_region_file(fifo, whole_picture_within(64, 64)).error ==
                DecodeError::Unreadable;
       }},
      {"a picked photo's import", [=] { return !run_import(fifo, out, 64).ok(); }},
      {"a drop on the window",
       [=] {
         FileDrops drops([](const std::string&) {});
         drops.dropped(fifo);
         return true;  // whatever it takes it for, it must not wait
       }},
#ifdef RESUMARO_CV_TOOL
      {"resumaro-cv import",
       [=] {
         ToolRun r = run_tool(RESUMARO_CV_TOOL,
                              "import --data-dir " + shell_quote(folder + "/data") + " --slot 1 " +
                                  shell_quote(fifo),
                              folder, "timeout 30 ");
         return r.status > 0 && r.status != 124 && r.err.find(fifo) != std::string::npos;
       }},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto refused = std::make_shared<bool>(false);
    auto work = c.refused;
    bool ended = ends_within(std::chrono::seconds(10), [refused, work] { *refused = work(); });
    if (!ended) {
      // Lets a reader stuck in its open go (it reads an empty file), so it ends with the test.
      int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) ::close(w);
    }
    EXPECT_TRUE(ended) << "still waiting on the FIFO";
    if (ended) {
      EXPECT_TRUE(*refused);
    }
  }
}

}  // namespace
}  // namespace resumaro::testing
