// A large print's PDF is painted in parts at once and joined into one file:
// the stock PDF tools read it back as the PDF of one writer (pages, sizes,
// words and where they stand, pictures, the look of a page). A part that
// cannot be joined leaves the print to one writer.
#include "ReportSupport.h"

#include "platform/report/Document.h"
#include "platform/report/PdfJoin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using report::Document;
using report::Page;
using report::PageItem;

namespace {

PageItem text(const QString& family, double top, const QStringList& lines)
{
    PageItem it;
    it.kind = PageItem::Kind::Text;
    it.font = QFont(family);
    it.font.setPointSizeF(9);
    it.font.setHintingPreference(QFont::PreferNoHinting);
    if (family.contains(QLatin1String("Mono")))
        it.font.setStyleHint(QFont::Monospace);
    it.lines = lines;
    it.lineHeight = 4.5;
    it.ascent = 3.5;
    it.rect = QRectF(10, top, 180, lines.size() * it.lineHeight);
    return it;
}

// Pages of two sizes, portrait and landscape, each with text in a fixed-pitch
// and a proportional font, a rule, a box and a picture with transparency.
Document manyPages(int pages)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixelColor(x, y, QColor(200, 40 + 10 * x, 90, 16 * y));
    Document d;
    d.title = QStringLiteral("Situazione");
    for (int n = 1; n <= pages; ++n) {
        Page p;
        p.size = n % 3 == 0 ? QSizeF(210, 148) : QSizeF(210, 297);
        p.items.push_back(text(QStringLiteral("Liberation Mono"), 10,
                               {QStringLiteral("Pagina %1   Città   Perché   € 1.234,50").arg(n),
                                QStringLiteral("P%1  Rossi Mario  àèéìòù ÀÈÉ  (35)").arg(n * 7)}));
        p.items.push_back(text(QStringLiteral("Liberation Sans"), 25, {QStringLiteral("Totale € %1,00 — Ombrellone").arg(n)}));
        PageItem rule;
        rule.kind = PageItem::Kind::Line;
        rule.rect = QRectF(QPointF(10, 32), QPointF(190, 32));
        p.items.push_back(rule);
        PageItem box;
        box.kind = PageItem::Kind::Box;
        box.rect = QRectF(10, 40, 60, 20);
        box.fill = QColor(220, 230, 255);
        p.items.push_back(box);
        PageItem image;
        image.kind = PageItem::Kind::Image;
        image.rect = QRectF(100, 40, 30, 30);
        image.image = picture;
        p.items.push_back(image);
        d.pages.push_back(std::move(p));
    }
    return d;
}

// The document painted by one writer, as every print was.
void writeWithOneWriter(const Document& doc, const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QPdfWriter w(&f);
    w.setResolution(1200);
    ASSERT_TRUE(report::paintDocument(doc, w));
}

struct Tool {
    QByteArray out, err;
};
Tool run(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return {p.readAllStandardOutput(), p.readAllStandardError()};
}

// What the tools read of a PDF: every page's size and words with their boxes,
// every picture (page, kind, size, colours) and the look of some pages.
struct Reading {
    QStringList pages;   // "<page …>" and its "<word …>…</word>"s
    QStringList images;  // pdfimages -list without the object numbers
    QList<QByteArray> looks;
    QByteArray errors;   // what the tools said was wrong
};
Reading read(const QString& pdf, const QList<int>& lookAt)
{
    Reading r;
    const Tool words = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    r.errors += words.err;
    static const QRegularExpression tag(QStringLiteral("<page [^>]*>|<word [^>]*>[^<]*</word>"));
    for (auto m = tag.globalMatch(QString::fromUtf8(words.out)); m.hasNext();)
        r.pages << m.next().captured(0);
    const Tool images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    r.errors += images.err;
    for (const QString& line : QString::fromUtf8(images.out).split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() > 10)
            r.images << (f.mid(0, 10).join(QLatin1Char(' ')) + QLatin1Char(' ') + f.mid(12, 2).join(QLatin1Char(' ')));
    }
    for (const int page : lookAt) {
        const Tool look = run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
                                                          QString::number(page), QStringLiteral("-l"),
                                                          QString::number(page), pdf});
        r.errors += look.err;
        r.looks << look.out;
    }
    return r;
}

