// The rental contract of a booking saved by the booking window: every row it
// prints names the place it was booked with, on both forms (A4 and A5).
#include "Prenotazioni.h"

#include "booking/payments/PartePagamenti.h"
#include "core/Globali.h"
#include "platform/report/Report.h"

#include "support/ui_input.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace prova {
namespace {

QString TestoPdf(const QString& pdf)
{
    QProcess p;
    p.start(S("pdftotext"), {pdf, S("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Contratto : public Prenotazioni {
protected:
    void SetUp() override
    {
        Prenotazioni::SetUp();
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
        pdf = Cartella() + S("/contratto.pdf");
        report::hooks().choosePdfFile = [this](const QString&) { return pdf; };
        a4 = core::UtilizzaContrattoA4;
        a5 = core::UtilizzaContrattoA5;
    }
    void TearDown() override
    {
        core::UtilizzaContrattoA4 = a4;
        core::UtilizzaContrattoA5 = a5;
        report::resetHooks();
        report::setTemplateFolder(QString());
        Prenotazioni::TearDown();
    }
    QString pdf;
    bool a4 = false;
    bool a5 = false;
};

// Ombrellone N° 1 and Cabina N° 1, each with a deck chair, and the price row
// of the umbrella: each equipment row names its place's type and number, an
// item row the number of its place.
TEST_F(Contratto, OgniRigaNominaIlSuoPosto)
{
    Tipologia(S("3"), S("Cabina"));
    Posto(S("3"), S("1"), 5, 3);
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("15/07/2025")}, {S("3"), S("1"), S("01/07/2025"), S("15/07/2025")}});
    auto riga = [&](int tab, const char* codice, const char* descrizione, const char* tipo) {
        booking::RigaArticolo r = Riga(tab, S("01/07/2025"), S("15/07/2025"), S(codice), S("1"), S("10,00"), S(tipo));
        r[booking::colonna::Descrizione] = S(descrizione);
        return r;
    };
    f.Righe->ImpostaRigheGriglia({riga(1, "1", "Ombrellone", "Articolo"), riga(1, "L", "Lettino", "Attrezzatura"),
                                  riga(2, "L", "Lettino", "Attrezzatura"), riga(2, "F", "Famiglia", "Pacchetto")});
    f.Righe->ImpostaIntestatario({.Nome = S("Mario"), .Cognome = S("Rossi"), .Cellulare = S("333")});
    f.Registra_Click();
    ASSERT_TRUE(f.PrenotazioneRegistrata);

    f.Ctl<ui::CheckBox>(S("AbilitaStampaPdf"))->SetValue(1);
    for (bool moduloA4 : {true, false}) {
        SCOPED_TRACE(moduloA4 ? "A4" : "A5");
        core::UtilizzaContrattoA4 = moduloA4;
        core::UtilizzaContrattoA5 = !moduloA4;
        QFile::remove(pdf);
        f.Pagamenti->TipoStampa->SetText(S("Contratto"));
        test::click(f.Pagamenti->Command19->widget());
        Attendi(5);
        ASSERT_TRUE(QFile::exists(pdf));
        // The lines of the text, a description the narrow A5 column breaks put together again.
        const QString t = TestoPdf(pdf).simplified();
        for (const char* atteso : {"CONTRATTO DI AFFITTO", "Ombrellone N° 1", "Lettino – Ombrellone N° 1",
                                   "Lettino – Cabina N° 1", "Famiglia – Cabina N° 1"})
            EXPECT_TRUE(t.contains(S(atteso))) << atteso << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(S("Lettino N° 1"))) << t.toStdString();
        EXPECT_FALSE(t.contains(S("Ombrellone – "))) << t.toStdString();  // an item row: its place's number alone
    }
}

}  // namespace
}  // namespace prova
