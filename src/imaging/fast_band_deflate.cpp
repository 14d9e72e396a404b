#include "imaging/band_deflate.h"

#ifdef RESUMARO_HAVE_ISAL

#include <isa-l/igzip_lib.h>

#include <vector>

namespace resumaro {

namespace {

class IsalDeflater final : public BandDeflater {
 public:
  IsalDeflater() : level_buf_(ISAL_DEF_LVL1_DEFAULT) {}

  bool start() override {
    isal_deflate_init(&s_);
    s_.level = 1;
    s_.level_buf = level_buf_.data();
    s_.level_buf_size = uint32_t(level_buf_.size());
    s_.gzip_flag = IGZIP_DEFLATE;  // raw deflate: the PNG writer puts the zlib frame around it
    s_.hist_bits = 0;              // the whole 32 KB window
    return true;
  }

  bool feed(const uint8_t* bytes, size_t n, BandEnd end, std::string& out) override {
    s_.next_in = const_cast<uint8_t*>(bytes);
    s_.avail_in = uint32_t(n);
    s_.end_of_stream = end == BandEnd::Final;
    s_.flush = end == BandEnd::Align ? SYNC_FLUSH : NO_FLUSH;
    for (;;) {
      s_.next_out = buffer_;
      s_.avail_out = uint32_t(sizeof buffer_);
      int r = isal_deflate(&s_);
      out.append(reinterpret_cast<const char*>(buffer_), sizeof buffer_ - s_.avail_out);
      if (r != COMP_OK) return false;
      // All taken in; at a band's end also all written out (the buffer was left room).
      bool done = end == BandEnd::Final   ? s_.internal_state.state == ZSTATE_END
                  : end == BandEnd::Align ? s_.avail_in == 0 && s_.avail_out != 0
                                          : s_.avail_in == 0;
      if (done) return true;
    }
  }

 private:
  isal_zstream s_{};
  std::vector<uint8_t> level_buf_;
  uint8_t buffer_[64 << 10];
};

}  // namespace

std::unique_ptr<BandDeflater> make_fast_deflater() { return std::make_unique<IsalDeflater>(); }
bool fast_deflater_available() { return true; }

}  // namespace resumaro

#else

namespace resumaro {

std::unique_ptr<BandDeflater> make_fast_deflater() { return nullptr; }
bool fast_deflater_available() { return false; }

}  // namespace resumaro

#endif
