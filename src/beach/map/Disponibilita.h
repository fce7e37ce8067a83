#pragma once
// The figures of the availability panel: for the shown period, how many
// places of each bookable type, or pieces of each equipment type, the
// establishment has, how many are taken and how many are free.

#include "beach/map/Periodo.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace beach::map {

// The place type codes used on the layout with their number of places, in
// descending numeric value of the code.
struct ArticoloStruttura {
    QString CodiceArticolo;
    int TotaleArticoli = 0;
};
std::vector<ArticoloStruttura> ElencoArticoliStruttura(db::Database& d);

// The equipment types (Indice > 0), in descending numeric value of the code.
struct TipoAttrezzatura {
    QString CodiceAttrezzatura;
    QString Attrezzatura;
    double Qta = 0;
};
std::vector<TipoAttrezzatura> ElencoAttrezzature(db::Database& d);

// Distinct place numbers of the type with an open place row overlapping the period.
int CalcolaQuantitaArticoliOccupati(const QString& codiceArticolo, const Periodo& p);
// The highest daily total, over the days of the period, of the quantities of
// open equipment rows of the code covering the day. dopoOgniGiorno runs after
// each day's query (the progress bar and the pending events).
int CalcolaQuantitaAttrezzatureOccupate(db::Database& d, const QString& codiceAttrezzatura, const Periodo& p,
                                        const std::function<void()>& dopoOgniGiorno = {});

// "Disp.": the whole values of the two cells' texts, one less the other.
int Disponibili(const QString& cellaTotale, const QString& cellaOccupati);
// A whole value as the cell's text reads back: its number, rounded half to even.
int ValoreIntero(const QString& testo);

}  // namespace beach::map
