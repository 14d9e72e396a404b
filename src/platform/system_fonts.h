// The fonts installed on the system, asked for by family and style. The desktop answers through
// fontconfig (platform/desktop/fontconfig_fonts.cpp); a phone build answers from its own font
// folder or carries the files in its asset folder.
#pragma once

#include <optional>
#include <string>

namespace resumaro {

struct SystemFont {
  std::string path;
  int index = 0;  // face inside a collection file (.ttc)
};

// The installed file of `family` in `style` ("Lato", "Bold"); nullopt when no installed font
// has that family and style (a stand-in of another family or style does not count).
std::optional<SystemFont> find_system_font(const std::string& family, const std::string& style);

}  // namespace resumaro
