// The note of a receipt whose issue is in flight, kept in the desk's own
// folder from the transaction that stores the receipt until its outcome is
// stored, and the question about every note found at the next start: the
// register window against a simulated register on a pseudo-terminal, a
// second connection holding the archive's write lock where a removal must be
// refused.
#include "ArchivioCassa.h"
#include "PeerSeriale.h"

#include "core/Errori.h"
#include "core/Variabili.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/Scontrino.h"
#include "till/ScontriniInSospeso.h"

#include <QDir>
#include <QFile>

using namespace prova;
using namespace till;

namespace {

const QString DomandaEmesso = QStringLiteral("Lo scontrino è stato emesso correttamente?");

class ScontriniSospesi : public ArchivioCassa {
protected:
    void SetUp() override
    {
        ArchivioCassa::SetUp();
        ImpostazioniIniziali();
        core::ScriviVariabileStringa(S("MisuratoreFiscale_VerificaEsitoComunicazione"), S("1"));
    }
    // A receipt of 12,50 for booking 42, with the kind's own part of the note.
    DatiScontrino Esempio()
    {
        DatiScontrino s;
        s.IndiceAssociato = S("42");
        s.TipoScontrino = S("PrenotazioneSpiaggia");
        s.Righe = {RigaScontrino::Vendita(S("Saldo"), S("1"), S("12,50"), S("10"))};
        s.Annota = [](core::Operazione&, NotaScontrino& n) {
            n.numero = 7;
            n.annulla[QStringLiteral("prova")] = 1;
        };
        return s;
    }
    MF_MisuratoreFiscale& Prepara(const DatiScontrino& s, const QString& dispositivo)
    {
        MF_MisuratoreFiscale& mf = PreparaScontrino(s);
        mf.Trasmissione.impostazioneDispositivo = dispositivo;
        mf.Trasmissione.pausaEcoMs = 100;
        return mf;
    }
    int Scontrini() const
    {
        return Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'")).toInt();
    }
    static std::vector<NotaScontrino> Note() { return ScontriniInSospeso::Elenco(); }

