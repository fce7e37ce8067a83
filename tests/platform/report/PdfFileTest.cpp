// A PDF refused by its folder (missing, failing, full) leaves no file of its
// own behind, and the reason is told in Italian; a file of that name that
// was there stays as it was. Both roads: the print to a PDF file and the PDF
// printer's job. The failing and the full folder are a FUSE file system of
// the test's own.
#include "ReportSupport.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#ifdef ONDARIS_FUSE3
#include "support/cartella_fuse.h"
#endif

#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

report::Document unaPagina()
{
    report::PageItem riga;
    riga.kind = report::PageItem::Kind::Text;
    riga.font = QFont(QStringLiteral("Liberation Sans"));
    riga.font.setPointSizeF(10);
    riga.lines = {QStringLiteral("Ombrellone 12")};
    riga.lineHeight = 5;
    riga.ascent = 4;
    riga.rect = QRectF(10, 10, 100, 5);
    report::Page p;
    p.size = QSizeF(210, 297);
    p.items.push_back(riga);
    report::Document d;
    d.title = QStringLiteral("Prova");
    d.pages.push_back(p);
    return d;
}

// A print painted in parts at once and joined.
report::Document molte()
{
    report::Document d = unaPagina();
    d.pages.resize(80, d.pages.front());
    return d;
}

// Both roads into `path`; the reason each gives, empty when it wrote the file.
QStringList Scrivi(const QString& path, const report::Document& doc = unaPagina())
{
    QStringList motivi;
    QString motivo;
    motivi << (report::writePdf(doc, path, &motivo) ? QString() : motivo);
    report::PrintJob job = report::openPrintJob(report::printers::pdfName(), QStringLiteral("Prova"), 1, path);
    if (job.device) {
        if (doc.pageCount() == 1) {
            QPainter p(job.device.get());
            report::paintPage(doc.pages.front(), p);
        } else {
            report::paintDocument(doc, *job.device);
        }
        motivi << (report::finishPrintJob(job) ? QString() : job.message);
    } else {
        motivi << job.message;
    }
    return motivi;
}

QStringList Contenuto(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray Leggi(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Atteso(const QString& path, const char* motivo)
{
    return QStringLiteral("Impossibile scrivere il file PDF \"%1\": %2").arg(path, QString::fromUtf8(motivo));
}

}  // namespace

TEST(PdfFile, AWholePrintIsTheOnlyFileItLeaves)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stampa.pdf"));
    EXPECT_EQ(Scrivi(path), QStringList({QString(), QString()}));
    EXPECT_EQ(Contenuto(dir.path()), QStringList{QStringLiteral("Stampa.pdf")});
    EXPECT_TRUE(Leggi(path).startsWith("%PDF"));
    EXPECT_EQ(reporttest::pdfLines(path), QStringList{QStringLiteral("Ombrellone 12")});
    EXPECT_EQ(Scrivi(path, molte()), QStringList({QString(), QString()}));
    EXPECT_EQ(reporttest::pdfLines(path), QStringList(80, QStringLiteral("Ombrellone 12")));

    // A folder missing, and a folder where the file's name is a folder.
    const QString manca = dir.filePath(QStringLiteral("Documenti/Stampa.pdf"));
    EXPECT_EQ(Scrivi(manca), QStringList(2, Atteso(manca, "la cartella non esiste.")));
    EXPECT_EQ(Scrivi(manca, molte()), QStringList(2, Atteso(manca, "la cartella non esiste.")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Cartella.pdf")));
    const QString cartella = dir.filePath(QStringLiteral("Cartella.pdf"));
    EXPECT_EQ(Scrivi(cartella), QStringList(2, Atteso(cartella, "esiste una cartella con lo stesso nome.")));
    EXPECT_EQ(Contenuto(dir.path()), QStringList({QStringLiteral("Cartella.pdf"), QStringLiteral("Stampa.pdf")}));
}

TEST(PdfFile, AFailingOrFullFolderKeepsNothingOfThePrint)
{
#ifndef ONDARIS_FUSE3
    GTEST_SKIP() << "built without libfuse3: no FUSE folder";
#else
    QTemporaryDir sotto, montaggio;
    ASSERT_TRUE(sotto.isValid() && montaggio.isValid());
    test::CartellaFuse cartella(sotto.path(), montaggio.path());
    if (!cartella.Montata())
        GTEST_SKIP() << "FUSE folder not available here: " << cartella.Motivo();
    {
        QFile vecchio(sotto.filePath(QStringLiteral("Vecchio.pdf")));
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("la stampa di ieri");
    }
    struct Caso {
        test::CartellaFuse::Modo modo;
        const char* nome;
        const char* motivo;
    } casi[] = {
        {test::CartellaFuse::Modo::Pieno, "Nuovo.pdf", "spazio su disco esaurito."},
        {test::CartellaFuse::Modo::Pieno, "Vecchio.pdf", "spazio su disco esaurito."},
        {test::CartellaFuse::Modo::ErroreIO, "Nuovo.pdf", "errore del disco o della rete."},
        {test::CartellaFuse::Modo::ErroreIO, "Vecchio.pdf", "errore del disco o della rete."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.motivo);
        SCOPED_TRACE(c.nome);
        const QString path = montaggio.filePath(QString::fromUtf8(c.nome));
        for (const report::Document& doc : {unaPagina(), molte()}) {
            cartella.ImpostaModo(c.modo);
            EXPECT_EQ(Scrivi(path, doc), QStringList(2, Atteso(path, c.motivo))) << doc.pageCount() << " pagine";
            cartella.ImpostaModo(test::CartellaFuse::Modo::Passa);
            EXPECT_EQ(Contenuto(sotto.path()), QStringList{QStringLiteral("Vecchio.pdf")});
            EXPECT_EQ(Leggi(sotto.filePath(QStringLiteral("Vecchio.pdf"))), QByteArray("la stampa di ieri"));
        }
    }
#endif
}
