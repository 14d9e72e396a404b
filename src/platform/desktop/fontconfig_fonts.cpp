// find_system_font on fontconfig. Fontconfig answers every request with its closest font, so the
// match is accepted only when one of its family names and one of its style names are the ones
// asked for.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <mutex>

#include "platform/system_fonts.h"

namespace resumaro {

namespace {

bool has_value(FcPattern* pattern, const char* object, const std::string& wanted) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(value), wanted.c_str()) == 0) return true;
  return false;
}

}  // namespace

std::optional<SystemFont> find_system_font(const std::string& family, const std::string& style) {
  // The configuration is loaded once, on the first request (it reads the font caches).
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  static FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  FcPattern* asked = FcPatternCreate();
  FcPatternAddString(asked, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(asked, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcConfigSubstitute(config, asked, FcMatchPattern);
  FcDefaultSubstitute(asked);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, asked, &result);
  FcPatternDestroy(asked);
  std::optional<SystemFont> found;
  FcChar8* file = nullptr;
  if (match && has_value(match, FC_FAMILY, family) && has_value(match, FC_STYLE, style) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = SystemFont{reinterpret_cast<const char*>(file), index};
  }
  if (match) FcPatternDestroy(match);
  return found;
}

}  // namespace resumaro
