/*
 * Stands up a bare form with the controls the payments concern works on, attaches a
 * PagamentiPrenotazione to it and takes both down around each test. Traffic runs both ways: a test
 * sets texts on the form and calls the concern, and the concern calls back through the lambdas of
 * OspitePagamenti. Those lambdas capture the fixture and read its form, so the concern has to go
 * before the form does, and the archive is set up first and taken down last.
 */
#pragma once
// A booking window reduced to what the payments concern reads of the others
// (booking identity, holder, rows grid, notes), with the concern on it.
#include "Fixture.h"
#include "beach/ArchivioSpiaggia.h"

#include "booking/payments/Pagamenti.h"
#include "core/Numeri.h"
#include "platform/ui/Form.h"

#include <memory>

namespace provapag {

class FinestraProva : public ui::Form {
public:
    FinestraProva() : Form(S("F_PrenotazioneSpiaggia"))
    {
        SetSize(18000, 11000);
        Indice = AddComboBox(S("Indice"), {0, 0, 900, 300});
        NumeroPrenotazione = AddTextBox(S("NumeroPrenotazione"), {1000, 0, 900, 300});
        DataPrenotazione = AddTextBox(S("DataPrenotazione"), {2000, 0, 1200, 300});
        RagSociale = AddComboBox(S("RagSociale"), {0, 400, 3000, 300});
        // The eight boxes share one rectangle and lie on top of each other; they are reached by
        // name, so their position plays no part.
        for (const char* n : {"Indirizzo", "Cap", "Citta", "Provincia", "Piva", "CodiceFiscale", "Cellulare", "Telefono"})
            AddTextBox(S(n), {0, 800, 1000, 300});
        NotePrenotazione = AddTextArea(S("NotePrenotazione"), {0, 1200, 3000, 600});
        // The 19 columns match the 19 cells that AggiungiRiga joins; change both together.
        RigheArt = AddFlexGrid(S("RigheArt"), {0, 2000, 8000, 2000}, 1, 19);
        StampaNote = AddCheckBox(S("StampaNote"), {0, 4200, 2000, 300}, S("Stampa Note su Contratto"));
    }
    ui::ComboBox* Indice;
    ui::TextBox* NumeroPrenotazione;
    ui::TextBox* DataPrenotazione;
    ui::ComboBox* RagSociale;
    ui::TextArea* NotePrenotazione;
    ui::FlexGrid* RigheArt;
    ui::CheckBox* StampaNote;
    // One entry more than MassimoPosti so that a place sits at the number of its tab: Esempio
    // fills posti[1] and its rows carry tab 1.
    std::array<booking::payments::PostoPrenotato, booking::payments::MassimoPosti + 1> posti{};

    void Testo(const char* nome, const QString& v) { Ctl<ui::TextBox>(S(nome))->SetText(v); }
    // Reads a text box if the name belongs to one, otherwise a combo box; the name has to be one
    // of the two.
    QString Testo(const char* nome) const
    {
        if (auto* t = Ctl<ui::TextBox>(S(nome)))
            return t->Text();
        return Ctl<ui::ComboBox>(S(nome))->Text();
    }
    void AggiungiRiga(const booking::payments::RigaArticolo& r)
    {
        // Cells not set below stay empty but keep their place in the joined text. A tab inside a
        // value would shift the cells after it.
        QStringList c(19);
        c[2] = r.dal;
        c[3] = r.al;
        c[6] = r.codice;
        c[7] = r.descrizione;
        c[9] = r.qta;
        c[10] = r.prezzoUnitario;
        c[11] = r.avere;
        c[17] = r.indiceTab;
        RigheArt->AddItem(c.join(QLatin1Char('\t')));
    }
};

// The fixture: an archive, the window and its payments concern. The rows'
// total is the text of Totale; what is left to collect follows the rule of
// the totals (empty while settled).
class Pagamenti : public prova::ArchivioSpiaggia {
protected:
    void SetUp() override
    {
        prova::ArchivioSpiaggia::SetUp();
        core::AccessoCompleto = true;
        core::UtenteAmministratore = true;
        f = std::make_unique<FinestraProva>();
        booking::payments::OspitePagamenti o;
        // Returns a copy at each call, so places a test puts into the form after SetUp are seen at
        // the next call.
        o.posti = [this] { return f->posti; };
        // Counts the request before serving it, so a test can tell a recalculation that left the
        // same figures from none.
        o.calcolaTotale = [this] { ++totali; CalcolaTotale(); };
        o.segnaModificata = [this] { modificata = true; };
        o.prenotazioneModificata = [this] { return modificata; };
        // The answer is fixed at true; a refusal needs a host of its own.
        o.verificaModificato = [this] { return true; };
        o.messaggioBloccoSaldati = [this] { ++blocchi; };
        p = std::make_unique<booking::payments::PagamentiPrenotazione>(*f, o);
        p->Form_Load();
    }
    void TearDown() override
    {
        // The concern was built on a reference to the form, so it is destroyed first.
        p.reset();
        f.reset();
        // These two outlive the fixture, so whatever a test put into them is emptied before the
        // next one.
        booking::payments::Misuratore() = {};
        booking::payments::Documenti() = {};
        prova::ArchivioSpiaggia::TearDown();
    }

