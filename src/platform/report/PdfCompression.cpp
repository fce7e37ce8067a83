#include "platform/report/PdfCompression.h"

#include <zlib.h>

#include <dlfcn.h>

namespace {

// How many prints this thread is painting (the count keeps nested prints
// right). Another thread's compressions are never changed.
thread_local int prints = 0;

}  // namespace

// zlib's deflateInit() is this entry point, which zlib itself defines as
// deflateInit2_() with the window and memory of its defaults. The program's
// definition stands before the library's for every caller in the process, so
// Qt's PDF writer comes here; the same defaults are passed on, and only a
// default level changes, and only on a thread painting a print.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int stream_size)
{
    if (level == Z_DEFAULT_COMPRESSION && prints > 0)
        level = report::FastPdfCompression::kLevel;
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, stream_size);
}

namespace report {

FastPdfCompression::FastPdfCompression()
{
    ++prints;
}

FastPdfCompression::~FastPdfCompression()
{
    --prints;
}

bool FastPdfCompression::active()
{
    return dlsym(RTLD_DEFAULT, "deflateInit_") == reinterpret_cast<void*>(&deflateInit_);
}

}  // namespace report
