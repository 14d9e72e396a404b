/*
 * Works out the picture folder from environment values and the user's folder settings.
 * of_process() gathers the home and configuration folders, xdg_pictures_dir() reads the settings
 * file under them, and user_dirs_value() walks its lines, with shell_word() undoing the quoting.
 * Without a usable entry the result falls back to a folder under home.
 */
#include "platform/desktop/xdg_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace resumaro {

namespace {

constexpr size_t kUserDirsMaxBytes = 64 * 1024;  // the file holds a few short lines

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value after '=' as the shell would read it, without expanding anything; `dollar_at`
// gets the offsets of unescaped '$' in the result. nullopt for an unterminated quote.
std::optional<std::string> shell_word(std::string_view v, std::vector<size_t>& dollar_at) {
  std::string out;
  size_t i = 0;
  if (!v.empty() && v[0] == '"') {
    for (i = 1; i < v.size(); ++i) {
      char c = v[i];
      // Text after the closing quote is ignored.
      if (c == '"') return out;
      // A backslash before another character stays in the result as it is. An escaped '$' is
      // copied without recording its offset, so it is not taken for a reference to home later.
      if (c == '\\' && i + 1 < v.size() &&
          (v[i + 1] == '"' || v[i + 1] == '\\' || v[i + 1] == '$' || v[i + 1] == '`')) {
        out += v[++i];
        continue;
      }
      if (c == '$') dollar_at.push_back(out.size());
      out += c;
    }
    return std::nullopt;
  }
  for (; i < v.size() && !blank(v[i]) && v[i] != '#'; ++i) {
    if (v[i] == '$') dollar_at.push_back(out.size());
    out += v[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> user_dirs_value(std::string_view text, std::string_view key,
                                           const std::string& home) {
  std::optional<std::string> found;
  size_t at = 0;
  // `at` ends up at size() + 1 after the last line, so a text without a final line end still has
  // its last line read.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    size_t b = 0;
    while (b < line.size() && blank(line[b])) ++b;
    line.remove_prefix(b);
    // '=' must follow the key directly, which rules out longer names that begin with the key.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
      continue;
    std::vector<size_t> dollars;
    std::optional<std::string> word = shell_word(line.substr(key.size() + 1), dollars);
    if (!word) continue;
    std::string value = *word;
    if (!dollars.empty()) {
      // Only a leading $HOME is understood.
      if (dollars.size() != 1 || dollars[0] != 0 || home.empty()) continue;
      std::string_view rest = std::string_view(value).substr(1);
      // With home "/home/u", "$HOME/Pics" gives a name length of 4 and the tail "/Pics", hence
      // "/home/u/Pics". "$HOMEDIR/x" leaves the tail "DIR/x", which has no leading slash and is
      // refused.
      size_t name_len = rest.starts_with("{HOME}") ? 6 : rest.starts_with("HOME") ? 4 : 0;
      if (name_len == 0) continue;
      std::string_view tail = rest.substr(name_len);
      if (!tail.empty() && tail[0] != '/') continue;
      value = home + std::string(tail);
    }
    if (value.empty() || value[0] != '/') continue;
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    // Skipped lines do not reach this point, so an unusable later line leaves an earlier good
    // value standing.
    found = value;
  }
  return found;
}

std::string xdg_pictures_dir(const DesktopEnvironment& env) {
  std::string config = env.xdg_config_home;
  if (config.empty() || config[0] != '/') config = env.home.empty() ? "" : env.home + "/.config";
  if (!config.empty()) {
    std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
    if (in) {
      std::string text;
      text.resize(kUserDirsMaxBytes);
      in.read(text.data(), std::streamsize(text.size()));
      // Cuts the buffer to the bytes actually read; a file larger than the cap is parsed only up
      // to it.
      text.resize(size_t(in.gcount()));
      if (auto v = user_dirs_value(text, "XDG_PICTURES_DIR", env.home)) return *v;
    }
  }
  return env.home.empty() ? "" : env.home + "/Pictures";
}

DesktopEnvironment DesktopEnvironment::of_process() {
  DesktopEnvironment env;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') env.home = h;
  if (env.home.empty()) {
    // The strings in `pw` point into this buffer, so it has to live until pw_dir has been copied
    // into env.home.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
      env.home = found->pw_dir;
  }
  while (env.home.size() > 1 && env.home.back() == '/') env.home.pop_back();
  // Stored unchecked; xdg_pictures_dir() replaces a relative or empty value with the default under
  // home.
  if (const char* c = std::getenv("XDG_CONFIG_HOME")) env.xdg_config_home = c;
  return env;
}

}  // namespace resumaro