    // A resolution that counts its undos and writes a mark with them.
    RisoluzioneScontrino Risoluzione(int* annullati)
    {
        RisoluzioneScontrino r;
        r.descrizione = [](const NotaScontrino& n) { return S("la prenotazione N° ") + QString::number(n.numero); };
        r.annulla = [annullati](core::Operazione& op, const NotaScontrino& n, QString* avviso) {
            EXPECT_EQ(n.annulla.value(QStringLiteral("prova")).toInt(), 1);
            op.Scrivi([&] { op.Db().Execute(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('annullato', 0)")); });
            ++*annullati;
            *avviso = S("la prenotazione è tornata com'era.");
        };
        return r;
    }
    int Segni() const { return Valore(S("SELECT count(*) FROM ListinoIngresso WHERE Descrizione = 'annullato'")).toInt(); }
};

}  // namespace

TEST_F(ScontriniSospesi, TheNoteIsOnTheDiskWithTheStoredReceiptBeforeTheFirstByteAndGoesWithTheOutcome)
{
    // What the archive and the folder hold when the first byte arrives.
    int scontriniAlPrimoByte = -1;
    std::vector<NotaScontrino> noteAlPrimoByte;
    PeerPty peer([&, eco = Registratore(Eco::Corretta)](const QByteArray& tutto, const QByteArray& nuovi) {
        if (scontriniAlPrimoByte < 0) {
            // Read on another connection: what is committed.
            scontriniAlPrimoByte = Scontrini();
            noteAlPrimoByte = Note();
        }
        return eco(tutto, nuovi);
    });
    MF_MisuratoreFiscale& mf = Prepara(Esempio(), peer.Percorso());
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("STAMPA OK"));
    EXPECT_EQ(scontriniAlPrimoByte, 1);
    ASSERT_EQ(noteAlPrimoByte.size(), 1u);
    const NotaScontrino& n = noteAlPrimoByte.front();
    EXPECT_EQ(n.tipo, S("PrenotazioneSpiaggia"));
    EXPECT_EQ(n.associato, 42);
    EXPECT_EQ(n.numero, 7);
    EXPECT_DOUBLE_EQ(n.importo, 12.5);
    EXPECT_EQ(n.indiceScontrino,
              Valore(S("SELECT Indice FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'")).toInt());
    EXPECT_TRUE(n.ora.isValid());
    // Printed: the outcome is stored, the note gone.
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(Scontrini(), 1);

    // "« REGISTRA SOLO »" stores and settles at once.
    MF_MisuratoreFiscale& solo = Prepara(Esempio(), peer.Percorso());
    solo.RegistraScontrino_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("REGISTRA SOLO"));
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(Scontrini(), 2);
}

TEST_F(ScontriniSospesi, ARefusedRemovalKeepsTheNoteAndIsTriedAgainUntilItIsDone)
{
    int annullati = 0;
    DatiScontrino s = Esempio();
    // The window's own undo of a receipt not issued.
    s.Memorizzato = [&](core::Operazione& op, int indice) {
        if (indice == 0)
            op.Scrivi([&] { op.Db().Execute(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('annullato', 0)")); });
    };
    std::optional<db::Database> b;
    PeerPty peer([&, eco = Registratore(Eco::Diversa)](const QByteArray& tutto, const QByteArray& nuovi) {
        // Desk B holds the archive's write lock from the first byte on.
        if (!b) {
            b = Apri();
            b->BeginTrans();
        }
        return eco(tutto, nuovi);
    });
    MF_MisuratoreFiscale& mf = Prepara(s, peer.Percorso());
    dialoghi->Answer(ui::vbNo, DomandaEmesso);
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(mf.Messaggio->Text(), S("ATTENZIONE, LO SCONTRINO NON EMESSO E' RIMASTO NELL'ARCHIVIO"));
    // "ANNULLA / ESCI" tries again, refused again: the window closes, the note stays.
    mf.esci_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());
    ASSERT_EQ(Note().size(), 1u);
    EXPECT_EQ(Segni(), 0);
    ASSERT_TRUE(b.has_value());

    // At the next start, still locked: "No" is refused, never told as done;
    // not retried now, the note stays for the next time.
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbNo);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    ASSERT_GE(dialoghi->Requests().size(), 2u);
    const QString domanda = dialoghi->Requests()[dialoghi->Requests().size() - 2].text;
    EXPECT_TRUE(domanda.contains(S("lo scontrino di 12,50 euro per la prenotazione N° 7, inviato al misuratore fiscale il ")))
        << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(S("Il misuratore fiscale ha stampato lo scontrino?"))) << domanda.toStdString();
    EXPECT_TRUE(dialoghi->Last().text.contains(S("NON è stato rimosso dall'archivio.\r\nRiprovare ora?")))
        << dialoghi->Last().text.toStdString();
    EXPECT_EQ(Note().size(), 1u);
    EXPECT_EQ(annullati, 0);

    // Asked again, still locked; then the lock goes and the next time removes it.
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbNo);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    b->Rollback();
    b->Close();
    b.reset();
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbOK);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    EXPECT_EQ(dialoghi->Last().text,
              S("Lo scontrino di 12,50 euro per la prenotazione N° 7 non stampato è stato rimosso dall'archivio: "
                "la prenotazione è tornata com'era."));
    EXPECT_EQ(annullati, 1);
    EXPECT_EQ(Segni(), 1);
    EXPECT_EQ(Scontrini(), 0);
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(ScontriniSospesi, TheStartQuestionKeepsOnYesRemovesOnNoAndDropsANoteOfATransactionThatNeverEnded)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    // Three receipts stored, each with its note, as a desk stopped after the
    // store would leave them (the window never closed).
    const auto memorizza = [&] {
        MF_MisuratoreFiscale& mf = PreparaScontrino(Esempio());
        EXPECT_TRUE(mf.MemorizzaScontrinoEmesso());
        const QString id = mf.NotaInCorso();
        ui::Forms::Unload<MF_MisuratoreFiscale>();  // its own removal goes too
        return id;
    };
    memorizza();
    ASSERT_TRUE(Note().empty()) << "closing the window settles its receipt";
    ASSERT_EQ(Scontrini(), 0);
    // The notes a stop leaves: written by hand from receipts stored.
    std::vector<NotaScontrino> note;
    for (int i = 0; i < 3; ++i) {
        Sql(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, TipoScontrino, Tipo, NumeroRiga, "
              "ImportoScontrino) VALUES (42, 'PrenotazioneSpiaggia', 'TOTALE SCONTRINO', 0, ?)"),
            {10.0 + i});
        Sql(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice WHERE IndiceScontrinoAssociato IS NULL"));
        NotaScontrino n;
        n.tipo = S("PrenotazioneSpiaggia");
        n.indiceScontrino = Valore(S("SELECT max(Indice) FROM TabellaScontriniEmessi")).toInt();
        n.associato = 42;
        n.numero = 7;
        n.importo = 10.0 + i;
        n.ora = QDateTime(QDate(2025, 7, 3), QTime(10, 7 + i));
        n.annulla[QStringLiteral("prova")] = 1;
        ASSERT_TRUE(ScontriniInSospeso::Scrivi(n));
        note.push_back(n);
    }
    // A note whose transaction never ended: no receipt of its Indice and amount.
    NotaScontrino mai = note[0];
    mai.id.clear();
    mai.indiceScontrino += 100;
    mai.ora = QDateTime(QDate(2025, 7, 3), QTime(9, 0));
    ASSERT_TRUE(ScontriniInSospeso::Scrivi(mai));
    // One of a kind with no resolution stays, unasked.
    NotaScontrino altra = note[0];
    altra.id.clear();
    altra.tipo = S("Altro");
    ASSERT_TRUE(ScontriniInSospeso::Scrivi(altra));
    ASSERT_EQ(Note().size(), 5u);

    // Oldest first: Sì keeps the first, No removes the second, Sì the third.
    dialoghi->Answer(ui::vbYes);
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbOK);
    dialoghi->Answer(ui::vbYes);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Requests()[0].text.contains(S("lo scontrino di 10,00 euro per la prenotazione N° 7, inviato al "
                                                      "misuratore fiscale il 03/07/2025 alle 10:07")))
        << dialoghi->Requests()[0].text.toStdString();
    EXPECT_EQ(annullati, 1);
    EXPECT_EQ(Valore(S("SELECT group_concat(ImportoScontrino) FROM (SELECT ImportoScontrino FROM TabellaScontriniEmessi "
                       "ORDER BY Indice)"))
                  .toString(),
              S("10.0,12.0"));
    const std::vector<NotaScontrino> restano = Note();
    ASSERT_EQ(restano.size(), 1u);
    EXPECT_EQ(restano.front().tipo, S("Altro"));
}
