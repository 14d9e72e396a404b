// The app binary's own failure paths: no display, a missing asset.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app_driver.h"
#include "platform/desktop/program_layout.h"
#include "private_x_server.h"

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

// A status of -1 means no exit code was obtained: the pipe could not be opened, or the shell was
// ended by a signal.
struct RunResult {
  int status = -1;
  std::string output;
};

// Runs a shell command line built only from our own test paths; returns exit status and output.
RunResult run(const std::string& command) {
  RunResult r;
  // Error output joins standard output in the one pipe, so the line counts in the tests below
  // cover both streams. In a command of the form "a && b" the redirection applies to b alone.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  // The pipe is read to its end first, so a child with much to say is not cut off by a closed
  // pipe; pclose then waits for it and hands back a wait status, not an exit code.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(AppBinary, WithoutADisplaySaysHowToRunIt) {
  TempDir home;
  // With all three variables unset, neither a desktop session nor a driver chosen by the caller
  // can supply a display. A hung app is stopped after 20 seconds, and timeout then exits with 124.
  RunResult r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                    "XDG_DATA_HOME=" + home.path() + " timeout 20 " RESUMARO_APP_BINARY);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.output.find("xvfb-run"), std::string::npos) << r.output;
}

TEST(AppBinary, MissingAssetEndsWithOneMessageNamingTheFile) {
  TempDir dir;
  fs::path app_dir = fs::path(dir.path()) / "app";
  fs::create_directories(app_dir);
  fs::copy_file(RESUMARO_APP_BINARY, app_dir / "resumaro");
  fs::path assets = fs::path(RESUMARO_APP_BINARY).parent_path() / "assets";
  fs::copy(assets, app_dir / "assets", fs::copy_options::recursive);
  fs::remove(app_dir / "assets" / "images" / "pen.px");
  // Laid out as the build folder: its marker says where the assets are.
  std::ofstream(app_dir / kBuildTreeMarker) << ".\n";
  RunResult r = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + dir.path() +
                    " timeout 20 " + (app_dir / "resumaro").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("pen.px"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(AppBinary, BadOptionsExitTwoWithOneLine) {
  TempDir home;
  // In turn: a missing value, zero, 241, a word instead of a number, and an unknown option.
  for (const char* args : {"--fps", "--fps 0", "--fps 241", "--fps sixty", "--colour"}) {
    RunResult r = run(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=") +
                      home.path() + " timeout 20 " RESUMARO_APP_BINARY " " + args);
    EXPECT_EQ(r.status, 2) << args << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
  }
  RunResult help = run(RESUMARO_APP_BINARY " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--fps"), std::string::npos) << help.output;
}

TEST(AppBinary, WithoutAStorageFolderEndsWithOneLineAndWritesNothing) {
  TempDir cwd;
  // The app starts inside the empty folder, so a file written to a relative path would show up in
  // the last check. The cd affects only the child shell.
  RunResult r = run("cd " + cwd.path() + " && env -u HOME -u XDG_DATA_HOME SDL_VIDEODRIVER=dummy "
                    "SDL_AUDIODRIVER=dummy timeout 20 " RESUMARO_APP_BINARY);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_NE(r.output.find("HOME"), std::string::npos) << r.output;  // says why
  EXPECT_TRUE(fs::is_empty(cwd.path()));
}

// A storage folder it cannot use (read-only, or here a lock it cannot make, which holds for root
// too) ends the app as a second copy does: with the line on stderr and a message box, since one
// started from a desktop menu has no terminal.
TEST(AppBinary, AStorageFolderItCannotUseIsSaidInAMessageBox) {
  PrivateXServer x;
  if (x.name().empty()) GTEST_SKIP() << "no Xvfb to show the box on";
  TempDir home;
  fs::create_directories(fs::path(home.path()) / "Resumaro" / "instance.lock");
  const std::string out = home.path() + "app.out";
  RunResult started =
      run("DISPLAY=" + x.name() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" +
          home.path() + " timeout 30 " RESUMARO_APP_BINARY " >" + out + " 2>&1 & echo $!");
  const std::string pid = started.output.substr(0, started.output.find('\n'));
  ASSERT_FALSE(pid.empty());
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = run("xwininfo -display " + x.name() + " -root -children").output.find("\"Resumaro\"") !=
            std::string::npos;
  }
  // The box waits for a click (and the app with it): ended here. Should the test stop before,
  // the app ends with the X server of the test.
  run("kill -9 " + pid);
  EXPECT_TRUE(shown) << "no message box";
  for (int i = 0; i < 50 && run("kill -0 " + pid + " 2>/dev/null").status == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::ifstream said(out);
  std::string line;
  std::getline(said, line);
  EXPECT_NE(line.find("cannot use the storage folder"), std::string::npos) << line;
}

}  // namespace
}  // namespace resumaro::testing

namespace resumaro::testing {
namespace {

// At logout the session sends SIGTERM (a terminal, SIGINT): the app ends at once, asking nothing,
// and leaves the folder to the next start (its lock let go).
TEST(AppBinary, TermAndIntEndTheRunAtOnceWithoutAsking) {
  for (const char* signal : {"TERM", "INT"}) {
    SCOPED_TRACE(signal);
    TempDir home;
    RunResult r = run(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=") +
                      home.path() + " timeout -k 8 --preserve-status -s " + signal + " 3 " +
                      RESUMARO_APP_BINARY);
    EXPECT_EQ(r.status, 0) << r.output;
    RunResult again = run(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=") +
                          home.path() + " timeout -k 8 --preserve-status -s TERM 2 " +
                          RESUMARO_APP_BINARY);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("already running"), std::string::npos) << again.output;
  }
}

}  // namespace
}  // namespace resumaro::testing
