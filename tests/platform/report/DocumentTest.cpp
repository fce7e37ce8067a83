// The painting of laid-out pages: lines in a fixed-pitch font keep every word
// at its column, on the screen and in the PDF, whatever blanks stand between.
#include "ReportSupport.h"

#include "platform/report/Document.h"
#include "platform/report/PdfCompression.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <zlib.h>

using report::Document;
using report::Page;
using report::PageItem;

namespace {

// The font of a print's text as the engine makes it.
QFont printFont(const QString& family, double size, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (family.contains(QLatin1String("Mono")))
        f.setStyleHint(QFont::Monospace);
    return f;
}

PageItem textItem(const QFont& font, double top, const QStringList& lines, Qt::Alignment align = Qt::AlignLeft)
{
    QImage probe(1, 1, QImage::Format_ARGB32);
    probe.setDotsPerMeterX(int(1200 / 0.0254));
    probe.setDotsPerMeterY(int(1200 / 0.0254));
    const QFontMetricsF m(font, &probe);
    PageItem it;
    it.kind = PageItem::Kind::Text;
    it.font = font;
    it.lines = lines;
    it.lineHeight = m.lineSpacing() * 25.4 / 1200;
    it.ascent = m.ascent() * 25.4 / 1200;
    it.align = align;
    it.rect = QRectF(5, top, 150, lines.size() * it.lineHeight);
    return it;
}

// Lines with runs of blanks inside, at their ends, alone, and characters of every kind.
Document sample()
{
    const QStringList lines = {
        QStringLiteral("A1    B22   Città   1.234,50     |  x"),
        QStringLiteral("   leading blanks and trailing   "),
        QStringLiteral("      "),
        QStringLiteral("Ombrellone (35)  Cabina (4)  àèéìòù ÀÈÉ ç ñ € ° ' \" & < >"),
        QStringLiteral("-----------SITUAZIONE DEL: 01/07/2026-----------"),
        QStringLiteral("a\tb  \u200bc  ǅ  \u0301x  \u4e2d"),  // a tab, a format character, a mark, another script
    };
    Page p;
    p.size = QSizeF(170, 80);
    p.items.push_back(textItem(printFont(QStringLiteral("Liberation Mono"), 8), 5, lines));
    p.items.push_back(textItem(printFont(QStringLiteral("Liberation Mono"), 8, true), 30,
                               {QStringLiteral("  P12    Rossi Mario      3 ombrelloni  ")}));
    p.items.push_back(textItem(printFont(QStringLiteral("Liberation Mono"), 6.5), 36,
                               {QStringLiteral("Totale    12,00"), QStringLiteral("Iva  22%   2,64")},
                               Qt::AlignRight));
    p.items.push_back(textItem(printFont(QStringLiteral("Liberation Sans"), 9), 45,
                               {QStringLiteral("Proportional   text   is   drawn   as   text")}));
    Document d;
    d.title = QStringLiteral("Prova");
    d.pages.push_back(p);
    return d;
}

// The page painted as every text line was drawn before: each line whole, blanks and all.
void paintAsText(const Page& page, QPainter& painter)
{
    QPaintDevice* dev = painter.device();
    const double sx = dev->logicalDpiX() / 25.4, sy = dev->logicalDpiY() / 25.4;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& it : page.items) {
        painter.setFont(it.font);
        painter.setPen(it.color);
        const QFontMetricsF m(it.font, dev);
        for (int i = 0; i < it.lines.size(); ++i) {
            const QString& line = it.lines[i];
            if (line.isEmpty())
                continue;
            double x = it.rect.left() * sx;
            if (it.align & Qt::AlignRight)
                x += it.rect.width() * sx - m.horizontalAdvance(line);
            painter.drawText(QPointF(x, (it.rect.top() + i * it.lineHeight + it.ascent) * sy), line);
        }
    }
}

