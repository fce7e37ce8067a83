// The booking's roads that write, run one after the other as a desk runs
// them in a day (a booking with its deposits, the settlement saved with its
// last deposit, a receipt document made from the booking, the closing of the
// expired bookings), the program killed at random moments in a child process
// (this test program started again). Afterwards every deposit has its
// cash-book movement and every such movement its deposit, no document number
// is taken twice, a booking is closed together with its places, and the
// closing run again finishes the work.
#include "beach/ArchivioSpiaggia.h"

#include "beach/main/Prenotazioni.h"
#include "booking/payments/DocumentoDaPrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "documents/model/Numerazione.h"
#include "support/figlio.h"


namespace prova {
namespace {

using namespace booking;

constexpr int kPrenotazioni = 10;
const QDate kOggi(2025, 7, 10);
const char* const kVariabile = "ONDARIS_STRADE_ARCHIVIO";

class StradeInterrotte : public ArchivioSpiaggia {
protected:
    // The day's work of one desk on booking n.
    static void Giornata(int n)
    {
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = QDate(2025, 5, 20);
        p.Testata.Stato = S("Aperto");
        p.Testata.RagSocialeClienteIntestatario = S("Cliente %1").arg(n);
        p.Posti = {{S("01"), S("Ombrellone"), QString::number(n), S("01/06/2025"), S("30/06/2025")}};
        p.Acconti = {{S("20/05/2025"), S("Acconto"), S("50,00"), S("Contanti")}};
        OpzioniScrittura o;
        o.oggi = kOggi;
        o.creaSchedaIntestatario = false;
        ASSERT_EQ(ScriviPrenotazione(p, o), EsitoScrittura::Registrata) << n;

        // Settled: the rest as a last deposit, saved with the booking.
        p.Testata.Saldato = 1;
        p.Testata.SaldatoInData = QDate(2025, 6, 30);
        p.Acconti.push_back({S("30/06/2025"), S("Saldo"), S("%1,00").arg(100 + n), S("Contanti")});
        ASSERT_EQ(ScriviPrenotazione(p, o), EsitoScrittura::Registrata) << n;

        payments::DocumentoDaCreare doc;
        doc.tipoDoc = S("Ricevuta");
        doc.dataDoc = kOggi;
        doc.nroDoc = documents::DammiUltimoNumeroDoc(doc.tipoDoc, kOggi) + 1;
        doc.indicePrenotazione = p.Testata.Indice;
        doc.numeroPrenotazione = p.Testata.NumeroPrenotazione;
        doc.dataPrenotazione = p.Testata.DataPrenotazione;
        doc.voce = S("Saldo");
        doc.prezzo = 100 + n;
        doc.iva = 10;
        ASSERT_EQ(payments::ScriviDocumentoDaPrenotazione(doc), payments::EsitoDocumento::Creato) << n;
    }

    int Conta(const QString& sql) const { return Valore(sql).toInt(); }

    void ControllaArchivio(const std::string& giro)
    {
        SCOPED_TRACE(giro);
        // Deposits and cash-book movements, each matched by booking and amount.
        const QString acconti = S("SELECT IndicePrenotazioneAssociata AS i, Dare AS v, count(*) AS n "
                                  "FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Acconto' GROUP BY 1, 2");
        const QString cassa = S("SELECT IndiceMovimentoAssociato AS i, Ingressi AS v, count(*) AS n "
                                "FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = 'Acconto' GROUP BY 1, 2");
        EXPECT_EQ(Conta(S("SELECT count(*) FROM (") + acconti + S(" EXCEPT ") + cassa + S(")")), 0);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM (") + cassa + S(" EXCEPT ") + acconti + S(")")), 0);
        // Movements of bookings that are not there.
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = 'Acconto' AND "
                          "IndiceMovimentoAssociato NOT IN (SELECT Indice FROM TabellaPrenotazioniSpiaggia)")),
                  0);
        // A settled booking has its settlement deposit.
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia p WHERE p.Saldato = 1 AND NOT EXISTS "
                          "(SELECT 1 FROM TabellaMovimentiSpiaggia m WHERE m.IndicePrenotazioneAssociata = p.Indice "
                          "AND m.Tipo = 'Acconto' AND m.Descrizione = 'Saldo')")),
                  0);
        // No document number twice; one receipt per booking, with its rows.
        EXPECT_EQ(Conta(S("SELECT count(*) FROM (SELECT NroDoc FROM Testate GROUP BY TipoDoc, NroDoc HAVING count(*) > 1)")), 0);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM (SELECT IndiceDocumentoCollegato FROM Testate "
                          "GROUP BY IndiceDocumentoCollegato HAVING count(*) > 1)")),
                  0);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM Testate t WHERE (SELECT count(*) FROM Righe r WHERE r.TipoDoc = t.TipoDoc "
                          "AND r.NroDoc = t.NroDoc AND r.DataDoc = t.DataDoc) <> 1")),
                  0);
        // A booking and its places are closed together.
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia p JOIN TabellaMovimentiSpiaggia m ON "
                          "m.IndicePrenotazioneAssociata = p.Indice AND m.Tipo = 'PrenotazioneArticolo' "
                          "WHERE p.Stato <> m.Stato")),
                  0);
    }
};

}  // namespace

// The child: the day's work on every booking, then the closing.
TEST_F(StradeInterrotte, Figlio)
{
    const QString archivio = qEnvironmentVariable(kVariabile);
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    core::PercorsoDatabase = archivio;
    test::Segnala("VIA");
    for (int n = 1; n <= kPrenotazioni; ++n)
        Giornata(n);
    const beach::main::EsitoChiusura e = beach::main::ChiudiPrenotazioniScadute(kOggi);
    EXPECT_TRUE(e.fallite.isEmpty());
    test::Segnala("FATTO " + QByteArray::number(e.chiuse));
}

TEST_F(StradeInterrotte, AKillLeavesDepositsWithTheirCashMovementsAndTheClosingRunAgainEndsIt)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    const test::ArchivioDiPartenza partenza(file);
    auto figlio = [&](int ms) { return test::AvviaFiglio(S("StradeInterrotte.Figlio"), {{S(kVariabile), file}}, ms); };

    const test::EsitoFiglio intero = figlio(-1);
    ASSERT_TRUE(intero.uscita.contains(QByteArray("FATTO ") + QByteArray::number(kPrenotazioni)))
        << intero.uscita.toStdString() << intero.errori.toStdString();
    ControllaArchivio("uninterrupted");
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = 'Acconto'")),
              2 * kPrenotazioni);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM Testate")), kPrenotazioni);

    test::MomentiCasuali momenti(intero.durata);
    for (int giro = 0; giro < 10; ++giro) {
        partenza.Rimetti();
        const int ms = momenti.Prossimo();
        const std::string nome = momenti.Nome(ms);
        figlio(ms);
        ControllaArchivio(nome);
        // The next action: the closing run again closes every expired booking.
        const beach::main::EsitoChiusura e = beach::main::ChiudiPrenotazioniScadute(kOggi);
        EXPECT_TRUE(e.fallite.isEmpty()) << nome;
        EXPECT_TRUE(beach::main::PrenotazioniScadute(kOggi).isEmpty()) << nome;
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Stato <> 'Chiuso'")), 0) << nome;
        ControllaArchivio(nome + ", closed again");
    }
}

}  // namespace prova
