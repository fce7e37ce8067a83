#include "platform/report/PdfJoin.h"

// Only the standard smart pointers of the library are used.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <string>

namespace report::pdf {

namespace {

// The joined file gathers in memory: nothing reaches the device until the
// library has written the whole without a warning.
class ToBytes : public Pipeline {
public:
    explicit ToBytes(QByteArray& out) : Pipeline("print", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t len) override
    {
        out_.append(reinterpret_cast<const char*>(data), qsizetype(len));
    }
    void finish() override {}

private:
    QByteArray& out_;
};

// A part read strictly: the library neither mends nor only warns.
std::unique_ptr<QPDF> open(const QByteArray& part, size_t index)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->setAttemptRecovery(false);
    const std::string name = "part " + std::to_string(index + 1);
    pdf->processMemoryFile(name.c_str(), part.constData(), size_t(part.size()));
    if (pdf->isEncrypted())
        return nullptr;
    // Every object read now, so that a damaged one is found before writing.
    for (QPDFObjectHandle& o : pdf->getAllObjects())
        (void)o.getTypeCode();
    return pdf;
}

bool anyWarnings(const std::vector<std::unique_ptr<QPDF>>& pdfs)
{
    for (const auto& p : pdfs)
        if (p->anyWarnings())
            return true;
    return false;
}

}  // namespace

bool Joined::writeTo(QIODevice& out) const
{
    return out.write(bytes_) == bytes_.size();
}

std::unique_ptr<Joined> join(const std::vector<QByteArray>& parts, const std::vector<int>& pages)
{
    if (parts.empty() || parts.size() != pages.size())
        return nullptr;
    try {
        // The parts the pages are copied from live until the write, which reads their streams.
        std::vector<std::unique_ptr<QPDF>> pdfs;
        qsizetype size = 0;
        int total = 0;
        for (size_t k = 0; k < parts.size(); ++k) {
            auto pdf = open(parts[k], k);
            if (!pdf || pdf->anyWarnings())
                return nullptr;
            if (int(QPDFPageDocumentHelper(*pdf).getAllPages().size()) != pages[k])
                return nullptr;
            size += parts[k].size();
            total += pages[k];
            pdfs.push_back(std::move(pdf));
        }
        QPDF& document = *pdfs.front();
        QPDFPageDocumentHelper tree(document);
        for (size_t k = 1; k < pdfs.size(); ++k)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdfs[k]).getAllPages())
                tree.addPage(page, false);
        if (int(tree.getAllPages().size()) != total || anyWarnings(pdfs))
            return nullptr;

        QByteArray bytes;
        bytes.reserve(size + size / 16);
        ToBytes sink(bytes);
        QPDFWriter writer(document);
        writer.setOutputPipeline(&sink);
        // The streams as the writer compressed them: nothing decoded, nothing compressed again.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        if (anyWarnings(pdfs))
            return nullptr;
        return std::make_unique<Joined>(std::move(bytes), total);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace report::pdf
