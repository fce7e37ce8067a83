#include "platform/report/PdfCompression.h"

#include <zlib.h>

#include <atomic>
#include <dlfcn.h>

namespace {

// How many prints are running (the paint of a page is on one thread; the
// count keeps nested or overlapping prints right).
std::atomic<int> prints{0};

}  // namespace

// zlib's deflateInit() is this entry point, which zlib itself defines as
// deflateInit2_() with the window and memory of its defaults. The program's
// definition stands before the library's for every caller in the process, so
// Qt's PDF writer comes here; the same defaults are passed on, and only a
// default level changes, and only during a print.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int stream_size)
{
    if (level == Z_DEFAULT_COMPRESSION && prints.load(std::memory_order_relaxed) > 0)
        level = report::FastPdfCompression::kLevel;
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, stream_size);
}

namespace report {

FastPdfCompression::FastPdfCompression()
{
    prints.fetch_add(1, std::memory_order_relaxed);
}

FastPdfCompression::~FastPdfCompression()
{
    prints.fetch_sub(1, std::memory_order_relaxed);
}

bool FastPdfCompression::active()
{
    return dlsym(RTLD_DEFAULT, "deflateInit_") == reinterpret_cast<void*>(&deflateInit_);
}

}  // namespace report
