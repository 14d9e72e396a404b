// The desktop user's picture folder, found as `xdg-user-dir PICTURES` finds it, without running
// anything: XDG_PICTURES_DIR from "$XDG_CONFIG_HOME/user-dirs.dirs" (XDG_CONFIG_HOME defaults to
// ~/.config and counts only when absolute), else "$HOME/Pictures".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace resumaro {

struct DesktopEnvironment {
  std::string home;             // absolute; empty when unknown
  std::string xdg_config_home;  // as set; empty when unset
  // From the process: $HOME (or the account's home folder), $XDG_CONFIG_HOME.
  static DesktopEnvironment of_process();
};

// The value of `key` in the text of a user-dirs.dirs file: the last line `KEY="VALUE"` (or
// unquoted) wins; inside quotes \" \\ \$ \` are escapes; "$HOME" or "${HOME}" at the start
// stands for `home`. nullopt when the key is missing or its value is not an absolute path after
// that (any other '$' makes it unusable).
std::optional<std::string> user_dirs_value(std::string_view text, std::string_view key,
                                           const std::string& home);

// The picture folder for `env`; empty when there is no home to put it under.
std::string xdg_pictures_dir(const DesktopEnvironment& env);

}  // namespace resumaro
