// The direct print to the PDF printer asks for its file with "Salva in PDF",
// proposing <the program's documents folder>/<title>.pdf in a folder that exists.
#include "core/ServiziStampa.h"
#include "core/Stampanti.h"
#include "platform/report/Report.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PdfProposto, SalvaInPdfProponeLaCartellaDocumentiDelProgrammaCreandola)
{
    QTemporaryDir radice;
    ASSERT_TRUE(radice.isValid());
    struct Ripristina {
        ~Ripristina()
        {
            qunsetenv("ONDARIS_DOCUMENTS_DIR");
            sys::SetHomeRoot(QString());
            report::resetHooks();
        }
    } ripristina;
    core::CollegaServiziStampa();

    // The folder of a new account, and the one ONDARIS_DOCUMENTS_DIR names: neither exists yet.
    const QString casa = radice.filePath(QStringLiteral("casa"));
    const QString altrove = radice.filePath(QStringLiteral("altrove/Documenti Ondaris"));
    sys::SetHomeRoot(casa);
    for (const QString& attesa : {casa + QStringLiteral("/Documents"), altrove}) {
        SCOPED_TRACE(attesa.toStdString());
        if (attesa == altrove)
            qputenv("ONDARIS_DOCUMENTS_DIR", altrove.toUtf8());
        ASSERT_EQ(sys::DocumentsFolder(), attesa);
        ASSERT_FALSE(QFileInfo::exists(attesa));
        ui::ScriptedDialogs dialoghi;
        dialoghi.CancelFile();
        const report::PrintJob job = report::openPrintJob(report::printers::pdfName(), QStringLiteral("Fattura"), 1,
                                                          QString(), QStringLiteral("Fattura 12/2024"));
        EXPECT_EQ(job.error, report::err::Cancelled);
        ASSERT_EQ(dialoghi.Requests().size(), 1u);
        const ui::DialogRecord& d = dialoghi.Last();
        EXPECT_EQ(d.kind, ui::DialogKind::SaveFile);
        EXPECT_EQ(d.title, QStringLiteral("Salva in PDF"));
        EXPECT_EQ(d.defaultText, QDir(attesa).filePath(QStringLiteral("Fattura 12-2024.pdf")));
        EXPECT_EQ(d.initDir, attesa);
        EXPECT_TRUE(QFileInfo(attesa).isDir());
    }
}

}  // namespace
