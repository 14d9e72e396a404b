// Storage across processes: a helper killed at random moments while it saves, copies and
// deletes; two copies of the app started on one storage folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "document/save_schema.h"
#include "document/slot_files.h"
#include "file_helpers.h"
#include "storage_churn.h"

extern char** environ;

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

// Starts `argv` with `env` added to this process's environment (replacing variables of the same
// names); its stdout and stderr go to `output` when given. Returns the child's pid, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            const std::string& output = {}) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment;
  auto replaced = [&](std::string_view var) {
    for (const std::string& e : env)
      if (var.substr(0, var.find('=') + 1) == std::string_view(e).substr(0, e.find('=') + 1))
        return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) environment.emplace_back(*e);
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the child to end within `seconds`; its exit status, or -1 (it is then killed).
int wait_for(pid_t pid, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

bool wait_until(double seconds, const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// ---- the kill test ----

using SlotContent = std::map<std::string, std::string>;  // suffix -> bytes
using Slots = std::array<SlotContent, 4>;
constexpr const char* kSuffixes[] = {"save.sav", "Profilpicture.png", "icon.png"};

Slots read_slots(const std::string& folder) {
  Slots slots;
  for (int slot = 1; slot <= 4; ++slot)
    for (const char* suffix : kSuffixes) {
      const std::string path = folder + "/CV" + std::to_string(slot) + suffix;
      if (fs::exists(path)) slots[size_t(slot - 1)][suffix] = read_bytes(path);
    }
  return slots;
}

// The slots after operation k of the log line `begin`.
Slots after(Slots slots, const std::string& begin) {
  std::istringstream in(begin);
  std::string word, op;
  int k = 0, slot = 0, other = 0;
  in >> word >> k >> op >> slot >> other;
  SlotContent& s = slots[size_t(slot - 1)];
  if (op == "save") s["save.sav"] = write_save_text(churn_record(k));
  if (op == "photo") s["Profilpicture.png"] = churn_photo(k);
  if (op == "icon") s["icon.png"] = churn_icon(k);
  if (op == "copy") slots[size_t(other - 1)] = s;
  if (op == "delete") s.clear();
  return slots;
}

TEST(StorageKill, EverySlotIsWholeAndTheOldOrTheNewAfterAKill) {
  TempFolder dir("resumaro-kill");
  const std::string storage = dir.path() + "/storage";
  const std::string log = dir.path() + "/churn.log";
  fs::create_directory(storage);
  std::mt19937 random(20261224);
  Slots model;  // what the slots hold after the operations known to be done
  size_t log_read = 0;
  int next_op = 0, caught_mid_way = 0;
  constexpr int kRounds = 120;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    size_t log_size = fs::exists(log) ? fs::file_size(log) : 0;
    pid_t child = spawn({RESUMARO_STORAGE_CHURN, storage, log, std::to_string(next_op), "7"});
    ASSERT_GT(child, 0);
    // Killed at a random moment once it runs.
    ASSERT_TRUE(wait_until(10, [&] { return fs::exists(log) && fs::file_size(log) > log_size; }));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // What the log says was done, and the operation it was in.
    std::string text = read_bytes(log).substr(log_read);
    log_read += text.size();
    std::istringstream lines(text);
    std::string line, in_flight;
    while (std::getline(lines, line)) {
      if (line.starts_with("begin ")) {
        in_flight = line;
        next_op = std::stoi(line.substr(6)) + 1;
      } else if (line.starts_with("done ") && !in_flight.empty()) {
        model = after(model, in_flight);
        in_flight.clear();
      }
    }
    const Slots old_slots = model;
    const Slots new_slots = in_flight.empty() ? model : after(model, in_flight);

    // The next start of the app.
    DiskFileSystem disk;
    SlotStore store(storage, disk);
    store.finish_interrupted_change();
    remove_stale_temporary_files(storage);

    const Slots now = read_slots(storage);
    for (size_t s = 0; s < 4; ++s) {
      EXPECT_TRUE(now[s] == old_slots[s] || now[s] == new_slots[s])
          << "slot " << s + 1 << " after " << (in_flight.empty() ? "no operation" : in_flight);
    }
    if (!in_flight.empty() && old_slots != new_slots) ++caught_mid_way;
    if (::testing::Test::HasFailure()) return;
    model = now;
    for (const auto& entry : fs::directory_iterator(storage)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.starts_with("CV") && !is_temporary_file_name(name) &&
                  !name.ends_with(std::string(kStagedSuffix)))
          << name;
    }
  }
  // Most kills land inside an operation (the helper does little else).
  EXPECT_GT(caught_mid_way, kRounds / 4);
}

