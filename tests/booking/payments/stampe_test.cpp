// The booking's prints through the report engine: the sheet, the receipt roll
// and the contract written as PDF files and read back.
#include "Finestra.h"
#include "support/ui_dialogs.h"

#include "platform/report/Report.h"
#include "platform/report/Template.h"

#include "platform/system/Shell.h"

#include <QDir>
#include <QProcess>

using namespace booking::payments;
using namespace ui;
using provapag::Pagamenti;
using provapag::S;

namespace {

// With the variable unset this is an empty string, and the template paths built on it then resolve
// against the working directory.
QString Sorgenti()
{
    return qEnvironmentVariable("ONDARIS_SOURCE_DIR");
}

// Runs the external pdftotext, whose last argument "-" sends the text to standard output, and
// "-layout" keeps words of one printed row on one line, so the tests can look for whole row
// fragments. If the tool cannot start, the result is empty and the searches for expected words
// fail.
QString TestoPdf(const QString& pdf)
{
    QProcess p;
    p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture that sends each print to one PDF file through the report hooks, with the templates taken
// from the source tree. Tests call Stampa() and then read the file back with TestoPdf().
class Stampe : public Pagamenti {
protected:
    void SetUp() override
    {
        // The base goes first: the window behind f must exist before its check box is set below.
        Pagamenti::SetUp();
        report::setTemplateFolder(QDir(Sorgenti()).filePath(S("templates")));
        // The lambda captures this and reads pdf only when a print asks for the file, so it can be
        // installed before pdf gets its value.
        report::hooks().choosePdfFile = [this](const QString&) { return pdf; };
        f->Ctl<ui::CheckBox>(S("AbilitaStampaPdf"))->SetValue(1);
        pdf = Cartella() + S("/stampa.pdf");
    }
    void TearDown() override
    {
        // The hook points into this fixture, so it is dropped before the fixture is torn down, and
        // the template folder goes back to empty for the tests that follow.
        report::resetHooks();
        report::setTemplateFolder(QString());
        Pagamenti::TearDown();
    }
    void Stampa(const QString& tipo)
    {
        // Removing the previous output makes the file's existence afterwards proof that this print
        // wrote it; the refusal check of the contract test relies on this too.
        QFile::remove(pdf);
        f->Ctl<ui::ComboBox>(S("TipoStampa"))->SetText(tipo);
        p->Command19_Click();
    }
    QString pdf;
};

}  // namespace

TEST(Modelli, SiLegganoTutti)
{
    for (const char* n : {"StampaPrenotazioneSpiaggia.rpt", "StampaPrenotazionePos60.rpt", "StampaPrenotazionePos80.rpt",
                          "ContrattoAffittoA4.rpt", "ContrattoAffittoA5.rpt"}) {
        // Caught inside the loop, so one unreadable template is reported by name and the remaining
        // ones are still loaded.
        try {
            const report::Template t = report::Template::load(QDir(Sorgenti()).filePath(S("templates/") + S(n)));
            if (QString::fromUtf8(n).startsWith(S("Contratto"))) {
                // Both contract sizes must keep their subreports in this order: the holder at 0,
                // the expenses at 1.
                EXPECT_EQ(t.subreportIndex(S("Intestatario")), 0);
                EXPECT_EQ(t.subreportIndex(S("Spese")), 1);
            }
        } catch (const report::TemplateError& e) {
            ADD_FAILURE() << n << ": " << e.message().toStdString();
        }
    }
}

TEST_F(Stampe, SchedaConESenzaPrezziEPos)
{
    TestDialogs d;
    const int indice = Esempio();
    Acconto("20/06/2025", "Acconto", "100,00", "Scontrino");
    // The expense is entered through the controls and registered, so the print is checked on a row
    // made the way the operator makes it.
    p->Spese().C().data->SetText(S("02/07/2025"));
    p->Spese().SetDescrizione(S("Pulizia straordinaria"));
    p->Spese().C().importo->SetText(S("12,50"));
    p->Spese().Registra_Click();

    Apri().Execute(S("UPDATE Configurazioni SET RagSociale = 'Bagni Azzurri', Piva = '01234567890', Tel = '0541 22334'"));
    Stampa(TipoStampaPrenotazione);
    ASSERT_TRUE(QFile::exists(pdf));
    QString t = TestoPdf(pdf);
    for (const char* atteso : {"Bagni Azzurri", "P.IVA 01234567890", "Tel. 0541 22334",
                               "PRENOTAZIONE N° 15 del 20/06/2025", "Rossi Mario", "3331234567", "Ombrellone", "12",
                               "Lettino", "150,00", "Pulizia straordinaria", "12,50", "100,00", "Scontrino", "Totale:"})
        EXPECT_TRUE(t.contains(S(atteso))) << atteso << "\n" << t.toStdString();
    // The lines went through the print's unit: the work table is as it was.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Stampa2")).toInt(), 0);
    EXPECT_EQ(p->UltimaRichiesta()->selectionFormula, SelezionePrenotazione(indice));

    Stampa(TipoStampaSenzaPrezzi);
    t = TestoPdf(pdf);
    // The description must still be there: it shows that the row was printed and only its amounts
    // and the total were left out.
    EXPECT_TRUE(t.contains(S("Lettino")));
    EXPECT_FALSE(t.contains(S("150,00")));
    EXPECT_FALSE(t.contains(S("Totale:")));

    core::StampantePosConfigurata = true;
    // The paper width picks the template: "80 mm" must lead to StampaPrenotazionePos80.rpt,
    // checked below.
    core::DimensionePos = S("80 mm");
    Stampa(TipoStampaPos);
    ASSERT_TRUE(QFile::exists(pdf));
    t = TestoPdf(pdf);
    // The roll cuts descriptions to fit: "Pulizia straordinaria" comes out as its first 11
    // characters, "Pulizia str", before the date.
    for (const char* atteso : {"PRENOTAZIONE N° 15", "Ombrellone N° 12", "Dal: 01/07/2025 al: 15/07/2025 N°: 2 Lettino",
                               "Pulizia str | 02/07/2025 |", "ACCONTI"})
        EXPECT_TRUE(t.contains(S(atteso))) << atteso << "\n" << t.toStdString();
    EXPECT_EQ(p->UltimaRichiesta()->reportFileName, S("StampaPrenotazionePos80.rpt"));
    core::StampantePosConfigurata = false;
    // The reply is queued before the print, because the refusal opens while the click is still
    // running.
    d.Answer(vbOK, S("Attenzione nessuna stampante pos configurata, impossibile stampare!"));
    Stampa(TipoStampaPos);
}

TEST_F(Stampe, ContrattoConIntestatarioSpeseEClausole)
{
    TestDialogs d;
    const int indice = Esempio();
    {
        db::Database db = Apri();
        db.Execute(S("UPDATE Configurazioni SET ClausoleContrattoPrenotazione = 'Il posto si libera alle 19.', "
                     "MostraClausoleContrattoPrenotazione = 1"));
        db.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'Vicino al bar' WHERE Indice = ?"), {indice});
        // Two rows alike except for description and package mark: "Lettino" with 0 must be
        // printed, "Contenuto pacchetto" with 1 must not.
        for (const auto& [desc, comp] : {std::pair{"Lettino", 0}, std::pair{"Contenuto pacchetto", 1}})
            Aggiungi(db, S("TabellaMovimentiSpiaggia"),
                     {{S("IndicePrenotazioneAssociata"), indice}, {S("Tipo"), S("Attrezzature")},
                      {S("Descrizione"), S(desc)}, {S("Numero"), S("2")}, {S("Qta"), 2.0}, {S("Avere"), 150.0},
                      {S("ComponentePacchetto"), comp}, {S("Dal"), QDate(2025, 7, 1)}, {S("Al"), QDate(2025, 7, 15)}});
        // A row written without the package mark is no package component.
        Aggiungi(db, S("TabellaMovimentiSpiaggia"),
                 {{S("IndicePrenotazioneAssociata"), indice}, {S("Tipo"), S("Attrezzature")},
                  {S("Descrizione"), S("Sdraio senza segno")}, {S("Qta"), 1.0}, {S("Avere"), 20.0},
                  {S("Dal"), QDate(2025, 7, 1)}, {S("Al"), QDate(2025, 7, 15)}});
        Aggiungi(db, S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
                 {{S("IndicePrenotazioneAssociata"), indice}, {S("RagSociale"), S("Rossi Mario")},
                  {S("ClienteIntestatario"), 1}, {S("CodiceFiscale"), S("RSSMRA80A01H294X")}});
        // A second person on the same booking with ClienteIntestatario 0: the contract names only
        // the holder, so this name must not appear.
        Aggiungi(db, S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
                 {{S("IndicePrenotazioneAssociata"), indice}, {S("RagSociale"), S("Bianchi Anna")},
                  {S("ClienteIntestatario"), 0}});
        Aggiungi(db, S("TabellaSpeseAggiuntive"),
                 {{S("IndicePrenotazioneAssociata"), indice}, {S("Data"), QDate(2025, 7, 2)},
                  {S("Descrizione"), S("Doccia calda")}, {S("Importo"), 3.0}});
    }
    // The expense was written straight to the archive, so the expenses part is loaded from there
    // before printing.
    p->Spese().Carica(LeggiSpese(indice));
    // Turns on the printing of notes, which "Vicino al bar" below depends on.
    f->StampaNote->SetValue(1);
    core::UtilizzaContrattoA4 = true;
    Stampa(TipoStampaContratto);
    ASSERT_TRUE(QFile::exists(pdf)) << p->UltimaRichiesta()->reportFileName.toStdString();
    const QString t = TestoPdf(pdf);
    for (const char* atteso : {"CONTRATTO DI AFFITTO", "Rossi Mario", "RSSMRA80A01H294X", "Lettino N° 2",
                               "Sdraio senza segno", "Doccia calda", "Vicino al bar", "Il posto si libera alle 19.",
                               "Firma del cliente"})
        EXPECT_TRUE(t.contains(S(atteso))) << atteso << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(S("Contenuto pacchetto")));
    EXPECT_FALSE(t.contains(S("Bianchi Anna")));
    EXPECT_FALSE(t.contains(S("segno N°")));  // a row without a place names none
    // The A5 contract names the row's place as well.
    core::UtilizzaContrattoA4 = false;
    Stampa(TipoStampaContratto);
    EXPECT_TRUE(TestoPdf(pdf).contains(S("Lettino N° 2"))) << TestoPdf(pdf).toStdString();
    core::UtilizzaContrattoA4 = true;

