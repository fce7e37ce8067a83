#pragma once
// Fixture of the booking record tests: the main window's small beach (places
// 1 to 4 of type "1", 20 and 21 of type "2", the bar "B" not bookable), the
// administrator logged in, the clock on 10/07/2025, the season 01/06-15/09,
// and helpers that open the booking window and read the archive back.

#include "beach/main/Finestra.h"

#include "booking/payments/PartePagamenti.h"
#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "booking/rows/ParteRighe.h"
#include "core/Numeri.h"
#include "customers/BloccoCliente.h"

namespace prova {

using booking::F_PrenotazioneSpiaggia;
using namespace ui;

class Prenotazioni : public Finestra {
protected:
    void SetUp() override
    {
        Finestra::SetUp();
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
        core::IvaSpiaggia = 22;
        booking::RegistraAperturePrenotazione();
    }

    // A new booking window on these places ({code, number, from, to}).
    F_PrenotazioneSpiaggia& Nuova(const std::vector<booking::PostoSelezionato>& posti)
    {
        F_PrenotazioneSpiaggia& f = booking::NuovaPrenotazione(posti);
        Attendi(5);
        return f;
    }
    F_PrenotazioneSpiaggia& ApriPren(int indice)
    {
        EXPECT_TRUE(booking::ApriPrenotazione(indice));
        Attendi(5);
        return ui::Forms::get<F_PrenotazioneSpiaggia>();
    }

    // A row of the rows grid for tab `tab`.
    static booking::RigaArticolo Riga(int tab, const QString& dal, const QString& al, const QString& codice,
                                      const QString& qta, const QString& prezzo, const QString& tipo = S("Attrezzatura"))
    {
        booking::RigaArticolo r;
        using namespace booking::colonna;
        r[Dal] = dal;
        r[Al] = al;
        r[TipoAttrezzatura] = tipo;
        r[Listino] = S("1");
        r[CodiceArticolo] = codice;
        r[Descrizione] = S("Voce ") + codice;
        r[Qta] = qta;
        r[PrezzoUnitario] = prezzo;
        r[Avere] = core::FormattaImporto(core::NumeroDaTesto(qta) * core::NumeroDaTesto(prezzo));
        r[IndiceTab] = QString::number(tab);
        return r;
    }

    // A booking stored through the save, with no window: returns its Indice.
    int Memorizza(const std::vector<booking::PostoPrenotato>& posti, const QString& stato = S("Aperto"),
                  std::vector<booking::RigaArticolo> righe = {}, const QDate& data = D(1, 5))
    {
        booking::Prenotazione p;
        p.Testata.DataPrenotazione = data;
        p.Testata.Stato = stato;
        p.Posti = posti;
        p.Righe = std::move(righe);
        booking::OpzioniScrittura o;
        o.oggi = ui::Clock::Today();
        EXPECT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata);
        return p.Testata.Indice;
    }
    static booking::PostoPrenotato Pp(const QString& codice, const QString& numero, const QString& dal,
                                         const QString& al)
    {
        return {codice, S("Ombrellone"), numero, dal, al};
    }

    int Conta(const QString& sql, const db::Params& p = {}) const { return Valore(sql, p).toInt(); }

    // What the archive holds of a booking's payment: settled flag, receipts,
    // deposit rows, their cash-book movements and what those took in.
    struct StatoPagamento {
        int saldato = 0;
        int scontrini = 0;  // "TOTALE SCONTRINO" rows
        int acconti = 0;
        int movimenti = 0;
        double incassato = 0;
        bool operator==(const StatoPagamento&) const = default;
    };
    StatoPagamento LeggiPagamento(int indice) const
    {
        StatoPagamento s;
        s.saldato = Conta(S("SELECT Saldato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
        s.scontrini = Conta(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO' "
                              "AND IndicePrenotazioneAssociata = ?"),
                            {indice});
        s.acconti = Conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Acconto' "
                            "AND IndicePrenotazioneAssociata = ?"),
                          {indice});
        s.movimenti = Conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = 'Acconto' "
                              "AND IndiceMovimentoAssociato = ?"),
                            {indice});
        s.incassato = Valore(S("SELECT sum(Ingressi) FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = "
                               "'Acconto' AND IndiceMovimentoAssociato = ?"),
                             {indice})
                          .toDouble();
        return s;
    }
    // The sale rows of the booking's receipts (all but their totals).
    int RigheScontrino(int indice) const
    {
        return Conta(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo <> 'TOTALE SCONTRINO' "
                       "AND IndicePrenotazioneAssociata = ?"),
                     {indice});
    }
};

}  // namespace prova