    void CalcolaTotale()
    {
        const double tot = core::NumeroDaTesto(f->Testo("Totale"));
        const double acc = core::NumeroDaTesto(f->Testo("TotaleAcconto"));
        const bool saldato = f->Ctl<ui::CheckBox>(S("Saldato"))->Value() == 1;
        // The whole `||` is the condition. With 250,00 and 100,00 the box shows 150,00; with
        // deposits of 250,00 or more it is emptied, not set to zero or a negative amount.
        f->Testo("AncoraPaPagare", saldato || tot - acc <= 0 ? QString() : core::FormattaConDecimali(tot - acc, 2));
    }

    // The booking of the example, saved as number 15 of 20/06/2025.
    int Esempio()
    {
        // Only these four fields are stored; holder, place and rows exist on the form alone.
        const int indice = Aggiungi(S("TabellaPrenotazioniSpiaggia"),
                                    {{S("NumeroPrenotazione"), 15}, {S("DataPrenotazione"), QDate(2025, 6, 20)},
                                     {S("Stato"), S("Aperto")}, {S("Totale"), 250.0}});
        f->Indice->SetText(QString::number(indice));
        p->Indice_Change();
        f->NumeroPrenotazione->SetText(S("15"));
        f->DataPrenotazione->SetText(S("20/06/2025"));
        f->RagSociale->SetText(S("Rossi Mario"));
        f->Testo("Cellulare", S("3331234567"));
        f->Testo("Piva", S("01234567890"));
        f->posti[1] = {S("OMB"), S("Ombrellone"), S("12"), S("01/07/2025"), S("15/07/2025")};
        // 2 pieces at 5,00 for 15 days make 150,00; with the 100,00 of the next row that is the
        // 250,00 typed into Totale.
        f->AggiungiRiga(Riga("01/07/2025", "15/07/2025", "LET", "Lettino", "2", "5,00", "150,00", 1));
        f->AggiungiRiga(Riga("01/07/2025", "15/07/2025", "OMB", "Ombrellone", "1", "100,00", "100,00", 1));
        f->Testo("Totale", S("250,00"));
        p->ColoraSaldato();
        return indice;
    }

    void Acconto(const char* data, const char* descrizione, const char* importo, const char* tipo)
    {
        // Fills the fields of the deposits' grid and registers them through its own handler, as
        // the button would.
        auto& c = p->Acconti().C();
        c.data->SetText(S(data));
        p->Acconti().SetDescrizione(S(descrizione));
        c.importo->SetText(S(importo));
        c.tipoPagamento->SetText(S(tipo));
        p->Acconti().Registra_Click();
    }

    // Declared before `p`, so that even without TearDown the concern would be destroyed ahead of
    // the form it refers to.
    std::unique_ptr<FinestraProva> f;
    std::unique_ptr<booking::payments::PagamentiPrenotazione> p;
    // Set by the concern through segnaModificata and handed back to it by prenotazioneModificata.
    bool modificata = false;
    int totali = 0;
    int blocchi = 0;
};

}  // namespace provapag