int count(const QStringList& l, const QString& prefix)
{
    return int(std::count_if(l.begin(), l.end(), [&](const QString& s) { return s.startsWith(prefix); }));
}

// The parts of the prints written while it lives, as they were painted.
struct SeeParts {
    std::vector<QByteArray> last;
    int prints = 0;
    std::function<void(std::vector<QByteArray>&)> change;
    SeeParts()
    {
        report::pdfPartsHook() = [this](std::vector<QByteArray>& parts) {
            ++prints;
            if (change)
                change(parts);
            last = parts;
        };
    }
    ~SeeParts() { report::pdfPartsHook() = nullptr; }
};

}  // namespace

TEST(PdfParts, ALargePrintReadsBackAsThePdfOfOneWriter)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one processor: a print is painted by one writer";
    QTemporaryDir dir;
    const int pages = 136;
    const Document doc = manyPages(pages);
    const QString one = dir.filePath(QStringLiteral("uno.pdf"));
    writeWithOneWriter(doc, one);
    SeeParts parts;
    const QString joined = dir.filePath(QStringLiteral("parti.pdf"));
    QString why;
    ASSERT_TRUE(report::writePdf(doc, joined, &why)) << why.toStdString();
    ASSERT_EQ(parts.prints, 1);
    // A part for each processor, of eight pages at least.
    EXPECT_EQ(parts.last.size(), size_t(std::min(QThread::idealThreadCount(), pages / 8)));

    // The first page of each part, and the last page.
    QList<int> lookAt;
    const std::vector<size_t> from = report::pdfParts(size_t(pages));
    for (size_t k = 0; k + 1 < from.size(); ++k)
        lookAt << int(from[k]) + 1;
    lookAt << pages;
    const Reading expected = read(one, lookAt), got = read(joined, lookAt);
    EXPECT_EQ(got.errors, QByteArray());
    EXPECT_EQ(count(got.pages, QStringLiteral("<page ")), pages);
    EXPECT_EQ(got.pages, expected.pages);
    EXPECT_EQ(got.images.size(), 2 * pages);  // each picture and its transparency
    EXPECT_EQ(got.images, expected.images);
    ASSERT_EQ(got.looks.size(), lookAt.size());
    for (qsizetype i = 0; i < lookAt.size(); ++i) {
        EXPECT_FALSE(got.looks[i].isEmpty());
        EXPECT_TRUE(got.looks[i] == expected.looks[i]) << "page " << lookAt[i];
    }
    EXPECT_TRUE(got.pages.contains(QStringLiteral("<page width=\"595.000000\" height=\"842.000000\">")));
    EXPECT_TRUE(got.pages.contains(QStringLiteral("<page width=\"595.000000\" height=\"420.000000\">")));
    const QStringList lines = reporttest::pdfLines(joined);
    for (const char* line : {"Pagina 136", "€ 1.234,50", "àèéìòù ÀÈÉ (35)", "Totale € 24,00 — Ombrellone"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    const Tool info = run(QStringLiteral("pdfinfo"), {joined});
    EXPECT_TRUE(info.out.contains("Title:           Situazione")) << info.out.toStdString();
    // The stock checker finds nothing wrong in the file's structure or streams.
    const Tool check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), joined});
    EXPECT_TRUE(check.out.contains("No syntax or stream encoding errors found")) << check.out.toStdString();
    EXPECT_EQ(check.err, QByteArray());

    // A small print stays with one writer.
    ASSERT_TRUE(report::writePdf(manyPages(63), dir.filePath(QStringLiteral("piccola.pdf"))));
    EXPECT_EQ(parts.prints, 1);
    EXPECT_EQ(reporttest::pdfPages(dir.filePath(QStringLiteral("piccola.pdf"))), 63);
}

