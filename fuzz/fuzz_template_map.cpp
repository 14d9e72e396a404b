// Fuzzes the protected map file and the slot template map built on it: arbitrary map file
// contents must give templates 1-10, keep a damaged file beside the rewritten one, and every
// map written must read back.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "document/template_map.h"
#include "fuzz_check.h"
#include "memory_file_system.h"
#include "storage/protected_map.h"

using namespace resumaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (auto map = decode_protected_map(bytes))
    check(decode_protected_map(encode_protected_map(*map)) == map);
  ProtectedMap any{{std::string(bytes), std::string(bytes)}};
  check(decode_protected_map(encode_protected_map(any)) == any);

  const TemplateMapRead read = parse_template_map(bytes);
  for (int t : read.templates) check(t >= 1 && t <= kTemplateCount);
  const TemplateMapRead rewritten = parse_template_map(encode_template_map(read.templates));
  check(!rewritten.damaged && rewritten.templates == read.templates);

  // The whole life of the map over that file.
  MemoryFileSystem fs;
  TemplateMap map("storage", fs);
  fs.files[map.path()] = std::string(bytes);
  map.initialise();
  check(fs.files[map.path()] == bytes);  // loading never rewrites
  AppState state;
  for (int slot = 1; slot <= 4; ++slot) {
    check(map.read_on_open(slot, state));
    check(state.CV_Tamplate == read.templates[size_t(slot - 1)]);
  }
  state.CVchoise = 2;
  state.CV_Tamplate = 7;
  check(map.write_open_slot(state));
  const TemplateMapRead stored = parse_template_map(fs.files[map.path()]);
  check(!stored.damaged && stored.templates[1] == 7 && stored.templates[0] == read.templates[0]);
  const std::string damaged = map.path() + std::string(kDamagedSuffix);
  check(fs.exists(damaged) == read.damaged);
  if (read.damaged) check(fs.files[damaged] == bytes);
  return 0;
}