// ---- two copies of the app ----

TEST(AppInstances, ASecondCopyOnTheSameStorageEndsAndTheFirstsFilesStayWhole) {
  TempFolder home("resumaro-two");
  const std::string storage = home.path() + "/Resumaro";
  fs::create_directory(storage);
  {
    DiskFileSystem disk;
    SlotStore store(storage, disk);
    AppState st;
    for (int slot : {1, 3}) {
      st.CVchoise = slot;
      ASSERT_TRUE(store.Save(churn_record(slot), st));
      ASSERT_TRUE(disk.write_atomic(store.icon_path(slot), churn_icon(slot)));
    }
  }
  const std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                        "XDG_DATA_HOME=" + home.path()};
  pid_t first = spawn({RESUMARO_APP_BINARY}, env, home.path() + "/first.out");
  ASSERT_GT(first, 0);
  // The first copy has started: it made the template map at start-up.
  const std::string map = storage + "/slot_templates.map";
  bool started = wait_until(20, [&] { return fs::exists(map); });
  if (!started) kill(first, SIGKILL);
  ASSERT_TRUE(started) << read_bytes(home.path() + "/first.out");

  // A write of the first copy in progress: the second must not take it for a stale one.
  write_bytes(storage + "/CV1save.sav.tmpAbC123", "half of a save file");
  std::map<std::string, std::string> before;
  for (const auto& entry : fs::directory_iterator(storage))
    if (entry.path().filename() != "instance.lock")
      before[entry.path().filename().string()] = read_bytes(entry.path().string());

  // The second copy says so and ends, with no box waiting for a click: under the dummy video
  // driver none is tried, and with no display none can be shown.
  struct Start {
    const char* what;
    std::vector<std::string> env;
    bool line_alone;  // a failed box may add the system's own complaint after the line
  };
  const Start starts[] = {
      {"dummy video driver", env, true},
      {"no display",
       {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + home.path(),
        "DISPLAY=:no-such-display", "WAYLAND_DISPLAY=", "GDK_BACKEND=x11"},
       false},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    const std::string second_out = home.path() + "/second.out";
    pid_t second = spawn({RESUMARO_APP_BINARY}, start.env, second_out);
    ASSERT_GT(second, 0);
    EXPECT_EQ(wait_for(second, 20), 1);
    const std::string said = read_bytes(second_out);
    if (start.line_alone)
      EXPECT_EQ(said, "Resumaro is already running.\n");
    else
      EXPECT_TRUE(said.starts_with("Resumaro is already running.\n")) << said;
  }

  int status = 0;
  EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy must still run";
  std::map<std::string, std::string> after_second;
  for (const auto& entry : fs::directory_iterator(storage))
    if (entry.path().filename() != "instance.lock")
      after_second[entry.path().filename().string()] = read_bytes(entry.path().string());
  EXPECT_TRUE(after_second == before);

  kill(first, SIGTERM);
  EXPECT_EQ(wait_for(first, 20), 0);
  DiskFileSystem disk;
  SlotStore store(storage, disk);
  for (int slot : {1, 3}) {
    EXPECT_TRUE(read_bytes(store.save_path(slot)) == write_save_text(churn_record(slot))) << slot;
    EXPECT_TRUE(read_bytes(store.icon_path(slot)) == churn_icon(slot)) << slot;
  }
}

}  // namespace
}  // namespace resumaro::testing