TEST(PdfParts, APrintIsCutIntoRunsOfPagesOneForEachProcessor)
{
    const size_t processors = size_t(std::max(1, QThread::idealThreadCount()));
    const struct {
        size_t pages, parts;
    } cases[] = {
        {1, 1}, {63, 1}, {64, std::min<size_t>(processors, 8)}, {70, std::min<size_t>(processors, 8)},
        {135, std::min<size_t>(processors, 16)}, {1911, std::min<size_t>(processors, 32)},
        {100000, std::min<size_t>(processors, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        const std::vector<size_t> from = report::pdfParts(c.pages);
        ASSERT_EQ(from.size(), c.parts + 1);
        EXPECT_EQ(from.front(), 0u);
        EXPECT_EQ(from.back(), c.pages);
        // Every page in one part, in order, and no part much larger than another.
        for (size_t k = 0; k < c.parts; ++k) {
            const size_t size = from[k + 1] - from[k];
            EXPECT_GE(size, c.parts > 1 ? 8u : 1u) << k;
            EXPECT_LE(size, c.pages / c.parts + 1) << k;
        }
    }
}

TEST(PdfParts, APartThatCannotBeJoinedLeavesThePrintToOneWriter)
{
    // Two small parts as the writer makes them.
    const Document doc = manyPages(4);
    std::vector<QByteArray> parts(2);
    for (int k = 0; k < 2; ++k) {
        QBuffer b(&parts[size_t(k)]);
        b.open(QIODevice::WriteOnly);
        QPdfWriter w(&b);
        w.setResolution(1200);
        Document half;
        half.pages = {doc.pages[size_t(2 * k)], doc.pages[size_t(2 * k + 1)]};
        ASSERT_TRUE(report::paintDocument(half, w));
    }
    ASSERT_NE(report::pdf::join(parts, {2, 2}), nullptr);

    // The same bytes' length each time: the offsets stay right and only the change is wrong.
    auto replaced = [](QByteArray part, const QByteArray& what, const QByteArray& with) {
        const qsizetype at = part.lastIndexOf(what);
        return at < 0 ? QByteArray() : part.replace(at, what.size(), with);
    };
    const struct {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
    } cases[] = {
        {"cut short", [](const QByteArray& p) { return p.left(p.size() - 40); }},
        {"encrypted", [&](const QByteArray& p) { return replaced(p, "/Info 1 0 R", "/Encrypt 1 0 R"); }},
        {"object stream", [&](const QByteArray& p) { return replaced(p, "/Type /ExtGState", "/Type /ObjStm   "); }},
        {"table stream", [&](const QByteArray& p) { return replaced(p, "\nxref\n", "\nxrex\n"); }},
        {"stream length",
         [](const QByteArray& p) {
             // A length written in the stream's dictionary, its first figure changed.
             const auto m = QRegularExpression(QStringLiteral("/Length (\\d)\\d*\n")).match(QString::fromLatin1(p));
             if (!m.hasMatch())
                 return QByteArray();
             QByteArray q = p;
             const char f = q[m.capturedStart(1)];
             q[m.capturedStart(1)] = char(f < '5' ? f + 4 : f - 4);
             return q;
         }},
        {"reference to a free object", [&](const QByteArray& p) { return replaced(p, " 00000 n \n", " 00000 f \n"); }},
        {"other generation", [&](const QByteArray& p) { return replaced(p, "/Parent 3 0 R", "/Parent 3 1 R"); }},
        {"no page tree", [&](const QByteArray& p) { return replaced(p, "/Type /Pages\n", "/Type /Page \n"); }},
        {"not a PDF", [](const QByteArray&) { return QByteArray("%PDF-1.4\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QByteArray> damaged = parts;
        damaged[1] = c.damage(parts[1]);
        ASSERT_FALSE(damaged[1].isEmpty());
        EXPECT_EQ(report::pdf::join(damaged, {2, 2}), nullptr);
    }
    EXPECT_EQ(report::pdf::join(parts, {2, 3}), nullptr);  // a page missing

    // A large print with a part it cannot join is written again by one writer.
    if (QThread::idealThreadCount() < 2)
        return;
    QTemporaryDir dir;
    const Document many = manyPages(64);
    SeeParts see;
    see.change = [](std::vector<QByteArray>& p) { p.back().chop(40); };
    const QString path = dir.filePath(QStringLiteral("Stampa.pdf"));
    ASSERT_TRUE(report::writePdf(many, path));
    EXPECT_EQ(see.prints, 1);
    const QString one = dir.filePath(QStringLiteral("uno.pdf"));
    writeWithOneWriter(many, one);
    const Reading got = read(path, {64}), expected = read(one, {64});
    EXPECT_EQ(got.errors, QByteArray());
    EXPECT_EQ(count(got.pages, QStringLiteral("<page ")), 64);
    EXPECT_EQ(got.pages, expected.pages);
    EXPECT_EQ(got.looks, expected.looks);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("Stampa.pdf"), QStringLiteral("uno.pdf")}));
}
