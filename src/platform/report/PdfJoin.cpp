#include "platform/report/PdfJoin.h"

// Only the standard smart pointers of the library are used.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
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

}  // namespace

class Part {
public:
    QPDF pdf;
    int pages = 0;
    qsizetype size = 0;  // the part's bytes
};

void PartDeleter::operator()(Part* part) const
{
    delete part;
}

// A part read strictly: the library neither mends nor only warns.
PartPtr read(const QByteArray& bytes, int pages)
{
    try {
        PartPtr part(new Part);
        QPDF& pdf = part->pdf;
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(false);
        pdf.processMemoryFile("print", bytes.constData(), size_t(bytes.size()));
        if (pdf.isEncrypted())
            return nullptr;
        // Every object read now, so that a damaged one is found before the join.
        for (QPDFObjectHandle& o : pdf.getAllObjects())
            (void)o.getTypeCode();
        if (pdf.anyWarnings() || int(QPDFPageDocumentHelper(pdf).getAllPages().size()) != pages)
            return nullptr;
        part->pages = pages;
        part->size = bytes.size();
        return part;
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

bool anyWarnings(const std::vector<PartPtr>& parts)
{
    for (const auto& p : parts)
        if (p->pdf.anyWarnings())
            return true;
    return false;
}

}  // namespace

bool Joined::writeTo(QIODevice& out) const
{
    return out.write(bytes_) == bytes_.size();
}

std::unique_ptr<Joined> join(std::vector<PartPtr>& parts)
{
    if (parts.empty() || std::find(parts.begin(), parts.end(), nullptr) != parts.end())
        return nullptr;
    try {
        // The parts the pages are copied from live until the write, which reads their streams.
        int total = 0;
        qsizetype size = 0;
        for (const PartPtr& p : parts) {
            total += p->pages;
            size += p->size;
        }
        QPDF& document = parts.front()->pdf;
        QPDFPageDocumentHelper tree(document);
        for (size_t k = 1; k < parts.size(); ++k)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(parts[k]->pdf).getAllPages())
                tree.addPage(page, false);
        if (int(tree.getAllPages().size()) != total || anyWarnings(parts))
            return nullptr;

        QByteArray bytes;
        bytes.reserve(size + size / 8);
        ToBytes sink(bytes);
        QPDFWriter writer(document);
        writer.setOutputPipeline(&sink);
        // The streams as the writer compressed them: nothing decoded, nothing compressed again.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        if (anyWarnings(parts))
            return nullptr;
        return std::make_unique<Joined>(std::move(bytes), total);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<Joined> join(const std::vector<QByteArray>& parts, const std::vector<int>& pages)
{
    if (parts.size() != pages.size())
        return nullptr;
    std::vector<PartPtr> each;
    for (size_t k = 0; k < parts.size(); ++k)
        each.push_back(read(parts[k], pages[k]));
    return join(each);
}

}  // namespace report::pdf
