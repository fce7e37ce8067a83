// The configured printers found among the installed ones.
#include "core/Stampanti.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Checks how the configured printer names are matched against a list of installed printers that
// the tests supply. The fixture swaps that list in, a test sets a configured name, and the look-up
// returns whether it found a match and leaves the printer in a global. Names, results and list are
// process-wide, so they are reset around each test.
class Stampanti : public ::testing::Test {
protected:
    void SetUp() override { AzzeraValoriGlobali(); }
    void TearDown() override
    {
        ImpostaElencoStampanti({});
        AzzeraValoriGlobali();
    }
    void installate(QList<Stampante> s)
    {
        // The list is captured by value because the function is called later, when the parameter s
        // is gone.
        ImpostaElencoStampanti([s] { return s; });
    }
};

Stampante st(const char* nome, bool pdf = false)
{
    return {QString::fromUtf8(nome), QStringLiteral("driver"), QStringLiteral("porta"), pdf};
}

}  // namespace

TEST_F(Stampanti, PdfFallsBackToPDFCreatorAndPrefersTheConfiguredOne)
{
    installate({st("Laser"), st("PDFCreator", true), st("Ufficio PDF")});
    EXPECT_TRUE(TrovaStampantePdf());  // prnPdf empty
    // Neither the first printer of the list nor the one merely named "Ufficio PDF" is taken.
    EXPECT_EQ(StampantePdf.DeviceName, QStringLiteral("PDFCreator"));
    NomeStampantePdf = QStringLiteral("Ufficio PDF");
    EXPECT_TRUE(TrovaStampantePdf());
    EXPECT_EQ(StampantePdf.DeviceName, QStringLiteral("Ufficio PDF"));
}

TEST_F(Stampanti, NamesMatchExactlyAndAFailedLookUpKeepsThePrinter)
{
    installate({st("Laser"), st("Pos80")});
    NomeStampanteDocumenti = QStringLiteral("laser");
    EXPECT_FALSE(TrovaStampanteDocumenti());
    NomeStampanteDocumenti = QStringLiteral("Laser");
    EXPECT_TRUE(TrovaStampanteDocumenti());
    NomeStampantePos = QStringLiteral("Pos80");
    EXPECT_TRUE(TrovaStampantePos());
    EXPECT_EQ(StampantePos.DeviceName, QStringLiteral("Pos80"));

    installate({});
    EXPECT_FALSE(TrovaStampanteDocumenti());
    EXPECT_FALSE(TrovaStampantePos());
    EXPECT_FALSE(TrovaStampantePdf());
    EXPECT_EQ(StampanteDocumenti.DeviceName, QStringLiteral("Laser"));
    EXPECT_EQ(StampantePos.DeviceName, QStringLiteral("Pos80"));
    NomeStampantePos.clear();
    // This printer's own name is empty too, so a plain comparison of the two names would match.
    installate({st("")});
    EXPECT_FALSE(TrovaStampantePos());  // an empty name matches no printer
}

TEST_F(Stampanti, TheSystemListAlwaysHoldsThePdfPrinter)
{
    const QList<Stampante> tutte = StampantiInstallate();
    ASSERT_FALSE(tutte.isEmpty());
    EXPECT_TRUE(TrovaStampantePdf());
    EXPECT_EQ(StampantePdf.DeviceName, QStringLiteral("PDFCreator"));
    EXPECT_TRUE(StampantePdf.Pdf);
}
