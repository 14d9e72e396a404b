// The desktop photo picker: the file chooser started with an argument array and waited for off
// the frame loop, its answers and cancels, and files dropped on the window through the host.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "app_driver.h"
#include "file_helpers.h"
#include "platform/desktop/file_chooser_picker.h"

namespace resumaro::testing {
namespace {

// A stand-in chooser: records its arguments one per line, then answers as told.
std::string stand_in(const TempFolder& dir, const std::string& name, const std::string& body) {
  std::string path = dir.path() + "/" + name;
  write_bytes(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n" + body);
  chmod(path.c_str(), 0755);
  return path;
}

// Replies collected until the chooser has closed (it runs as a real process).
std::vector<ReplyRecord> answers(FileChooserPicker& picker) {
  ReplyQueue q;
  for (int i = 0; i < 500 && picker.chooser_open(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  picker.collect_replies(q);
  return q.take();
}

TEST(FileChooser, AnswersWithThePathTheChooserPrintsAndPassesItsArgumentsUnsplit) {
  TempFolder dir;
  std::string program =
      stand_in(dir, "chooser", "sleep 0.2\necho '/home/ada/My Photos/me; rm -rf x.jpg'\n");
  FileChooserPicker picker(program);
  EXPECT_TRUE(picker.gallery_permitted());
  ASSERT_TRUE(picker.open({}));
  EXPECT_FALSE(picker.open({}));  // one chooser at a time
  std::vector<ReplyRecord> r = answers(picker);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].get("type"), "Gallery");
  EXPECT_EQ(r[0].get("os"), "Desktop");
  EXPECT_EQ(r[0].get("path"), "/home/ada/My Photos/me; rm -rf x.jpg");
  std::string expected_args;
  for (const std::string& a : FileChooserPicker::chooser_arguments()) expected_args += a + "\n";
  EXPECT_EQ(read_bytes(program + ".args"), expected_args);
  EXPECT_NE(expected_args.find("--file-selection"), std::string::npos);
  EXPECT_NE(expected_args.find("*.jpeg"), std::string::npos);
  EXPECT_TRUE(picker.open({}));  // closed again: a new pick may start
  answers(picker);
}

TEST(FileChooser, CancelOrAMissingChooserSendsNoPick) {
  TempFolder dir;
  FileChooserPicker cancel(stand_in(dir, "cancel", "exit 1\n"));
  ASSERT_TRUE(cancel.open({}));
  EXPECT_TRUE(answers(cancel).empty());
  FileChooserPicker empty(stand_in(dir, "empty", "exit 0\n"));
  ASSERT_TRUE(empty.open({}));
  EXPECT_TRUE(answers(empty).empty());
  FileChooserPicker missing(dir.path() + "/no-such-program");
  EXPECT_FALSE(missing.open({}));
  EXPECT_FALSE(missing.chooser_open());
}

TEST(FileChooser, AChooserStillOpenWhenTheAppEndsIsClosed) {
  TempFolder dir;
  auto start = std::chrono::steady_clock::now();
  {
    FileChooserPicker picker(stand_in(dir, "slow", "exec sleep 30\n"));
    ASSERT_TRUE(picker.open({}));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(HostDrop, AFileDroppedOnTheWindowArrivesAsAPickOfThatFile) {
  Host& host = shared_host();
  std::vector<InputEvent> input;
  host.poll(input);  // nothing left over
  ReplyQueue leftover;
  host.picker().collect_replies(leftover);

  for (Uint32 type : {Uint32(SDL_DROPFILE), Uint32(SDL_DROPTEXT)}) {
    SDL_Event e{};
    e.type = type;
    e.drop.file = SDL_strdup(type == SDL_DROPFILE ? "/tmp/dropped photo.jpg" : "some text");
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  host.poll(input);
  ReplyQueue q;
  host.picker().collect_replies(q);
  std::vector<ReplyRecord> r = q.take();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].get("type"), "Gallery");
  EXPECT_EQ(r[0].get("os"), "Desktop");
  EXPECT_EQ(r[0].get("path"), "/tmp/dropped photo.jpg");
}

}  // namespace
}  // namespace resumaro::testing
