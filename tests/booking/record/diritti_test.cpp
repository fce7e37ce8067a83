// The booking window's buttons that open another window, clicked by a user
// with the bookings right only and by one who holds every right: the
// holder's card, the price list, the document made from the booking and the
// booking's linked documents each honour the right their menu checks. The
// document made by a user without the documents right is still stored and
// printable (it is the booking's settlement), and opens read-only.
#include "Prenotazioni.h"

#include "customers/F_SchedaAnagrafica.h"
#include "documents/SolaLettura.h"
#include "documents/model/DocumentoNew_E.h"
#include "prices/F_ListinoSpiaggia.h"
#include "platform/report/Report.h"
#include "support/ui_input.h"
#include "support/utente_banco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace prova;

namespace {

enum class Atteso { NonAperta, SolaLettura, Aperta };

class Diritti : public Prenotazioni {
protected:
    void SetUp() override
    {
        Prenotazioni::SetUp();
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
    }
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        Prenotazioni::TearDown();
    }
    // The booking with its holder's card, shown.
    F_PrenotazioneSpiaggia& Mostra(int indice, int scheda)
    {
        auto& f = ApriPren(indice);
        booking::CopiaIntestatario c;
        c.RagSociale = S("Rossi Mario");
        c.IndiceCliente = scheda;
        f.Righe->ImpostaIntestatario(c);
        f.activateWindow();
        Attendi(10);
        return f;
    }
    // "Crea Documento..." and "Trasforma in" of the payments panel, by mouse.
    void CreaDocumento(F_PrenotazioneSpiaggia& f)
    {
        auto& p = f.Pagamenti->P();
        p.CaricaSaldo(true, S("10/07/2025"), S("Saldo"), S("Contanti"));
        f.Pagamenti->EmettiSaldo->SetValue(true);
        p.EmettiSaldo_MouseUp();
        f.Pagamenti->ImportoRicevutaDaEmettere->SetText(S("150"));
        ASSERT_TRUE(f.Pagamenti->EmettiDocumento->Enabled());
        ASSERT_TRUE(f.Pagamenti->EmettiDocumento->isVisible());
        test::userClick(f.Pagamenti->EmettiDocumento);
        ASSERT_TRUE(f.FrameCreaDoc->Visible());
        auto* trasforma = f.Ctl<ui::CommandButton>(S("TrasformaIn"));
        ASSERT_TRUE(trasforma->isVisible());
        test::userClick(trasforma);
        Attendi(20);
    }
    // A double click on the first linked document, answered OK.
    void ApriCollegato(F_PrenotazioneSpiaggia& f)
    {
        ui::FlexGrid* g = f.Pagamenti->GrigliaDocumentiCollegati;
        f.Pagamenti->P().AggiornaDocumentiCollegati_Click();
        ASSERT_GE(g->Rows(), 2);
        ASSERT_TRUE(g->isVisible());
        dialoghi->Answer(ui::vbOK);
        const QPoint p = g->viewport()->mapFrom(g, g->cellRect(1, 0).center());
        test::mouse(g->viewport(), QEvent::MouseButtonPress, p);
        test::mouse(g->viewport(), QEvent::MouseButtonRelease, p);
        test::mouse(g->viewport(), QEvent::MouseButtonDblClick, p);
        test::mouse(g->viewport(), QEvent::MouseButtonRelease, p);
        Attendi(20);
    }
};

}  // namespace

