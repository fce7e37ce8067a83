// Delivery notes turned into invoices in the document window, the program
// killed at random moments (a child process, this test program started
// again): every note has its invoice and its invoiced mark, or neither, no
// invoice number is taken twice, and converting again afterwards gives each
// note exactly one invoice.
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"

#include "documents/ProvaDocumenti.h"
#include "support/figlio.h"


using namespace documents;
using prova::S;

namespace {

constexpr int kBolle = 12;
const QDate kDataBolle(2018, 3, 3);
const QString kGiaFatturata = S("Attenzione questa Bolla risulta già fatturata. Continuare?");
const char* const kVariabile = "ONDARIS_CONVERSIONE_ARCHIVIO";

class ConversioneInterrotta : public prova::ArchivioDocumenti {
protected:
    DocumentoNew_E& Finestra()
    {
        DocumentoNew_E& w = ui::Forms::get<DocumentoNew_E>();
        w.Show();
        Eventi();
        return w;
    }

    // Note n shown and converted into the next invoice of today.
    static void Converti(DocumentoNew_E& w, int n)
    {
        w.TipoDoc->SetText(S("Bolla"));
        w.DataDoc->SetText(S("03/03/2018"));
        w.NroDoc->SetText(QString::number(n));
        w.Aggiorna_Click();
        if (!w.confattin->Visible())
            w.ConvertiInFattura_Click();
        w.NewDocumento->SetText(S("Fattura"));
        w.NewData->SetText(S("15/06/2018"));
        w.NewNroDoc->SetText(QString::number(DammiUltimoNumeroDoc(S("Fattura"), QDate(2018, 6, 15)) + 1));
        w.Command2_Click();
    }

    // The invoices referring to note n.
    int Fatture(int n) const
    {
        return Conta(S("Testate"), S("TipoDoc = 'Fattura' AND RifTipoDoc = 'D.D.T.' AND RifNroDoc = ? AND RifDataDoc = ?"),
                     {QString::number(n), S("03/03/2018")});
    }
    bool Segnata(int n) const { return DocumentoGiaFatturato({S("Bolla"), kDataBolle, n}); }

    void ControllaArchivio(const QString& giro) const
    {
        for (int n = 1; n <= kBolle; ++n) {
            EXPECT_LE(Fatture(n), 1) << giro.toStdString() << " note " << n;
            EXPECT_EQ(Segnata(n), Fatture(n) == 1) << giro.toStdString() << " note " << n;
        }
        EXPECT_EQ(Conta(S("(SELECT NroDoc FROM Testate WHERE TipoDoc = 'Fattura' GROUP BY NroDoc HAVING Count(*) > 1)")), 0)
            << giro.toStdString();
    }
};

}  // namespace

// The child: the notes converted one after the other, as an operator does.
TEST_F(ConversioneInterrotta, Figlio)
{
    const QString archivio = qEnvironmentVariable(kVariabile);
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    core::PercorsoDatabase = archivio;
    DocumentoNew_E& w = Finestra();
    test::Segnala("VIA");
    for (int n = 1; n <= kBolle; ++n)
        Converti(w, n);
    test::Segnala("FATTO");
}

TEST_F(ConversioneInterrotta, AKillLeavesEachNoteWithItsInvoiceAndItsMarkOrWithNeither)
{
    for (int n = 1; n <= kBolle; ++n) {
        Documento(S("Bolla"), kDataBolle, n, {{S("RagSociale"), S("Cliente %1").arg(n)}});
        Riga(S("Bolla"), kDataBolle, n, 1, S("Cassa"), n, 5, 21);
    }
    const test::ArchivioDiPartenza partenza(core::PercorsoDatabase);
    auto figlio = [&](int ms) {
        return test::AvviaFiglio(S("ConversioneInterrotta.Figlio"), {{S(kVariabile), core::PercorsoDatabase}}, ms);
    };

    // Uninterrupted: every note has one invoice and its mark.
    const test::EsitoFiglio intero = figlio(-1);
    ASSERT_TRUE(intero.uscita.contains("FATTO\n")) << intero.uscita.toStdString() << intero.errori.toStdString();
    for (int n = 1; n <= kBolle; ++n) {
        EXPECT_EQ(Fatture(n), 1) << n;
        EXPECT_TRUE(Segnata(n)) << n;
    }
    ControllaArchivio(S("uninterrupted"));

    // Spread over the run, so that kills land between and inside the saves.
    test::MomentiCasuali momenti(intero.durata);
    for (int giro = 0; giro < 10; ++giro) {
        partenza.Rimetti();
        const int ms = momenti.Prossimo();
        const QString nome = QString::fromStdString(momenti.Nome(ms));
        figlio(ms);
        ControllaArchivio(nome);

        // The next action: each note converted again, a marked one refused at
        // its question; then every note has exactly one invoice.
        DocumentoNew_E& w = Finestra();
        for (int n = 1; n <= kBolle; ++n) {
            if (Segnata(n))
                dialoghi->Answer(ui::vbNo, kGiaFatturata);
            Converti(w, n);
        }
        for (int n = 1; n <= kBolle; ++n)
            EXPECT_EQ(Fatture(n), 1) << nome.toStdString() << " note " << n;
        ControllaArchivio(nome + S(", converted again"));
        ui::Forms::UnloadAll();
    }
}
