#pragma once

// The pages of a print go to the device through Qt's PDF writer (a PDF file,
// or the PDF a printer is sent), which compresses each page at zlib's default
// level, with no setting to ask for another. A large print spends a third of
// its time there: the 1,911 pages of a season's situation are 163 MB of page
// streams, 0.77 s of compression at the default level and 0.26 s at this
// one. While a FastPdfCompression lives, a compression started at the default
// level on the thread that made it (the thread painting the print) runs at
// the faster level instead: the streams are as valid, a fifth larger. Any
// other level asked for is used as asked, and on every other thread, or
// outside a print, zlib works as its own entry point does.
namespace report {

class FastPdfCompression {
public:
    // Made and ended on the thread that paints the print.
    FastPdfCompression();
    ~FastPdfCompression();
    FastPdfCompression(const FastPdfCompression&) = delete;
    FastPdfCompression& operator=(const FastPdfCompression&) = delete;

    // The level a page is compressed at while a print runs.
    static constexpr int kLevel = 3;
    // Whether this program's own entry point is the one the libraries call.
    static bool active();
};

}  // namespace report
