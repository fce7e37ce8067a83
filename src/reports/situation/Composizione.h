#pragma once
// The situation prints composed as text lines for the work table Stampa2:
// the situation day by day over a period, its two compact variants (free
// places, places of open daily bookings), the daily preparation list and the
// daily equipment situation. Each composition reads the beach once on the
// print's own connection, before its write transaction, and builds its lines
// in memory; ScriviStampa2 then writes them in that transaction, just before
// the report reads them.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace reports::situation {

// One line of a print: its text (Des1) and whether it is bold (Grassetto).
struct Riga {
    QString testo;
    bool grassetto = false;
    bool operator==(const Riga&) const = default;
};
using Righe = std::vector<Riga>;

// Which booked-place rows count, by the row's own Stato.
enum class FiltroStato { Tutte, SoloAperte, SoloChiuse };

// The width of Des1: a longer line goes on as many rows as it needs.
constexpr int LunghezzaRigaStampa2 = 250;

// The options of the situation by day.
struct OpzioniSituazione {
    bool disponibilita = false;
    bool inApertura = false;
    bool inCorso = false;
    bool inChiusura = false;
    bool liberi = false;
    bool conAnagrafiche = false;
    bool recapiti = false;  // read only with conAnagrafiche
    bool conAttrezzature = false;
    FiltroStato stato = FiltroStato::Tutte;
};

// Called after every composed day: the days done and the days in all.
using Avanzamento = std::function<void(int fatti, int totale)>;

// The days from dal to al, both included (0 when al is before dal).
int GiorniPeriodo(const QDate& dal, const QDate& al);

// The situation day by day.
Righe ComponiSituazione(db::Database& d, const QDate& dal, const QDate& al, const OpzioniSituazione& o,
                        const Avanzamento& avanzamento = {});
// The availability text of one day: " Cabina (4) Ombrellone (35)".
QString ArticoliLiberi(db::Database& d, const QDate& giorno);

// The compact prints: free places, and places taken by an open daily booking.
Righe ComponiCompatta(db::Database& d, const QDate& dal, const QDate& al);
Righe ComponiCompattaGiornalieri(db::Database& d, const QDate& dal, const QDate& al);

// The daily preparation list: places opening / equipment to add, places
// closing / equipment to remove.
Righe ComponiPreparazione(db::Database& d, const QDate& giorno, bool inApertura, bool inChiusura, FiltroStato stato);

// The equipment booked with each place on one day, with its marks.
Righe ComponiAttrezzatureGiornaliere(db::Database& d, const QDate& giorno, bool pacchetti, bool articoli,
                                     FiltroStato stato);

// The lines as the rows of Stampa2 hold them: a line longer than Des1 cut
// into consecutive rows, each row's text as its UTF-8 bytes, all in one
// buffer. Made before the print's write transaction, so that the rows go in
// as they are.
class RigheStampa2 {
public:
    RigheStampa2() = default;
    explicit RigheStampa2(const Righe& righe);
    size_t size() const { return righe_.size(); }

private:
    struct RigaStampa2 {
        qsizetype inizio = 0;  // in testi_
        qsizetype byte = 0;
        bool grassetto = false;
    };
    QByteArray testi_;
    std::vector<RigaStampa2> righe_;
    friend void ScriviStampa2(db::Database& d, const RigheStampa2& righe);
};

// Empties Stampa2 and writes the lines in order (Des1, Grassetto), a line
// longer than Des1 cut into consecutive rows, numbered 1, 2, ... in Indice.
// Errors are thrown.
void ScriviStampa2(db::Database& d, const RigheStampa2& righe);
void ScriviStampa2(db::Database& d, const Righe& righe);

// The pieces of the lines.
QString IntestazioneGiorno(const QDate& giorno);             // "----…SITUAZIONE DEL: dd/MM/yyyy----…"
QString IntestazioneGiornoGiornalieri(const QDate& giorno);  // "----…SITUAZIONE GIORNALIERI DEL: …"
QString CellaNumero(const QString& numero);                  // right-aligned in 10 characters

}  // namespace reports::situation
