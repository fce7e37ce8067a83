// A throw-away archive with bookings, their rows and documents built
// directly, for the statistics.
#pragma once

#include "customers/ArchivioClienti.h"

namespace prova {

class ArchivioStatistiche : public ArchivioClienti {
protected:
    // A booking header with its booking date and, when valid, its settle date.
    int Prenotazione(const QDateTime& data, double totale, const QDateTime& saldata = {})
    {
        const int i = AggiungiPrenotazione(1, data.date(), totale, 0, saldata.isValid() ? 1 : 0);
        Sql(S("UPDATE TabellaPrenotazioniSpiaggia SET DataPrenotazione = ?, SaldatoInData = ? WHERE Indice = ?"),
            {data, saldata.isValid() ? QVariant(saldata) : QVariant(), i});
        return i;
    }
    // A booked place of a type, or an equipment row ("Attrezzatura", or another kind).
    void Posto(const QString& codice, const QDate& dal, const QDate& al)
    {
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Dal, Al, Qta)"
              " VALUES (1, 'PrenotazioneArticolo', ?, ?, ?, 1)"),
            {codice, dal, al});
    }
    void Attrezzatura(const QString& codice, const QDate& dal, const QDate& al, double qta,
                      const QString& tipo = S("Attrezzatura"))
    {
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, TipoAttrezzatura,"
              " CodiceArticolo, Dal, Al, Qta) VALUES (1, 'Attrezzature', ?, ?, ?, ?, ?)"),
            {tipo, codice, dal, al, qta});
    }
    // A document header and its rows (descrizione, qta, prezzo, iva, totale).
    struct Riga {
        QString descrizione;
        double qta, prezzo, iva, totale;
    };
    void Documento(const QString& tipo, const QDate& data, int numero, const QString& cliente, double imponibile,
                   double totale, const QVariant& sconto, const std::vector<Riga>& righe = {})
    {
        Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, imponibile, totale, ScontoVal,"
              " ScontoMerceVal) VALUES (?, ?, ?, ?, ?, ?, ?, NULL)"),
            {tipo, data, numero, cliente.isNull() ? QVariant() : QVariant(cliente), imponibile, totale, sconto});
        for (const Riga& r : righe)
            Sql(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, Descrizione, Qta, Prezzo, Iva, Totale)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {tipo, data, numero, r.descrizione, r.qta, r.prezzo, r.iva, r.totale});
    }
};

}  // namespace prova
