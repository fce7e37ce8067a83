#pragma once
// The cash book (TabellaMovimentiSoldi): the selection of the list, the list
// itself, its totals and category lists, the save and the deletions of
// movements, and the lines of its print. No window here.

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace till {

// The selection fields of the cash-book window as they stand.
struct SelezioneIncassi {
    enum Direzione { Tutti, SoloIngressi, SoloUscite };
    QString Dal;
    QString Al;
    QString TipoRic;
    Direzione direzione = Tutti;
};

// The conditions of the selection appended after "where indice > 0 ", with
// their values bound in *parametri (a date counts when its text is a date).
QString QueryGenerale(const SelezioneIncassi& sel, db::Params& parametri);

// One movement as the list shows it (amounts as "0,00" text, "" for zero).
struct MovimentoElenco {
    int Indice = 0;
    QString IndiceMovimentoAssociato;
    QString TipoMovimentoAssociato;
    QString Tipo;
    QString Data;
    QString Descrizione;
    QString Uscite;
    QString Ingressi;
    bool Manuale() const { return TipoMovimentoAssociato == QStringLiteral("Manuale"); }
};

// A movement's amount as the list shows it: as format(x, '0.00') writes it
// ("1234,50", "-3,00"), empty when Null or when it rounds to 0.
QString ImportoElenco(db::Database& db, const db::Value& importo);
// A movement's date as the list shows it: the text of the stored value.
QString DataElenco(const db::Value& data);

// The short texts of a long list (numbers, descriptions), each a QString of
// its own that is copied, kept and changed as any other, made one after the
// other with their characters side by side in blocks of memory shared by
// many: a season's list is not one allocation per text. A block is freed
// with the last text that uses it.
class TestiInBlocchi {
public:
    TestiInBlocchi() = default;
    TestiInBlocchi(const TestiInBlocchi&) = delete;
    TestiInBlocchi& operator=(const TestiInBlocchi&) = delete;
    ~TestiInBlocchi();
    // A whole number in decimal digits, as QString::number writes it.
    QString Numero(qint64 n);
    // UTF-8 bytes as QString::fromUtf8 reads them.
    QString Utf8(QByteArrayView testo);

private:
    // Room for n characters and the terminating zero after them.
    char16_t* Spazio(qsizetype n);
    QString Fatto(char16_t* inizio, qsizetype n);
    QArrayData* blocco_ = nullptr;
    char16_t* libero_ = nullptr;
    qsizetype resto_ = 0;
};

// The list ordered by date (then by Indice, so the order is stable); room
// is made at once for `righePreviste` rows (the count of the totals read
// just before, when known).
std::vector<MovimentoElenco> LeggiMovimenti(db::Database& db, const SelezioneIncassi& sel, int righePreviste = 0);
// The same list given row by row as it is read, with nothing kept.
void PerOgniMovimento(db::Database& db, const SelezioneIncassi& sel, const std::function<void(MovimentoElenco&&)>& riga);
struct SommeElenco;
// The same, adding up the amounts of the rows read in *somme as they come.
void PerOgniMovimento(db::Database& db, const SelezioneIncassi& sel, const std::function<void(MovimentoElenco&&)>& riga,
                      SommeElenco* somme);

struct TotaliIncassi {
    QString TotaleUscite = QStringLiteral("0,00");
    QString TotaleIngressi = QStringLiteral("0,00");
    int Movimenti = 0;  // how many the selection holds
};
TotaliIncassi CalcolaTotaliIncassi(db::Database& db, const SelezioneIncassi& sel);
// How many movements the selection holds (the count of the totals, without their sums).
int ContaMovimenti(db::Database& db, const SelezioneIncassi& sel);

// One column's amounts added up as a list reads them, for the total that
// SUM over the same rows gives as text (FormattaImporto; "0,00" when every
// amount is Null). SUM adds the doubles in the order it finds them: the
// rows, read in another order, give the same text whenever the sum lies
// farther from a rounding edge than what the order can change in it, which
// is bounded by the count and the sum of the magnitudes. Nearer an edge,
// or with an amount not stored as a number, only SUM can tell.
class SommaImporti {
public:
    void Aggiungi(double x)
    {
        somma_ += x;
        assoluti_ += x < 0 ? -x : x;
        ++addendi_;
    }
    void AggiungiAltro() { incerta_ = true; }  // a value SUM reads by rules of its own
    void Azzera() { *this = SommaImporti(); }
    // The total's text, or a null text when only SUM can tell it.
    QString Testo() const;

private:
    double somma_ = 0;
    double assoluti_ = 0;
    qint64 addendi_ = 0;
    bool incerta_ = false;
};

// The totals of the movements a list reads, added up from its rows.
struct SommeElenco {
    SommaImporti Uscite;
    SommaImporti Ingressi;
    int Movimenti = 0;
    void Azzera() { *this = SommeElenco(); }
    // The totals as CalcolaTotaliIncassi gives them for the same selection;
    // false (and *t untouched) when only its SUM can tell them.
    bool Totali(TotaliIncassi* t) const;
};

// The categories used, in order (the empty one included when present).
QStringList CategorieIncassi(db::Database& db);

// The edit row.
struct MovimentoManuale {
    QString Indice;
    QString Tipo;
    QString Data;
    QString Descrizione;
    QString Uscite;
    QString Ingressi;
};

constexpr int LunghezzaMassimaTesto = 250;

// The checks of a save: the message and the field that takes the focus, or empty.
struct RifiutoMovimento {
    QString messaggio;
    QString campo;
    bool Rifiutato() const { return !messaggio.isEmpty(); }
};
RifiutoMovimento ControllaMovimento(const MovimentoManuale& m);

// Whether a movement with that Indice is stored.
bool EsisteMovimento(int indice);
// Adds (Indice 0 or missing) or overwrites the movement as "Manuale", keeping
// its IndiceMovimentoAssociato; true when stored.
bool SalvaMovimento(const MovimentoManuale& m, bool aggiorna);
// Deletes one movement; *trovato tells whether it was there.
bool CancellaMovimento(int indice, bool* trovato = nullptr);
// Deletes exactly the movements with these Indice values, in one transaction.
bool CancellaMovimenti(const std::vector<int>& indici);

// The characters of the print's amount columns at least: 9.999.999,99.
constexpr int LarghezzaImportoStampa = 12;

// The print: the lines of Stampa from the grid's texts (rows of cells, row 0
// the header) and their column widths in twips (0 = hidden), and the category.
// Each column takes its width / 95 characters, the amount columns at least
// LarghezzaImportoStampa; an amount wider than that is printed whole.
QStringList RigheStampaIncassi(const std::vector<QStringList>& griglia, const std::vector<double>& larghezze,
                               const QString& tipoRic);
// A total as a report parameter: decimal comma, no grouping, no trailing zeros.
QString NumeroParametro(const QString& totale);

}  // namespace till
