#pragma once
// What one refresh of the beach map reads from the archive, kept until the
// next refresh replaces it: the layout walked to draw each place, the place
// types, the open booked-place rows of the period, the booking headers, the
// rows ending in the period and the searched customer's places. The marks of
// each place are decided by searches in these sets, never by new queries.
//
// A place is its type code and its number, both texts, compared as the
// archive compares text (without regard to letter case).

#include "beach/map/Periodo.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace beach::map {

struct TipologiaArticolo {
    QString CodiceArticolo;
    QString Articolo;
    QString PercorsoImmagineArticoloLibero;
    QString PercorsoImmagineArticoloOccupato;
    double LarghezzaArticoloLibero = 0;
    double AltezzaArticoloLibero = 0;
    double LarghezzaArticoloOccupato = 0;
    double AltezzaArticoloOccupato = 0;
    QString Tipo;  // "Prenotabile" or "Non Prenotabile"
};

// One placed cell of the layout.
struct CellaStruttura {
    QString CodiceArticolo;
    QString Numero;
    int X = 0;
    int Y = 0;
};

// An open "PrenotazioneArticolo" row: a booked place over a period.
struct RigaPosto {
    int Indice = 0;
    int IndicePrenotazioneAssociata = 0;
    QString CodiceArticolo;
    QString Numero;
    QDate Dal;
    QDate Al;
    int PrenotazioneDaConfermare = 0;
};

struct TestataPrenotazione {
    int Indice = 0;
    int Saldato = 0;
    double TotaleAcconto = 0;
};

struct NominativoCercato {
    QString Nominativo;
    QString Numero;
    QString CodiceArticolo;
};

// The key of a place in the sets: its type code and its number in their
// small letters (a text already so is shared, not copied).
struct ChiavePosto {
    QString codice;
    QString numero;
    ChiavePosto(const QString& codiceArticolo, const QString& numeroPosto);
    bool operator==(const ChiavePosto& o) const { return codice == o.codice && numero == o.numero; }
};
inline size_t qHash(const ChiavePosto& k, size_t seed = 0) { return qHashMulti(seed, k.codice, k.numero); }

class DatiMappa {
public:
    // ---- the walk ----------------------------------------------------------
    // The layout, by type code, then Y descending, then X descending.
    std::vector<CellaStruttura> Struttura;
    // False when the layout could not be read: nothing is drawn.
    bool StrutturaLetta = false;

    // ---- the kept sets -----------------------------------------------------
    std::vector<TipologiaArticolo> Tipologie;        // ordered by free picture
    std::vector<RigaPosto> MovimentiPeriodo;         // open place rows overlapping the period
    std::vector<TestataPrenotazione> Prenotazioni;   // the headers of those rows (Indice > 0)
    std::vector<RigaPosto> MovimentiInScadenza;      // open place rows ending in the period
    std::vector<NominativoCercato> NominativiCercati;
    // The names of the bookings with a place row (in any state) overlapping
    // the period, in ascending order, one for the names that differ only in
    // the case of their letters (the first met, as the archive's GROUP BY
    // gives it); read only when asked for, NomiLetti false otherwise.
    QStringList NomiPeriodo;
    bool NomiLetti = false;
    Periodo PeriodoNomi;  // the period they were read for

    // Rebuilds the look-up tables after the sets were replaced.
    void Indicizza();

    // The first type row of the code; nullptr when there is none.
    const TipologiaArticolo* Tipologia(const QString& codiceArticolo) const;
    // The first open row of the place in the period; nullptr when free.
    const RigaPosto* PrimaRigaPeriodo(const QString& codiceArticolo, const QString& numero) const;

    // The payment code, three characters "0"/"1": some row of the place belongs
    // to a settled booking; to one not settled with deposits; to one not settled
    // without deposits. "000" when no row (or no row's booking) is found.
    QString ControllaPagamentiOmbrelloni(const QString& codiceArticolo, const QString& numero) const;
    // "InScadenza" when a row of the place ends in the period, else "".
    QString ControllaScadenzaPrenotazioneOmbrelloni(const QString& codiceArticolo, const QString& numero) const;
    // Whether an open row of the place in the period is still to be confirmed.
    bool ControllaPrenotazioniDaConfermare(const QString& codiceArticolo, const QString& numero) const;
    // " (N° " & number & ") " & the name, for the first searched name of the
    // place; "" when the searched customer has no booking of the place.
    QString NomeClienteDaDisegnare(const QString& numeroOmbrellone, const QString& codiceArticolo) const;

    // The same, for a place whose key is made already (once per place drawn).
    const RigaPosto* PrimaRigaPeriodo(const ChiavePosto& posto) const;
    QString ControllaPagamentiOmbrelloni(const ChiavePosto& posto) const;
    bool InScadenza(const ChiavePosto& posto) const;
    bool ControllaPrenotazioniDaConfermare(const ChiavePosto& posto) const;
    QString NomeClienteDaDisegnare(const QString& numeroOmbrellone, const ChiavePosto& posto) const;

private:
    // A place met in the sets: its first row in each (-1 for none).
    struct Posto {
        int periodo = -1;     // in MovimentiPeriodo; the next ones through seguente_
        int scadenza = -1;    // in MovimentiInScadenza
        int nominativo = -1;  // in NominativiCercati
    };
    const Posto* TrovaPosto(const ChiavePosto& posto) const;

    QHash<QString, int> tipologia_;  // first row of each code
    QHash<ChiavePosto, int> posti_;  // each place's entry in postiMessi_
    std::vector<Posto> postiMessi_;
    std::vector<int> seguente_;  // the next row of the same place in MovimentiPeriodo, -1 after its last
    // (Indice, row) of the headers, by Indice and then row: the first of an
    // Indice stands for it. When their Indice lie together, also each
    // Indice's row from the first one on (-1 for none).
    std::vector<std::pair<int, int>> prenotazione_;
    std::vector<int> prenotazionePerIndice_;
    qint64 primaPrenotazione_ = 0;
    int Testata(int indice) const;  // the header's row, -1 for none
    // The names met by the last reading that made NomiPeriodo, and the list
    // it made: the same names met again give the same list.
    QByteArray nomiIncontrati_;
    QStringList nomiFatti_;
    bool nomiTenuti_ = false;
    friend void CaricaDatiMappa(DatiMappa&, const Periodo&, const QString&, bool);
};

// The daily mark: a one-day period and a one-day booking row found for the place.
bool MarcaGiornaliera(const Periodo& mostrato, const QDate& dataDal, const QDate& dataAl);
// The seasonal mark: the row found runs from the first to the last day of the
// season of the year of the shown period's first day.
bool MarcaStagionale(const QDate& dataDal, const QDate& dataAl, const std::optional<Periodo>& stagioneDellAnno);

// Reads the sets for the period and the searched name from the archive at
// PercorsoDatabase, each query under the error routine. A set that cannot
// be read keeps what `dati` held before (the previous refresh's); a layout
// that cannot be read leaves StrutturaLetta false.
// With `nomi`, NomiPeriodo is read too, from the same rows.
void CaricaDatiMappa(DatiMappa& dati, const Periodo& p, const QString& cercaCliente, bool nomi = false);

}  // namespace beach::map
