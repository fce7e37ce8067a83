// The daily entries' saves run one after the other (an entry with its
// cash-book movement, an entry with the document made from it, an entry
// corrected), the program killed at random moments in a child process (this
// test program started again). Afterwards every entry has exactly its one
// movement of its total and every movement its entry, every document made
// from an entry has that entry and its amount, and no document number is
// taken twice.
//
// The entry's receipt ("« REGISTRA SOLO »") is stored with the entry and its
// movement in one transaction: a kill anywhere leaves no receipt without its
// entry; a note of a receipt whose outcome was not yet settled is asked about
// when the window opens again, and "Sì" keeps it whole.
#include "ArchivioIngressi.h"

#include "core/Variabili.h"

#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "entries/RegistrazioneIngresso.h"
#include "support/figlio.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/ScontriniInSospeso.h"

#include <QDir>

#include <QFile>


namespace prova {
namespace {

using namespace entries;

constexpr int kIngressi = 16;
const QDate kOggi(2018, 7, 10);
const char* const kVariabile = "ONDARIS_INGRESSI_ARCHIVIO";

class IngressiInterrotti : public ArchivioIngressi {
protected:
    void SetUp() override
    {
        ArchivioIngressi::SetUp();
        core::AliquoteIva = {0, 22, 10, 4, 0, 0, 0, 0, 0};
    }

    static void Giornata(int n)
    {
        DatiIngresso e;
        e.numeroIngresso = n;
        e.data = kOggi;
        e.descrizione = S("Ombrellone");
        e.prezzo = 10 + n;
        e.quantita = 2;
        e.totale = e.prezzo * e.quantita;
        const QString data = S("10/07/2018");
        if (n % 2 == 1) {
            const Registrazione r = RegistraIngresso(e, data, false);
            ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato) << n;
            // Corrected: one person more, saved again in place.
            DatiIngresso c = r.ingresso;
            c.quantita = 3;
            c.totale = c.prezzo * c.quantita;
            ASSERT_EQ(RegistraIngresso(c, data, false, {}, r.impronta).esito, EsitoRegistrazione::Registrato) << n;
            return;
        }
        DocumentoIngresso doc;
        doc.chiave = {S("Ricevuta"), kOggi, n / 2};
        doc.iva = 10;
        const Registrazione r = RegistraIngresso(e, data, false, [&](core::Operazione& op, const DatiIngresso& s) {
            if (!documents::ScriviDocumentoGenerato(ComponiDocumentoIngresso(doc, s)))
                op.Annulla();
        });
        ASSERT_EQ(r.esito, EsitoRegistrazione::Registrato) << n;
    }

    int Conta(const QString& sql) const { return Valore(sql).toInt(); }

    void ControllaArchivio(const std::string& giro) const
    {
        SCOPED_TRACE(giro);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaIngressi i WHERE (SELECT count(*) FROM TabellaMovimentiSoldi m "
                          "WHERE m.TipoMovimentoAssociato = 'Ingresso' AND m.IndiceMovimentoAssociato = i.Indice "
                          "AND m.Ingressi = i.Totale) <> 1")),
                  0);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi m WHERE m.TipoMovimentoAssociato = 'Ingresso' AND "
                          "NOT EXISTS (SELECT 1 FROM TabellaIngressi i WHERE i.Indice = m.IndiceMovimentoAssociato "
                          "AND i.Totale = m.Ingressi)")),
                  0);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM Testate t WHERE NOT EXISTS (SELECT 1 FROM TabellaIngressi i "
                          "WHERE i.Indice = t.IndiceDocumentoCollegato AND abs(i.Totale - t.Totale) < 0.005)")),
                  0);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM (SELECT NroDoc FROM Testate GROUP BY TipoDoc, NroDoc HAVING count(*) > 1)")), 0);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM (SELECT NumeroIngresso FROM TabellaIngressi GROUP BY NumeroIngresso "
                          "HAVING count(*) > 1)")),
                  0);
    }
};

}  // namespace

TEST_F(IngressiInterrotti, Figlio)
{
    const QString archivio = qEnvironmentVariable(kVariabile);
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    core::PercorsoDatabase = archivio;
    test::Segnala("VIA");
    for (int n = 1; n <= kIngressi; ++n)
        Giornata(n);
    test::Segnala("FATTO");
}

TEST_F(IngressiInterrotti, AKillLeavesEveryEntryWithItsOneCashMovementAndItsDocument)
{
    const QString file = core::PercorsoDatabase;
    const test::ArchivioDiPartenza partenza(file);
    auto figlio = [&](int ms) { return test::AvviaFiglio(S("IngressiInterrotti.Figlio"), {{S(kVariabile), file}}, ms); };

    const test::EsitoFiglio intero = figlio(-1);
    ASSERT_TRUE(intero.uscita.contains("FATTO\n")) << intero.uscita.toStdString() << intero.errori.toStdString();
    ControllaArchivio("uninterrupted");
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaIngressi")), kIngressi);
    EXPECT_EQ(Conta(S("SELECT count(*) FROM Testate")), kIngressi / 2);

    test::MomentiCasuali momenti(intero.durata);
    for (int giro = 0; giro < 10; ++giro) {
        partenza.Rimetti();
        const int ms = momenti.Prossimo();
        figlio(ms);
        ControllaArchivio(momenti.Nome(ms));
    }
}

// ---------------------------------------------------------------- receipts

