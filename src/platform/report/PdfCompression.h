#pragma once

// The pages of a print go to the device through Qt's PDF writer (a PDF file,
// or the PDF a printer is sent), which compresses each page at zlib's default
// level. A large print spends a third of its time there. While a
// FastPdfCompression lives, a compression started at the default level runs
// at a faster one instead: the streams are as valid, a fifth larger. Any
// other level asked for is used as asked, and outside a print zlib works as
// its own entry point does.
namespace report {

class FastPdfCompression {
public:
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
