// A throw-away archive with bookings, their booked places and equipment,
// customers, place types and the layout built directly, for the history and
// the planning.
#pragma once

#include "customers/ArchivioClienti.h"

namespace prova {

// Writes booking data straight into the beach tables with parameterised SQL, so a test states only
// the values it cares about. Prenotazione holds one booking, by default an open one of 2025;
// Aggiungi stores it and returns its Indice, which Posto, Dotazione and Associa need to attach
// places, equipment and customers. Tipo and Layout fill the place types and numbered places and
// need no booking.
struct Prenotazione {
    int numero = 1;
    QDate data = QDate(2025, 6, 1);
    int anno = 2025;
    double totale = 0;
    double acconto = 0;
    int saldato = 0;
    QString stato = QStringLiteral("Aperto");
    int daConfermare = 0;
    QString intestatario = {};
    QString cellulare = {};
    QString telefono = {};
    int cliente = 0;
};

class ArchivioStorico : public ArchivioClienti {
protected:
    // Works in two steps: AggiungiPrenotazione creates the row, then the update fills the
    // remaining columns by the index it returned. Pass on that index, not p.numero, when attaching
    // rows.
    int Aggiungi(const Prenotazione& p)
    {
        const int i = AggiungiPrenotazione(p.numero, p.data, p.totale, p.acconto, p.saldato, p.stato);
        Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET AnnoDiRiferimento = ?, PrenotazioneDaConfermare = ?,"
              " RagSocialeClienteIntestatario = ?, CellulareClienteIntestatario = ?, TelefonoClienteIntestatario = ?,"
              " IndiceClienteIntestatario = ? WHERE Indice = ?"),
            {p.anno, p.daConfermare, p.intestatario, p.cellulare, p.telefono, p.cliente, i});
        return i;
    }
    // A booked place of a booking with its own period and state.
    void Posto(int prenotazione, const QString& codice, const QString& descrizione, const QString& numero,
               const QDate& dal, const QDate& al, const QString& stato = S("Aperto"))
    {
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Descrizione,"
              " Numero, Dal, Al, Stato, Qta) VALUES (?, 'PrenotazioneArticolo', ?, ?, ?, ?, ?, ?, 1)"),
            {prenotazione, codice, descrizione, numero, dal, al, stato});
    }
    // An equipment row of a booking belonging to a place.
    void Dotazione(int prenotazione, const QString& descrizione, double qta, const QString& codice,
                   const QString& numero, int componente = 0)
    {
        // Shares the table with Posto, told apart by Tipo. The link to a place is its code and
        // number, so both must match those given to Posto.
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, Descrizione, Qta,"
              " CodiceArticoloRiferimento, NumeroArticoloRiferimento, ComponentePacchetto, TipoAttrezzatura)"
              " VALUES (?, 'Attrezzature', ?, ?, ?, ?, ?, 'Attrezzatura')"),
            {prenotazione, descrizione, qta, codice, numero, componente});
    }
    void Tipo(const QString& codice, const QString& descrizione, const QString& tipo = S("Prenotabile"))
    {
        Sql(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo) VALUES (?, ?, ?)"),
            {codice, descrizione, tipo});
    }
    void Layout(const QString& codice, const QStringList& numeri)
    {
        // One row per number; an empty list inserts nothing, and repeated numbers are not filtered
        // here.
        for (const QString& n : numeri)
            Sql(S("INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero) VALUES (?, ?)"), {codice, n});
    }
    void Associa(int prenotazione, int cliente, const QString& ragSociale, const QString& cellulare = {})
    {
        // Leaves the holder stored by Aggiungi untouched; a test that needs both must set both.
        Sql(S("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, IndiceCliente,"
              " RagSociale, Cellulare, Telefono) VALUES (?, ?, ?, ?, '')"),
            {prenotazione, cliente, ragSociale, cellulare});
    }
};

}  // namespace prova