TEST_F(Diritti, EveryButtonThatOpensAWindowHonoursTheRightOfItsMenu)
{
    const int scheda = Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("1")}, {S("RagSociale"), S("Rossi Mario")}});
    const int indice = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("15/07/2025"))});

    struct Caso {
        bool tutti;
        const char* pulsante;
        Atteso atteso;
    };
    const Caso casi[] = {
        {false, "Command21", Atteso::NonAperta},                 // the holder's card
        {false, "Command11", Atteso::NonAperta},                 // "Listino ..."
        {false, "EmettiDocumento", Atteso::SolaLettura},         // "Crea Documento..." then "Trasforma in"
        {false, "GrigliaDocumentiCollegati", Atteso::SolaLettura},
        {true, "Command21", Atteso::Aperta},
        {true, "Command11", Atteso::Aperta},
        {true, "EmettiDocumento", Atteso::Aperta},
        {true, "GrigliaDocumentiCollegati", Atteso::Aperta},
    };
    int documenti = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.pulsante) + (c.tutti ? " (every right)" : " (bookings right only)"));
        test::AccediComeBagnino(c.tutti);
        F_PrenotazioneSpiaggia& f = Mostra(indice, scheda);
        const QString pulsante = S(c.pulsante);
        if (pulsante == QLatin1String("Command21")) {
            // Disabled, as "Listino ...", for a user without the right.
            EXPECT_EQ(f.Righe->Command21->Enabled(), c.atteso == Atteso::Aperta);
            test::userClick(f.Righe->Command21);
            Attendi(10);
            if (c.atteso == Atteso::NonAperta)
                f.Righe->Command21_Click();  // the handler refuses too
            auto* s = ui::Forms::find<customers::F_SchedaAnagrafica>();
            EXPECT_EQ(s != nullptr && s->isVisible(), c.atteso == Atteso::Aperta);
        } else if (pulsante == QLatin1String("Command11")) {
            EXPECT_EQ(f.Righe->Command11->Enabled(), c.atteso == Atteso::Aperta);
            test::userClick(f.Righe->Command11);
            Attendi(10);
            if (c.atteso == Atteso::NonAperta)
                f.Righe->Command11_Click();  // the handler refuses too
            auto* l = ui::Forms::find<prices::F_ListinoSpiaggia>();
            EXPECT_EQ(l != nullptr && l->isVisible(), c.atteso == Atteso::Aperta);
        } else {
            QVariant numero;
            if (pulsante == QLatin1String("EmettiDocumento")) {
                CreaDocumento(f);
                ++documenti;
                numero = Valore(S("SELECT NroDoc FROM Testate ORDER BY Indice DESC"));
            } else {
                ApriCollegato(f);
                numero = f.Pagamenti->GrigliaDocumentiCollegati->TextMatrix(1, 2).toInt();
            }
            // Stored in every case: the settlement of 150,00 with its row.
            ASSERT_EQ(Conta(S("SELECT Count(*) FROM Testate")), documenti);
            EXPECT_GE(Conta(S("SELECT Count(*) FROM Righe WHERE NroDoc = ?"), {numero}), 1);
            EXPECT_EQ(Valore(S("SELECT Totale FROM Testate WHERE NroDoc = ?"), {numero}).toDouble(), 150);
            auto* w = ui::Forms::find<documents::DocumentoNew_E>();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(w->NroDoc->Text(), numero.toString());
            if (c.atteso == Atteso::SolaLettura) {
                prova::VerificaSolaLettura(*w, *dialoghi, nullptr);
                // Printable all the same: the direct print into a PDF holds it.
                ASSERT_TRUE(w->StampaPdf->Visible());
                w->AbilitaStampaPdf->SetValue(ui::vbChecked);
                const QString pdf = QDir(Cartella()).filePath(S("%1.pdf").arg(S(c.pulsante)));
                dialoghi->ChooseFile(pdf);
                test::userClick(w->StampaDiretta);
                EXPECT_EQ(dialoghi->Pending(), 0);
                EXPECT_TRUE(QFile::exists(pdf));
                EXPECT_GT(QFileInfo(pdf).size(), 0);
            } else {
                prova::VerificaModificabile(*w);
            }
            w->DocumentoModificato = false;
        }
        f.PrenotazioneModificata = false;  // the settlement typed into the panel is not asked about
        ui::Forms::UnloadAll();
        Attendi(10);
    }
    EXPECT_EQ(dialoghi->Pending(), 0);
}
