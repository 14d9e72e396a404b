// What the command-line tools share: how they read a number and how they end on bad input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace resumaro::tool {

// Exit status for bad input or a failed step; one line on stderr says why.
inline constexpr int kExitFailure = 2;

// A whole decimal number (an optional leading '-', at most 9 characters) and nothing else.
inline std::optional<int> parse_int(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return text[0] == '-' ? -value : value;
}

// Prints "TOOL: message" on stderr and ends the run with kExitFailure.
[[noreturn]] inline void fail(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  std::exit(kExitFailure);
}

}  // namespace resumaro::tool
