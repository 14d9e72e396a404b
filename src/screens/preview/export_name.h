// The export's names: the counter behind the default name ("CV1", "CV2", ...) and the rule that
// turns whatever the user typed into a file name that stays inside the export folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace resumaro {

inline constexpr char kExportCounterFile[] = "CV_num.ini";
inline constexpr char kExportCounterSection[] = "CV";
inline constexpr char kExportCounterKey[] = "num";
inline constexpr size_t kExportNameMaxBytes = 100;

// "CV" followed by n.
std::string default_export_name(int n);

// The number for the next default name, from the counter file at `path`: 1 when the file or the
// key is missing or holds no whole number of at least 1. Then n + 1 is written back at once
// (other lines of the file stay as they are). Returns n.
int take_export_number(FileSystem& files, const std::string& path);

// A file name (without ".png") made of `typed`: '/' and '\' become '_', NUL and other control
// characters are dropped, leading dots are removed, a name left empty (or made only of dots)
// becomes default_export_name(n), and the result is cut to kExportNameMaxBytes bytes without
// splitting a UTF-8 sequence. Never "", ".", ".." or anything holding a separator.
std::string export_file_name(std::string_view typed, int n);

// Whether `page2_png` ("NAME-page2.png"), beside a one-page export under NAME, is an older
// export's second page to remove with it: it exists and no "NAME-page2.pdf" stands beside it.
// With that PDF it is an export of its own, made under the name "NAME-page2", and stays.
bool stale_second_page(FileSystem& files, const std::string& page2_png);

}  // namespace resumaro
