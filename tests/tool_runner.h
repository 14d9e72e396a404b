// Runs one of the command-line tools as a user would, through the shell, and captures what it
// printed on both streams.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "file_helpers.h"

namespace resumaro::testing {

struct ToolRun {
  int status;  // exit status, -1 when it did not exit normally
  std::string out, err;
};

// `s` as one shell word.
inline std::string shell_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `tool` with `args` (already quoted) after `env_prefix`; the streams are kept in files in
// `scratch` (a folder path).
inline ToolRun run_tool(const std::string& tool, const std::string& args,
                        const std::string& scratch, const std::string& env_prefix = "") {
  std::string out = scratch + "/stdout.txt", err = scratch + "/stderr.txt";
  std::string cmd = env_prefix + shell_quote(tool) + " " + args + " >" + shell_quote(out) +
                    " 2>" + shell_quote(err);
  int raw = std::system(cmd.c_str());
  return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(out), read_bytes(err)};
}

// What `command` (a shell command line built from our own test paths) prints on stdout.
inline std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

}  // namespace resumaro::testing
