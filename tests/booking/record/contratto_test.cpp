// The rental contract of a booking saved by the booking window: every row it
// prints names the place it was booked with, on both forms (A4 and A5).
#include "Prenotazioni.h"

#include "booking/payments/PartePagamenti.h"
#include "core/Globali.h"
#include "platform/report/Report.h"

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

TEST_F(Contratto, OgniRigaNominaIlSuoPosto)
{
    auto& f = Nuova({{S("1"), S("1"), S("01/07/2025"), S("15/07/2025")}, {S("2"), S("20"), S("01/07/2025"), S("15/07/2025")}});
    auto riga = [&](int tab, const char* codice, const char* descrizione, const char* tipo) {
        booking::RigaArticolo r = Riga(tab, S("01/07/2025"), S("15/07/2025"), S(codice), S("1"), S("10,00"), S(tipo));
        r[booking::colonna::Descrizione] = S(descrizione);
        return r;
    };
    f.Righe->ImpostaRigheGriglia({riga(1, "1", "Ombrellone", "Articolo"), riga(1, "L", "Sdraio", "Attrezzatura"),
                                  riga(2, "2", "Lettino", "Articolo")});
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
        f.Pagamenti->Command19_Click();
        ASSERT_TRUE(QFile::exists(pdf));
        const QString t = TestoPdf(pdf);
        for (const char* atteso : {"CONTRATTO DI AFFITTO", "Ombrellone N° 1", "Sdraio N° 1", "Lettino N° 20"})
            EXPECT_TRUE(t.contains(S(atteso))) << atteso << "\n" << t.toStdString();
    }
}

}  // namespace
}  // namespace prova
