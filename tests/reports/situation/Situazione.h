// A throw-away archive with place types, the beach layout, bookings, their
// booked places, equipment rows and customers built directly, for the
// situation prints.
#pragma once

#include "customers/ArchivioClienti.h"
#include "reports/situation/Composizione.h"

#include <functional>

namespace prova {

inline QDate G(int g, int m = 7, int a = 2026) { return QDate(a, m, g); }

// An equipment row's kind (TipoAttrezzatura), package flag and state.
struct Attr {
    QString tipo = S("Attrezzatura");
    int componente = 0;
    QString stato = S("Aperto");
};

class ArchivioSituazione : public ArchivioClienti {
protected:
    void Tipo(const QString& codice, const QString& descrizione, const QString& tipo = S("Prenotabile"))
    {
        Sql(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo) VALUES (?, ?, ?)"),
            {codice, descrizione, tipo});
    }
    // Places of the layout, one per number.
    void Posti(const QString& codice, const QStringList& numeri)
    {
        for (const QString& n : numeri)
            Sql(S("INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero) VALUES (?, ?)"), {codice, n});
    }
    int Prenotazione(int numero = 1) { return AggiungiPrenotazione(numero, G(1, 5), 100, 0, 0); }
    void Posto(int prenotazione, const QString& codice, const QString& numero, const QDate& dal, const QDate& al,
               const QString& stato = S("Aperto"))
    {
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Numero,"
              " Descrizione, Dal, Al, Qta, Stato) VALUES (?, 'PrenotazioneArticolo', ?, ?, ?, ?, ?, 1, ?)"),
            {prenotazione, codice, numero, S("Posto ") + numero, dal, al, stato});
    }
    void Attrezzatura(int prenotazione, const QString& codice, const QString& numero, const QDate& dal, const QDate& al,
                      double qta, const QString& descrizione, const Attr& a = {})
    {
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticoloRiferimento,"
              " NumeroArticoloRiferimento, Descrizione, Dal, Al, Qta, TipoAttrezzatura, ComponentePacchetto, Stato)"
              " VALUES (?, 'Attrezzature', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {prenotazione, codice, numero, descrizione, dal, al, qta, a.tipo, a.componente, a.stato});
    }
    void Cliente(int prenotazione, const QString& ragSociale, const QString& telefono = {}, const QString& cellulare = {})
    {
        Sql(S("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, RagSociale,"
              " Telefono, Cellulare) VALUES (?, ?, ?, ?)"),
            {prenotazione, ragSociale, telefono.isNull() ? QVariant() : QVariant(telefono),
             cellulare.isNull() ? QVariant() : QVariant(cellulare)});
    }

    // A composition on its own connection.
    template <class F>
    auto Componi(F f)
    {
        db::Database d = Apri();
        return f(d);
    }
    // The lines as text, a bold line marked with "*" in front.
    static QStringList Testi(const reports::situation::Righe& righe)
    {
        QStringList t;
        for (const auto& r : righe)
            t << (r.grassetto ? S("*") : S(" ")) + r.testo;
        return t;
    }
    // The rows of Stampa2 in order, marked the same way.
    QStringList Stampa2() const
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(S("SELECT Des1, Grassetto FROM Stampa2 ORDER BY Indice"));
        QStringList t;
        for (; !rs.Eof(); rs.MoveNext())
            t << (db::toLong(rs.Fields(1)) == 1 ? S("*") : S(" ")) + db::toText(rs.Fields(0));
        return t;
    }
};

}  // namespace prova