    // A total that is not positive is refused.
    f->Testo("Totale", S("0,00"));
    // Zero is the boundary case: it is refused just as a negative total would be.
    d.Answer(vbOK, S("Attenzione! Operazione non possibile.\rIl totale della prenotazione deve essere positivo."));
    Stampa(TipoStampaContratto);
    // Stampa() deleted the A5 contract first, so a missing file means the refused print wrote
    // nothing.
    EXPECT_FALSE(QFile::exists(pdf));
}

namespace {
// Stands in for the system launcher: it records each address and reports success without opening a
// browser, and it refuses to start programs.
struct LanciatoreFinto : sys::Launcher {
    QStringList aperti;
    bool openUrl(const QUrl& url) override
    {
        aperti << url.toString();
        return true;
    }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
};
}  // namespace

TEST_F(Stampe, OffertaDelDriverPdfApreSoloIndirizziWeb)
{
    TestDialogs d;
    LanciatoreFinto l;
    // The launcher is a local object registered by pointer, so it is unregistered at the end of
    // the test, before it goes out of scope.
    sys::SetLauncher(&l);
    d.Answer(vbNo);
    p->MessaggioScaricarePdfCreator();
    // The second button is the preselected one.
    EXPECT_EQ(d.Last().defaultButton, 2);
    EXPECT_EQ(d.Last().icon, vbInformation);
    EXPECT_TRUE(d.Last().text.startsWith(S("Per creare file PDF e/o inviare i documenti tramite EMAIL")));
    EXPECT_TRUE(l.aperti.isEmpty());
    d.Answer(vbYes);
    p->MessaggioScaricarePdfCreator();
    // The list was empty after the "No", so a size of 1 means that "Yes" opened exactly one
    // address; the assertion also guards the access to element 0.
    ASSERT_EQ(l.aperti.size(), 1);
    EXPECT_TRUE(l.aperti[0].startsWith(S("https://")));
    sys::SetLauncher(nullptr);
}
