#pragma once
// The rules of the beach price list that need neither a window nor the
// archive: the kinds of row, the reference years, the short dates "dd/mm"
// completed with the reference year, the checks of a row typed in the
// editor (in their order, with their messages), the default and season
// periods, and the year-to-year shift of the whole-list duplication.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace prices {

// The day count of a season price.
inline const QString Stagionale = QStringLiteral("Stag.");

// The widths of the text fields of TabellaListinoSpiaggia that the editor fills.
constexpr int LunghezzaListino = 50;
constexpr int LunghezzaCodice = 50;
constexpr int LunghezzaGiorni = 50;
constexpr int LunghezzaSettore = 50;

// The kind of item a row prices, as TabellaListinoSpiaggia.Tipo stores it.
enum class TipoRiga { Articolo, Attrezzatura, Pacchetto };

QString NomeTipo(TipoRiga tipo);                          // "Articolo", "Attrezzatura", "Pacchetto"
std::optional<TipoRiga> TipoDaNome(const QString& nome);  // exact names only
// The type search field: "Articoli", "Attrezzature" or "Pacchetti" give the
// stored kind; any other text gives "" (no condition).
QString TipoDaRicerca(const QString& testoRicerca);
QString NomeRicerca(TipoRiga tipo);                       // "Articoli", "Attrezzature", "Pacchetti"

// The ten years of the year boxes, first to last as the lists show them:
// the year after `annoCorrente` down to eight years before it.
QStringList AnniDiRiferimento(int annoCorrente);

// A text of exactly four characters becomes "dd/mm" (0106 -> 01/06); any
// other text comes back unchanged.
QString DataCorta(const QString& data);

// "dd/mm" followed by "/" and the year, read day first; an invalid date when
// the text is not a day of that year.
QDate DataDelListino(const QString& giornoMese, int anno);

// A day count the booking price look-up can divide by: "Stag." or digits
// only with a value of at least 1 ("01", "7", "120").
bool GiorniValidi(const QString& giorni);
// The value of a valid day count other than "Stag."; 0 otherwise.
int ValoreGiorni(const QString& giorni);

// The editor's boxes as typed.
struct CampiRiga {
    QString listino;
    QString descrizione;
    QString dal;
    QString al;
    QString prezzo;
    QString giorni;
    QString settore;
};

enum class Campo { Listino, Descrizione, Dal, Al, Settore, Prezzo, Giorni };

struct Rifiuto {
    QString messaggio;
    Campo campo;  // the box that takes the focus
};

// The first check the row fails, in the order the operator meets them, or
// nothing when it may be saved. A box is empty when its text has length zero.
std::optional<Rifiuto> ControllaCampiRiga(const CampiRiga& campi, int annoRiferimento);

// The period the row is saved with: the whole year for empty boxes, the
// season's days (from the settings, "dd/mm") for a season price.
void CompletaPeriodo(CampiRiga& campi, const QString& stagionaleDal, const QString& stagionaleAl);

// The same day and month in another year; 29 February becomes 28 February in
// a year that has no 29th. Invalid when `data` is invalid or the year is not
// one the archive can hold.
QDate StessoGiornoNellAnno(const QDate& data, int anno);

// A year typed in a box of the list maintenance: a whole number the archive
// can hold as a year (100 to 9999), blanks around it; 0 for any other text
// ("2018x", "1e3", "20,18").
int AnnoDaTesto(const QString& testo);

// A price with two decimals and a decimal comma, without grouping ("1234,50").
QString TestoPrezzo(double prezzo);

}  // namespace prices