QImage picture(const Page& page, bool asText)
{
    QImage img(int(page.size.width() * 600 / 25.4), int(page.size.height() * 600 / 25.4), QImage::Format_ARGB32);
    img.setDotsPerMeterX(int(600 / 0.0254));
    img.setDotsPerMeterY(int(600 / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    if (asText)
        paintAsText(page, painter);
    else
        report::paintPage(page, painter);
    painter.end();
    return img;
}

// The words pdftotext finds in a PDF, each with its box.
QStringList wordBoxes(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression word(QStringLiteral("<word [^>]*>[^<]*</word>"));
    QStringList out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto m = word.globalMatch(html); m.hasNext();)
        out << m.next().captured(0);
    return out;
}

}  // namespace

TEST(Document, FixedPitchLinesKeepTheirWordsAtTheirColumns)
{
    const Document doc = sample();
    // The same picture as drawing each line whole.
    const QImage painted = picture(doc.pages.front(), false);
    const QImage whole = picture(doc.pages.front(), true);
    EXPECT_TRUE(painted == whole);
    // Not a blank page that matches a blank page.
    EXPECT_NE(painted, [&] {
        QImage white = painted;
        white.fill(Qt::white);
        return white;
    }());

    // The PDF has the same words in the same boxes, and reads the same line by line.
    QTemporaryDir dir;
    const QString now = dir.filePath(QStringLiteral("ora.pdf")), before = dir.filePath(QStringLiteral("prima.pdf"));
    ASSERT_TRUE(report::writePdf(doc, now));
    {
        QPdfWriter writer(before);
        writer.setResolution(1200);
        report::preparePage(writer, doc.pages.front());
        QPainter painter(&writer);
        paintAsText(doc.pages.front(), painter);
    }
    const QStringList boxes = wordBoxes(now);
    EXPECT_EQ(boxes, wordBoxes(before));
    EXPECT_TRUE(boxes.filter(QStringLiteral(">1.234,50<")).size() == 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reporttest::pdfLines(now, true), reporttest::pdfLines(before, true));
}

// Painted together, the glyphs of a page keep the order the page gives:
// what covers a line covers it, what stands over a rule or box stays over it,
// another colour over a line stays on top, on the screen and in the PDF.
TEST(Document, GatheredLinesKeepThePaintingOrder)
{
    const QFont mono = printFont(QStringLiteral("Liberation Mono"), 8);
    const QFont bold = printFont(QStringLiteral("Liberation Mono"), 8, true);
    const auto text = [&](const QFont& f, double top, const QString& line, QColor color = Qt::black, double left = 5) {
        PageItem it = textItem(f, top, {line});
        it.rect.moveLeft(left);
        it.color = color;
        return it;
    };
    const auto box = [](const QRectF& r, QColor fill) {
        PageItem it;
        it.kind = PageItem::Kind::Box;
        it.rect = r;
        it.pen = 0;
        it.fill = fill;
        return it;
    };
    struct Case {
        const char* name;
        std::vector<PageItem> items;
    };
    const std::vector<Case> cases = {
        {"a box over a line hides it, a line after the box stands over it",
         {text(mono, 5, QStringLiteral("HIDDEN HIDDEN HIDDEN")), box(QRectF(4, 4, 60, 6), Qt::white),
          text(mono, 5, QStringLiteral("over the box"), Qt::blue), text(mono, 20, QStringLiteral("below, plain"))}},
        {"a red line over a black one, then black again over the red",
         {text(mono, 5, QStringLiteral("XXXXXXXXXXXXXXXXXXXX")), text(bold, 5, QStringLiteral("OOOOOOOOOOOOOOOOOOOO"), Qt::red),
          text(mono, 5, QStringLiteral("IIIIIIIIIIIIIIIIIIII")), text(bold, 9, QStringLiteral("next line, bold"), Qt::red)}},
        {"bold and plain lines in turn, and a line drawn as text between them",
         {text(bold, 5, QStringLiteral(" - Ombrellone   N° 12")), text(mono, 8.5, QStringLiteral("Rossi Marco 12")),
          text(mono, 12, QStringLiteral("\u4e2d\u6587 ok")), text(bold, 15.5, QStringLiteral(" - Lettino   N° 1201")),
          text(mono, 12, QStringLiteral("      WWWW"), Qt::darkGreen)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.size = QSizeF(90, 30);
        p.items = c.items;
        // Item after item, each line drawn whole where it stands.
        QImage expected(int(90 * 600 / 25.4), int(30 * 600 / 25.4), QImage::Format_ARGB32);
        expected.setDotsPerMeterX(int(600 / 0.0254));
        expected.setDotsPerMeterY(int(600 / 0.0254));
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            for (const PageItem& it : p.items) {
                Page one;
                one.size = p.size;
                one.items = {it};
                if (it.kind == PageItem::Kind::Text)
                    paintAsText(one, painter);
                else
                    report::paintPage(one, painter);
            }
        }
        EXPECT_TRUE(picture(p, false) == expected);
        // The PDF's words as well.
        QTemporaryDir dir;
        Document now;
        now.pages = {p};
        const QString pdf = dir.filePath(QStringLiteral("ora.pdf")), before = dir.filePath(QStringLiteral("prima.pdf"));
        ASSERT_TRUE(report::writePdf(now, pdf));
        {
            QPdfWriter writer(before);
            writer.setResolution(1200);
            report::preparePage(writer, p);
            QPainter painter(&writer);
            for (const PageItem& it : p.items) {
                Page one;
                one.size = p.size;
                one.items = {it};
                if (it.kind == PageItem::Kind::Text)
                    paintAsText(one, painter);
                else
                    report::paintPage(one, painter);
            }
        }
        // Words standing on one another have no reading order: the same words in the same boxes.
        QStringList words = wordBoxes(pdf), wordsBefore = wordBoxes(before);
        words.sort();
        wordsBefore.sort();
        EXPECT_EQ(words, wordsBefore);
        EXPECT_FALSE(words.isEmpty());
    }
}

namespace {

// The bytes of one deflate stream started through deflateInit, as Qt's PDF
// writer starts its pages.
QByteArray deflated(const QByteArray& in, int level)
{
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&z, uLong(in.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : QByteArray();
}

// The same bytes through zlib's one-call form at a given level.
QByteArray compressed(const QByteArray& in, int level)
{
    uLongf n = compressBound(uLong(in.size()));
    QByteArray out(int(n), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.constData()),
                  uLong(in.size()), level) != Z_OK)
        return {};
    out.resize(int(n));
    return out;
}

}  // namespace