namespace {

const char* const kVariabileScontrini = "ONDARIS_SCONTRINI_ARCHIVIO";
const char* const kVariabileNote = "ONDARIS_SCONTRINI_NOTE";
constexpr int kScontrini = 8;

class ScontriniInterrotti : public IngressiInterrotti {
protected:
    void SetUp() override
    {
        IngressiInterrotti::SetUp();
        orologio_ = std::make_unique<ui::FixedClock>(QDate(2025, 7, 3), QTime(10, 7));
        F_Ingressi::PausaDopoDocumento() = 0;
        core::MisuratoreFiscaleCollegato = true;
        core::IvaSpiaggia = 22;
        // The register's department of the beach's VAT rate.
        core::ScriviVariabileStringa(S("MisuratoreFiscale_IvaRep_0"), S("22"));
        core::ScriviVariabileStringa(S("MisuratoreFiscale_Rep_0"), S("1"));
    }
    void TearDown() override
    {
        IngressiInterrotti::TearDown();
        orologio_.reset();
    }
    F_Ingressi& Apri()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    // Entry n typed on the shown window.
    static void Digita(F_Ingressi& f, int n)
    {
        f.Descrizione->SetText(S("Adulto"));
        f.Prezzo->SetText(QString::number(5 + n));
        f.Quantita->SetText(S("1"));
        f.CalcolaTotale();
    }
    int Orfani() const
    {
        return Conta(S("SELECT count(*) FROM TabellaScontriniEmessi s WHERE s.Tipo = 'TOTALE SCONTRINO' AND NOT EXISTS "
                       "(SELECT 1 FROM TabellaIngressi i WHERE i.NumeroIngresso = s.IndicePrenotazioneAssociata)"));
    }
    // The entries' checks, and every entry has its receipt under its number.
    void ControllaScontrini(const std::string& giro) const
    {
        ControllaArchivio(giro);
        SCOPED_TRACE(giro);
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaIngressi i WHERE (SELECT count(*) FROM TabellaScontriniEmessi s "
                          "WHERE s.TipoScontrino = 'Ingresso' AND s.Tipo = 'TOTALE SCONTRINO' "
                          "AND s.IndicePrenotazioneAssociata = i.NumeroIngresso AND s.ImportoScontrino = i.Totale) <> 1")),
                  0);
        EXPECT_EQ(Orfani(), 0);
    }

    std::unique_ptr<ui::FixedClock> orologio_;
};

}  // namespace

TEST_F(ScontriniInterrotti, Figlio)
{
    const QString archivio = qEnvironmentVariable(kVariabileScontrini);
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    core::PercorsoDatabase = archivio;
    till::ScontriniInSospeso::ImpostaCartella(qEnvironmentVariable(kVariabileNote));
    F_Ingressi& f = Apri();
    test::Segnala("VIA");
    for (int n = 1; n <= kScontrini; ++n) {
        Digita(f, n);
        dialoghi->Drive([](QWidget* w) { static_cast<till::MF_MisuratoreFiscale*>(w)->RegistraScontrino->fireClick(); });
        f.EmettiScontrino_Click();
        Eventi();
    }
    test::Segnala("FATTO");
}

TEST_F(ScontriniInterrotti, AKillLeavesNoReceiptWithoutItsEntryAndNoMoneyTwice)
{
    const QString file = core::PercorsoDatabase;
    const QString note = dir.filePath(S("note-del-banco"));
    const test::ArchivioDiPartenza partenza(file);
    auto figlio = [&](int ms) {
        return test::AvviaFiglio(S("ScontriniInterrotti.Figlio"),
                                 {{S(kVariabileScontrini), file}, {S(kVariabileNote), note}}, ms);
    };

    const test::EsitoFiglio intero = figlio(-1);
    ASSERT_TRUE(intero.uscita.contains("FATTO\n")) << intero.uscita.toStdString() << intero.errori.toStdString();
    ControllaScontrini("uninterrupted");
    EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaIngressi")), kScontrini);

    test::MomentiCasuali momenti(intero.durata);
    for (int giro = 0; giro < 8; ++giro) {
        partenza.Rimetti();
        const int ms = momenti.Prossimo();
        const std::string nome = momenti.Nome(ms);
        QDir(note).removeRecursively();
        figlio(ms);
        ControllaScontrini(nome);
        // The next start: a receipt still noted is asked about; stored only, it is kept.
        till::ScontriniInSospeso::ImpostaCartella(note);
        int domande = 0;
        for (const till::NotaScontrino& n : till::ScontriniInSospeso::Elenco())
            if (till::ScontrinoDellaNotaPresente(n).value_or(false))
                ++domande;
        EXPECT_LE(domande, 1) << nome;
        for (int i = 0; i < domande; ++i)
            dialoghi->Answer(ui::vbYes);
        const int ingressi = Conta(S("SELECT count(*) FROM TabellaIngressi"));
        Apri();
        EXPECT_EQ(dialoghi->Pending(), 0) << nome;
        ControllaScontrini(nome + ", started again");
        EXPECT_EQ(Conta(S("SELECT count(*) FROM TabellaIngressi")), ingressi) << nome;
        EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty()) << nome;
        ui::Forms::UnloadAll();
        till::ScontriniInSospeso::ImpostaCartella(dir.filePath(S("ScontriniInSospeso")));
    }
}

}  // namespace prova
