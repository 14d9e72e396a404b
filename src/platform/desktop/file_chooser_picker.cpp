/*
 * Runs the chooser as a child process with its standard output on a pipe, and gives the pid and
 * the pipe to a thread that turns the printed path into a reply. open() claims open_ and the
 * thread releases it as its last act, so a joinable waiter_ met by a later open() has finished its
 * work. Picks and drops both go through answer() into inbox_, which collect_replies() drains.
 */
#include "platform/desktop/file_chooser_picker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dialogs.h"

extern char** environ;

namespace resumaro {

std::vector<std::string> FileChooserPicker::chooser_arguments() {
  return {"--file-selection", "--title=Choose a photo",
          "--file-filter=Photos (PNG, JPEG) | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
}

FileChooserPicker::~FileChooserPicker() {
  // The signal comes before the join: the thread sits in read() until the chooser ends, so the
  // join alone would last as long as the dialog stays open.
  if (pid_t pid = child_.load(); pid > 0) kill(pid, SIGTERM);
  std::lock_guard<std::mutex> lock(thread_mutex_);
  if (waiter_.joinable()) waiter_.join();
}

bool FileChooserPicker::open(const std::string&) {
  if (open_.exchange(true)) return false;  // one chooser at a time
  std::lock_guard<std::mutex> lock(thread_mutex_);
  if (waiter_.joinable()) waiter_.join();  // the previous chooser's thread has ended

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    open_ = false;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy on stdout lacks the close-on-exec flag, so it alone of the pipe's descriptors
  // survives into the chooser.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  // The chooser's toolkit warnings are no concern of the app's user.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<std::string> args = chooser_arguments();
  std::vector<char*> argv;
  argv.push_back(program_.data());
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, the thread's read() would not see end of file.
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    open_ = false;
    return false;
  }
  child_ = pid;
  waiter_ = std::thread([this, pid, fd = pipe_fds[0]] { wait_for_chooser(pid, fd); });
  return true;
}

void FileChooserPicker::wait_for_chooser(pid_t pid, int output) {
  std::string out;
  char buffer[4096];
  while (true) {
    ssize_t n = read(output, buffer, sizeof buffer);
    if (n > 0) {
      // Output past the cap is still read, so the chooser cannot block on a full pipe.
      if (out.size() < 65536) out.append(buffer, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(output);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the pid may be given to another process, so the destructor must not signal it.
  child_ = 0;
  // OK prints the chosen path and a line end; Cancel, Escape and a missing display exit non-zero.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    if (!out.empty() && out.back() == '\n') out.pop_back();
    if (!out.empty()) answer(out, false);
  }
  open_ = false;
}

void FileChooserPicker::dropped(const std::string& path) { answer(path, true); }

void FileChooserPicker::answer(const std::string& path, bool dropped) {
  ReplyRecord r;
  r.values[kReplyType] = kGalleryReplyType;
  r.values[kReplyOs] = kPickerOsDesktop;
  r.values[kReplyPath] = path;
  if (dropped) r.values[kReplyDropped].assign(1, '1');
  inbox_.post(std::move(r));
}

}  // namespace resumaro
