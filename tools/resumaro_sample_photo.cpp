// resumaro-sample-photo: the build step that keeps the sample CV's photo (drawn in code,
// render/sample_cv.h) as a pixel pack, so the render tool's sample mode unpacks it instead of
// drawing it at every run.
//   resumaro-sample-photo OUT.px
#include <cstdio>
#include <fstream>
#include <string>

#include "imaging/pixel_pack.h"
#include "render/sample_cv.h"

int main(int argc, char** argv) {
  using namespace resumaro;
  // An option is never taken for the file to write ("--help" once became one).
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: resumaro-sample-photo OUT.px\n");
    return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
  }
  const std::string out = argv[1], temp = out + ".tmp";
  std::string bytes = pack_pixels(view_of(sample_photo()));
  std::ofstream f(temp, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  f.close();
  if (!f || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "resumaro-sample-photo: cannot write %s\n", out.c_str());
    return 2;
  }
  return 0;
}