TEST(Document, PagesCompressFasterOnlyWhileAPrintRuns)
{
    // What the libraries call is this program's entry point.
    ASSERT_TRUE(report::FastPdfCompression::active());
    QByteArray page;
    for (int i = 0; i < 4000; ++i)
        page += QByteArray::number(i * 7.25, 'f', 6) + " 0 Td <" + QByteArray::number(i % 61, 16) + "> Tj\n";
    // Outside a print every level is zlib's own, the default one too.
    EXPECT_EQ(deflated(page, Z_DEFAULT_COMPRESSION), compressed(page, 6));
    EXPECT_EQ(deflated(page, 9), compressed(page, 9));
    EXPECT_NE(compressed(page, 6), compressed(page, report::FastPdfCompression::kLevel));
    {
        const report::FastPdfCompression print;
        EXPECT_EQ(deflated(page, Z_DEFAULT_COMPRESSION), compressed(page, report::FastPdfCompression::kLevel));
        EXPECT_EQ(deflated(page, 9), compressed(page, 9));
        EXPECT_EQ(deflated(page, 1), compressed(page, 1));
        // Another thread's compression, begun while this one prints, is zlib's own.
        QByteArray other;
        std::thread([&] { other = deflated(page, Z_DEFAULT_COMPRESSION); }).join();
        EXPECT_EQ(other, compressed(page, 6));
    }
    EXPECT_EQ(deflated(page, Z_DEFAULT_COMPRESSION), compressed(page, 6));
    // What comes out inflates back to the page.
    const QByteArray fast = [&] {
        const report::FastPdfCompression print;
        return deflated(page, Z_DEFAULT_COMPRESSION);
    }();
    uLongf n = uLongf(page.size());
    QByteArray back(page.size(), Qt::Uninitialized);
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &n, reinterpret_cast<const Bytef*>(fast.constData()),
                         uLong(fast.size())),
              Z_OK);
    EXPECT_EQ(back, page);
}
