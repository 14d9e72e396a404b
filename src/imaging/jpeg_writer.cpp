/*
 * Compresses an RGBA bitmap through TurboJPEG's C API, first checking that the buffer matches its
 * dimensions, since the library is given no buffer length.
 */
#include "imaging/jpeg_writer.h"

#include <turbojpeg.h>

#include <algorithm>

namespace resumaro {

std::string encode_jpeg(const Bitmap& bitmap, int quality) {
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.rgba.size() != size_t(bitmap.width) * size_t(bitmap.height) * 4)
    return {};
  tjhandle tj = tjInitCompress();
  if (!tj) return {};
  // Left null so the library allocates the output; tjFree releases it after the copy.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(tj, bitmap.rgba.data(), bitmap.width, bitmap.width * 4, bitmap.height,
                       TJPF_RGBA, &out, &size, TJSAMP_420, std::clamp(quality, 1, 100),
                       TJFLAG_ACCURATEDCT);
  std::string bytes;
  if (rc == 0 && out) bytes.assign(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

}  // namespace resumaro
