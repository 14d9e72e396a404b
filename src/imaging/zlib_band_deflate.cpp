#include <zlib.h>

#include "imaging/band_deflate.h"

namespace resumaro {

namespace {

// The deflate state is made once and reset for each band: a fresh one per band would allocate
// (and fault in) a quarter of a megabyte of new memory each time.
class ZlibDeflater final : public BandDeflater {
 public:
  explicit ZlibDeflater(int level) : level_(level) {}
  ~ZlibDeflater() override {
    if (ready_) deflateEnd(&z_);
  }
  ZlibDeflater(const ZlibDeflater&) = delete;
  ZlibDeflater& operator=(const ZlibDeflater&) = delete;

  bool start() override {
    if (ready_) return deflateReset(&z_) == Z_OK;
    // Raw deflate, as deflateInit2 makes it with a 32 KB window.
    if (deflateInit2(&z_, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    ready_ = true;
    return true;
  }

  bool feed(const uint8_t* bytes, size_t n, BandEnd end, std::string& out) override {
    const int flush = end == BandEnd::More    ? Z_NO_FLUSH
                      : end == BandEnd::Align ? Z_SYNC_FLUSH
                                              : Z_FINISH;
    z_.next_in = const_cast<uint8_t*>(bytes);
    z_.avail_in = uInt(n);
    for (;;) {
      z_.next_out = buffer_;
      z_.avail_out = uInt(sizeof buffer_);
      int r = deflate(&z_, flush);
      out.append(reinterpret_cast<const char*>(buffer_), sizeof buffer_ - z_.avail_out);
      if (r == Z_STREAM_ERROR) return false;
      if (flush == Z_FINISH ? r == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out != 0))
        return true;
    }
  }

 private:
  int level_;
  z_stream z_{};
  bool ready_ = false;
  uint8_t buffer_[64 << 10];
};

}  // namespace

std::unique_ptr<BandDeflater> make_zlib_deflater(int level) {
  return std::make_unique<ZlibDeflater>(level);
}

}  // namespace resumaro
