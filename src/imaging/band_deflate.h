// Raw deflate of one band of a PNG's scanlines, for the banded writer (png_writer.cpp): each band
// starts with an empty dictionary and ends byte-aligned (or with the final block), so bands
// deflated on different threads join into one stream. Two engines: ISA-L's igzip at level 1
// where the build has it (several times faster than zlib, files a little larger), and zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace resumaro {

enum class BandEnd {
  More,   // more of the band follows
  Align,  // the band ends here, byte-aligned (a sync flush)
  Final,  // the stream's last band ends here (the final block)
};

class BandDeflater {
 public:
  virtual ~BandDeflater() = default;
  // Starts a new band: an empty dictionary, nothing pending. False on a library failure.
  virtual bool start() = 0;
  // Deflates `n` bytes onto `out`. False on a library failure.
  virtual bool feed(const uint8_t* bytes, size_t n, BandEnd end, std::string& out) = 0;
};

// zlib at `level` (0-9).
std::unique_ptr<BandDeflater> make_zlib_deflater(int level);
// ISA-L igzip level 1; null where the build has no ISA-L.
std::unique_ptr<BandDeflater> make_fast_deflater();
// Whether this build deflates with ISA-L.
bool fast_deflater_available();

}  // namespace resumaro
