// A PDF refused by its folder (missing, failing, full) leaves no file of its
// own behind, and the reason is told in Italian; a file of that name that
// was there stays as it was. Both roads: the print to a PDF file and the PDF
// printer's job. The failing and the full folder are a FUSE file system of
// the test's own. The work file a killed print left goes at the next print
// or start, and nothing that may be another's with it.
#include "ReportSupport.h"

#include "platform/report/Document.h"
#include "platform/report/PdfFile.h"
#include "platform/report/Report.h"
#include "support/figlio.h"

#ifdef ONDARIS_FUSE3
#include "support/cartella_fuse.h"
#endif

#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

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

// The child of the killed print: a print to a PDF file begun, some pages
// painted, and then nothing more until it is killed.
TEST(PdfFileFiglio, StampaFinoAllaFine)
{
    const QString path = qEnvironmentVariable("ONDARIS_PDF_INTERROTTO");
    if (path.isEmpty())
        GTEST_SKIP() << "run by PdfFile.AKilledPrintsWorkFileGoesAtTheNextPrintOrStart";
    report::PrintJob job = report::openPrintJob(report::printers::pdfName(), QStringLiteral("Prova"), 1, path);
    ASSERT_TRUE(job.device) << job.message.toStdString();
    const report::Document doc = molte();
    QPainter p(job.device.get());
    for (int i = 0; i < 40; ++i) {
        if (i > 0)
            job.device->newPage();
        report::paintPage(doc.pages[size_t(i)], p);
    }
    test::Segnala("VIA");
    QThread::sleep(120);
}

TEST(PdfFile, AKilledPrintsWorkFileGoesAtTheNextPrintOrStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Stampa.pdf"));
    // A print killed: its hidden work file is left, named with its process.
    auto uccidi = [&] {
        const test::EsitoFiglio e =
            test::AvviaFiglio(QStringLiteral("PdfFileFiglio.StampaFinoAllaFine"), {{QStringLiteral("ONDARIS_PDF_INTERROTTO"), path}}, 0);
        EXPECT_FALSE(e.finito);
        const QStringList resto = Contenuto(dir.path()).filter(QRegularExpression(QStringLiteral("^\\.Stampa\\.pdf\\..*\\.tmp$")));
        EXPECT_EQ(resto.size(), 1) << Contenuto(dir.path()).join(QLatin1Char(' ')).toStdString();
        return resto.value(0);
    };
    const QString lasciato = uccidi();
    ASSERT_FALSE(lasciato.isEmpty());
    // The next print into the folder removes it.
    EXPECT_EQ(Scrivi(path), QStringList({QString(), QString()}));
    EXPECT_EQ(Contenuto(dir.path()), QStringList{QStringLiteral("Stampa.pdf")});

    // The start removes one too, and nothing that may be another's: a file of
    // another computer, one a running program holds, one of this process's
    // print under way, a link and a folder named as a work file.
    report::PdfFile inCorso(dir.filePath(QStringLiteral("InCorso.pdf")));
    ASSERT_TRUE(inCorso.begin(nullptr));
    const QString altro = uccidi();
    ASSERT_FALSE(altro.isEmpty());
    const QString coda = altro.section(QLatin1Char('.'), -2);  // "<process>-<n>@<computer>.tmp", the process gone
    auto crea = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    };
    crea(dir.filePath(QStringLiteral(".Altra.pdf.%1@altro-computer.tmp").arg(coda.section(QLatin1Char('@'), 0, 0))));
    const QString tenuto = dir.filePath(QStringLiteral(".Tenuta.pdf.") + coda);
    crea(tenuto);
    const int fd = ::open(QFile::encodeName(tenuto).constData(), O_RDWR | O_CLOEXEC);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    QTemporaryDir fuori;
    const QString altrove = fuori.filePath(QStringLiteral("Altrove.pdf"));
    crea(altrove);
    ASSERT_TRUE(QFile::link(altrove, dir.filePath(QStringLiteral(".Link.pdf.") + coda)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".Cartella.pdf.") + coda));
    QStringList atteso = Contenuto(dir.path());
    ASSERT_EQ(atteso.size(), 7);  // with the print made before
    atteso.removeOne(altro);

    report::removeLeftWorkFiles(dir.path());  // as the start does
    EXPECT_EQ(Contenuto(dir.path()), atteso);
    EXPECT_EQ(Leggi(altrove), QByteArray("%PDF-1.4\n"));
    // The lock let go, that file is left over too.
    ::close(fd);
    report::removeLeftWorkFiles(dir.path());
    atteso.removeOne(QFileInfo(tenuto).fileName());
    EXPECT_EQ(Contenuto(dir.path()), atteso);
}
