// Opening a booking while another computer is inside a save: the load writes
// nothing (its settings shown in their controls are not stored again), so it
// never waits behind the busy notice; the operator's own change of a setting
// is stored.
#include "Prenotazioni.h"

#include "core/Variabili.h"
#include "support/ui_input.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

namespace prova {
namespace {

using namespace booking;

class AperturaOccupata : public Prenotazioni {
protected:
    void TearDown() override
    {
        core::ImpostaAttesaOccupato(core::AttesaOccupatoPredefinita);
        Prenotazioni::TearDown();
    }
    // The program's own pauses of a busy retry, so that a wait would show in
    // the time taken; the notices counted.
    void Ambiente()
    {
        core::AmbienteErrori a = core::AmbienteErroriCorrente();
        a.attendi = [](double s) { core::Attendi(s); };
        a.mostraAttendere = [this] { ++occupato; };
        core::ImpostaAmbienteErrori(a);
        core::ImpostaAttesaOccupato(1);
    }
    static QByteArray Contenuto()
    {
        QFile f(core::FileArchivio(core::PercorsoDatabase));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    int occupato = 0;
};

// Each set of stored display settings fires a different set of handlers as
// the window shows them; none of them writes.
TEST_F(AperturaOccupata, LaPrenotazioneSiApreSubitoSenzaScrivereNulla)
{
    const int indice = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("10/07/2025"))});
    const struct {
        const char* nome;
        std::function<void()> impostazioni;
    } casi[] = {
        {"nothing stored", [] {}},
        {"every option away from its default", [] {
             core::ScriviVariabileNumerica(S("F_PrenotazioneSpiaggia_StampaNote"), 1);
             core::ScriviVariabileNumerica(S("F_PrenotazioneSpiaggia_NascondiIndirizzo"), 1);
             core::ScriviVariabileStringa(S("F_PrenotazioneSpiaggia_TipoAttrezzatura"), S("Attrezzatura"));
             core::ScriviVariabileStringa(S("F_PrenotazioneSpiaggia_TipoStampa"), S("Contratto"));
         }},
        {"every option at its default", [] {
             core::ScriviVariabileNumerica(S("F_PrenotazioneSpiaggia_StampaNote"), 0);
             core::ScriviVariabileNumerica(S("F_PrenotazioneSpiaggia_NascondiIndirizzo"), 0);
             core::ScriviVariabileStringa(S("F_PrenotazioneSpiaggia_TipoAttrezzatura"), S("Articolo"));
         }},
    };
    Ambiente();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.impostazioni();
        const QByteArray prima = Contenuto();
        occupato = 0;
        {
            // The other computer inside its save.
            db::Database b = Apri();
            b.BeginTrans();
            b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'B' WHERE Indice = ?"), {indice});
            QElapsedTimer t;
            t.start();
            ApriPren(indice);
            EXPECT_LT(t.elapsed(), 1000);
            EXPECT_EQ(occupato, 0);
            b.Rollback();
        }
        ui::Forms::UnloadAll();
        EXPECT_EQ(Contenuto(), prima);
        dialoghi->ClearRecords();
    }
}

TEST_F(AperturaOccupata, IlClicDellOperatoreSullOpzioneLaMemorizza)
{
    const int indice = Memorizza({Pp(S("1"), S("1"), S("01/07/2025"), S("10/07/2025"))});
    F_PrenotazioneSpiaggia& f = ApriPren(indice);
    f.Show();
    Attendi(20);
    ASSERT_EQ(f.Pagamenti->StampaNote->Value(), vbUnchecked);
    test::userClick(f.Pagamenti->StampaNote);
    EXPECT_EQ(core::LeggiVariabileNumerica(S("F_PrenotazioneSpiaggia_StampaNote")), 1);
    test::userClick(f.Righe->NascondiIndirizzo);
    EXPECT_EQ(core::LeggiVariabileNumerica(S("F_PrenotazioneSpiaggia_NascondiIndirizzo")), 1);
    test::userClick(f.Righe->MostraIndirizzo);
    EXPECT_EQ(core::LeggiVariabileNumerica(S("F_PrenotazioneSpiaggia_NascondiIndirizzo")), 0);
}

}  // namespace
}  // namespace prova
