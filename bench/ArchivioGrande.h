/*
 * Builds a large, repeatable archive for the benchmarks and points the program's globals at it.
 * Archivio returns the cached file when its marker text matches; otherwise Genera runs the
 * creation run, fills the settings and customer cards, then adds one season after another, each in
 * a transaction of its own. Rows travel through Lotto buffers that turn them into multi-row
 * INSERTs, while one Contatori carries the row indices from season to season, so nothing has to be
 * read back from the database. The random draws use fixed seeds. Generating changes the program's
 * globals and returning a cached file does not, so Apri has to follow Archivio in both cases.
 */
#pragma once
// The archive of a large establishment, for the benchmarks that measure the
// desk at full size. Use:
//
//     #include "ArchivioGrande.h"
//     const QString percorso = grande::Archivio(10);   // or grande::Archivio(1)
//     grande::Apri(percorso);  // the program's globals pointed at it (home, paths, clock)
//
// grande::Archivio(stagioni) returns the path of the archive holding that many
// seasons (1 to 10; the last one is always the summer of grande::UltimoAnno),
// made once and kept in "bench-data" beside the build's bin folder
// (ONDARIS_BENCH_DATA names another folder). A marker file beside it records
// grande::VersioneGeneratore and the sizes: a changed generator makes it anew.
// It is made by the program's own creation run (archive::CreazioneArchivio)
// and filled through the database layer in large transactions.
//
// The sizes, per season: grande::Posti places, grande::PrenotazioniStagione
// bookings (the first grande::PostiStagionali places booked for the season,
// one booking each or, for a family, one booking of two neighbouring places;
// the rest periods and days of one place, never overlapping on a place, places
// above grande::UltimoPostoPrenotato left free for the benchmarks' own saves),
// with equipment rows, deposits, holder and extra names, customer links and
// receipts written as the till writes them (a "TOTALE SCONTRINO" row and its
// "RIGA SCONTRINO" rows); grande::IngressiStagione entries;
// grande::MovimentiStagione cash-book movements in all (entries, deposits,
// settlements and the rest as manual movements of the season's days);
// grande::DocumentiAnno documents per year with two rows each, those made
// from a booking dated on its settlement and linked to it as the booking
// window links them. The archive holds grande::Clienti customer cards whatever
// its seasons; their surnames have a long tail, a few common ones and
// thousands met once or twice.
//
// The season of year A runs from 1 June to 15 September ("01/06" - "15/09").
#include "archive/CreazioneArchivio.h"
#include "archive/Migrazioni.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/system/Folders.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

namespace grande {

// Part of the marker text, so raising it makes existing archives be generated anew. Raise it after
// any change to the generated data that Marcatore does not list, such as a seed, a name list, a
// price, PostiStagionali, OgniFamiglia or UltimoPostoPrenotato.
constexpr int VersioneGeneratore = 2;
constexpr int UltimoAnno = 2025;
// Must stay equal to RigheSpiaggia times ColonneSpiaggia: Struttura finds the row of a place by
// dividing by ColonneSpiaggia, so extra places would land below the last row given in the
// settings.
constexpr int Posti = 1500;               // 30 rows of 50
constexpr int RigheSpiaggia = 30;
constexpr int ColonneSpiaggia = 50;
constexpr int PostiStagionali = 1000;     // places 1..1000: booked for the season
constexpr int OgniFamiglia = 10;          // places 1, 11, 21, ...: a family's booking with the next place
constexpr int UltimoPostoPrenotato = 1490;
// Counts bookings, not places. The seasonal places take 900 of them (100 families and 800 single
// places), which leaves 14,100 for the 490 places from 1001 to 1490.
constexpr int PrenotazioniStagione = 15000;
constexpr int IngressiStagione = 80000;
// Has to exceed the entries plus two movements for each booking, because manual movements fill the
// difference: 300,000 - 80,000 - 30,000 leaves at least 190,000 of them.
constexpr int MovimentiStagione = 300000;
constexpr int DocumentiAnno = 10000;
constexpr int Clienti = 40000;

// Both ends of the season are inclusive, which gives 107 days. The same dates are written as the
// texts "01/06" and "15/09" in Struttura and in Apri, so the three places change together.
inline QDate InizioStagione(int anno) { return QDate(anno, 6, 1); }
inline QDate FineStagione(int anno) { return QDate(anno, 9, 15); }
// The seasons always end with UltimoAnno and extend backwards: one season gives 2025, ten give
// 2016.
inline int PrimoAnno(int stagioni) { return UltimoAnno - stagioni + 1; }

// Type code of place n (1..Posti): "1" umbrellas, "2" loungers (the last 300
// places), "3" gazebos (every 25th place of the first 1,200).
inline QString CodicePosto(int n)
{
    // The range is tested before the multiple of 25, so place 1225 is a lounger although 25
    // divides it.
    if (n > 1200)
        return QStringLiteral("2");
    return n % 25 == 0 ? QStringLiteral("3") : QStringLiteral("1");
}
inline QString DescrizionePosto(int n)
{
    const QString c = CodicePosto(n);
    return c == QLatin1String("1") ? QStringLiteral("Ombrellone") : c == QLatin1String("2") ? QStringLiteral("Lettino")
                                                                                           : QStringLiteral("Gazebo");
}

// The most common surnames, most common first; a generated tail follows them.
inline const char* const kCognomi[] = {"Rossi",   "Russo",   "Ferrari", "Esposito", "Bianchi", "Romano",
                                       "Colombo", "Ricci",   "Marino",  "Greco",    "Bruno",   "Gallo",
                                       "Conti",   "De Luca", "Mancini", "Costa",    "Giordano", "Rizzo",
                                       "Lombardi", "Moretti", "Barbieri", "Fontana", "Santoro", "Mariani"};
// NomeCliente takes the index modulo 16, so the list must keep sixteen names or that number must
// change with it.
inline const char* const kNomi[] = {"Marco", "Giulia", "Luca",  "Sara",  "Andrea", "Chiara", "Paolo", "Elena",
                                    "Davide", "Anna",  "Matteo", "Laura", "Simone", "Marta", "Franco", "Silvia"};

// Must stay well below the number of different names the lists in CognomiPerRango can make, since
// that loop runs until it has this many. Its 75 roots, 14 links and 24 endings give at most 25,200
// combinations, and some of them spell the same name.
constexpr int Cognomi = 8000;  // distinct surnames the cards draw from

namespace detail {

// Surnames by rank: the common ones, then made of a root, a link and an ending
// ("Bel" "an" "dini"), in an order that does not follow the alphabet.
inline const std::vector<QString>& CognomiPerRango()
{
    // Built once, on the first call, and then shared by reference; the position in the vector is
    // the rank that RangoCognomeCliente draws.
    static const std::vector<QString> elenco = [] {
        static const char* const radici[] = {
            "Bel", "Ber", "Bon", "Bor", "Bra", "Cal", "Cam", "Can", "Car", "Cas", "Cat", "Cec", "Cor", "Cri", "Dal",
            "Don", "Fab", "Fal", "Fer", "Fio", "Fra", "Gal", "Gar", "Gen", "Gia", "Gra", "Gri", "Lan", "Lau", "Leo",
            "Lom", "Luc", "Mag", "Man", "Mar", "Mas", "Mat", "Mel", "Mon", "Mor", "Nar", "Neg", "Pag", "Pal", "Par",
            "Pel", "Pie", "Pir", "Pol", "Qua", "Ren", "Ric", "Rin", "Ros", "Sal", "San", "Sca", "Ser", "Sil", "Spa",
            "Tag", "Tes", "Tor", "Tre", "Val", "Vec", "Ven", "Vil", "Vit", "Zan", "Zor", "Bas", "Del", "Di ", "Lo "};
        static const char* const legami[] = {"", "a", "e", "i", "o", "u", "an", "ar", "el", "er", "in", "or", "on", "ol"};
        static const char* const finali[] = {"ini", "etti", "oni", "ucci", "ari", "elli", "otti", "ato", "esi", "ani",
                                             "one", "asso", "ero", "izzi", "ola", "ello", "ace", "aldi", "enghi", "ieri",
                                             "dini", "ghi", "lli", "tti"};
        std::vector<QString> v;
        // Holds the common surnames as well as the generated ones, because the parts can spell a
        // common one: "Mar", "i" and "ani" give "Mariani". A second copy would give one surname
        // the weight of two ranks.
        QSet<QString> visti;
        for (const char* c : kCognomi) {
            v.push_back(QString::fromUtf8(c));
            visti.insert(v.back());
        }
        // The fixed seed repeats the same draws at each run, so a card keeps its surname between
        // runs. Benchmarks can therefore search for CognomeCliente(c) without reading the archive
        // first.
        QRandomGenerator caso(20250601);
        while (int(v.size()) < Cognomi) {
            QString c = QString::fromLatin1(radici[caso.bounded(int(std::size(radici)))]) +
                        QString::fromLatin1(legami[caso.bounded(int(std::size(legami)))]) +
                        QString::fromLatin1(finali[caso.bounded(int(std::size(finali)))]);
            // "Di " and "Lo " stand before a capital: "Di Marini".
            if (c.size() > 3 && c[2] == QLatin1Char(' '))
                c[3] = c[3].toUpper();
            // A name already taken is dropped and drawn again, so the loop makes more draws than
            // it adds names.
            if (c.contains(QStringLiteral("  ")) || visti.contains(c))
                continue;
            visti.insert(c);
            v.push_back(c);
        }
        return v;
    }();
    return elenco;
}

// The surname rank of each card (index 1..Clienti): rank r drawn with weight
// 1 / (r + 30), so the commonest surname has about 0.6 % of the cards (some
// 230) and most of the thousands of the tail one to three cards each.
inline const std::vector<int>& RangoCognomeCliente()
{
    // Draws by inverting a cumulative sum: cumulata[r] is the total weight of ranks 0 to r, and a
    // point thrown evenly on the whole length falls in the stretch of one rank. Here r starts at
    // 0, hence the extra 1 in the divisor, and rank 0 weighs 1/31.
    static const std::vector<int> ranghi = [] {
        std::vector<double> cumulata(Cognomi);
        double somma = 0;
        for (int r = 0; r < Cognomi; ++r) {
            somma += 1.0 / (r + 1 + 30);
            cumulata[size_t(r)] = somma;
        }
        QRandomGenerator caso(4000017);
        // One slot more than there are cards, so that the card number is the index; slot 0 is
        // never drawn for.
        std::vector<int> v(size_t(Clienti) + 1, 0);
        for (int c = 1; c <= Clienti; ++c) {
            const double u = caso.generateDouble() * somma;
            // Finds the first rank whose cumulative weight reaches u. With u = 0.04 the first sum,
            // 0.0323, is too small and the second, 0.0635, is enough, so the card gets rank 1,
            // "Russo". The last sum equals somma, so the search does not run past the end.
            v[size_t(c)] = int(std::lower_bound(cumulata.begin(), cumulata.end(), u) - cumulata.begin());
        }
        return v;
    }();
    return ranghi;
}

}  // namespace detail

// The card of customer c (1..Clienti): code, surname, name.
inline QString CognomeCliente(int c)
{
    // A number outside 1..Clienti is folded back into the range, so the lookup below stays within
    // the vector: 0 becomes 1, 40001 becomes 2 and -1 becomes 40000.
    const int k = c >= 1 && c <= Clienti ? c : 1 + (c % Clienti + Clienti) % Clienti;
    return detail::CognomiPerRango()[size_t(detail::RangoCognomeCliente()[size_t(k)])];
}
// Five and sixteen have no common factor, so sixteen cards in a row get sixteen different names:
// card 1 takes index 5, "Chiara", and card 2 index 10, "Matteo". Here c is not folded as in
// CognomeCliente, so it must not be negative.
inline QString NomeCliente(int c) { return QString::fromUtf8(kNomi[(c * 5) % 16]); }
inline QString RagSocialeCliente(int c)
{
    // The card number at the end keeps these names distinct, although surname and first name
    // repeat among the cards.
    return CognomeCliente(c) + QLatin1Char(' ') + NomeCliente(c) + QStringLiteral(" %1").arg(c);
}

namespace detail {

// Rows of one table written as multi-row INSERTs of up to a few hundred rows.
class Lotto {
public:
    // Prepares the two fixed pieces of the statement, the head with the column names and one group
    // of placeholders. The database is kept by reference and used again by the destructor, so it
    // must stay open longer than this object.
    Lotto(db::Database& d, const QString& tabella, const QStringList& colonne)
        : d_(d), colonne_(colonne.size())
    {
        testa_ = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabella, colonne.join(QStringLiteral(", ")));
        QString segnaposti = QStringLiteral("(");
        for (int i = 0; i < colonne_; ++i)
            segnaposti += i ? QStringLiteral(", ?") : QStringLiteral("?");
        riga_ = segnaposti + QLatin1Char(')');
        // At most 400 rows, and fewer when the columns would push the bound values above 30,000.
        // That second limit starts to count beyond 75 columns; with the 23 columns of the booking
        // heads a full batch binds 9,200 values. The outer qMax keeps at least one row in a batch.
        perLotto_ = qMax(1, qMin(400, 30000 / colonne_));
        parametri_.reserve(perLotto_ * colonne_);
    }
    // Writes the rows that did not fill a batch; Anagrafiche and the price list in Struttura rely
    // on it. The buffers are locals of functions that return before Genera commits, so these last
    // rows still belong to the open transaction.
    ~Lotto() { Scrivi(); }
    // The values must be one for each column, in the order of the list given to the constructor:
    // they are appended to one flat list and matched to the placeholders by position alone.
    void Aggiungi(const db::Params& valori)
    {
        parametri_ << valori;
        if (++righe_ == perLotto_)
            Scrivi();
    }
    void Scrivi()
    {
        if (righe_ == 0)
            return;
        // The statement text depends only on the number of rows, so it is rebuilt only when that
        // number changes. The 1,500 places go out as three batches of 400 and one of 300, and the
        // text is made twice. The starting value of -1 forces the first build.
        if (righe_ != righeSql_) {
            sql_ = testa_;
            for (int i = 0; i < righe_; ++i)
                sql_ += i ? QStringLiteral(", ") + riga_ : riga_;
            righeSql_ = righe_;
        }
        d_.Execute(sql_, parametri_);
        // Emptying both the values and the count lets the buffer be used again, and turns a
        // further call, such as the one from the destructor, into a no-op.
        parametri_.clear();
        righe_ = 0;
    }

private:
    db::Database& d_;
    int colonne_;
    QString testa_, riga_, sql_;
    int perLotto_ = 1, righe_ = 0, righeSql_ = -1;
    db::Params parametri_;
};

inline QString Cartella()
{
    // The environment variable wins and is used as given. Without it the folder is found from the
    // program's own path, which Qt knows only once the application object exists, so a benchmark
    // creates that object before calling Archivio.
    const QString env = qEnvironmentVariable("ONDARIS_BENCH_DATA");
    if (!env.isEmpty())
        return env;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data"));
}

// The text that decides whether a stored archive still fits, compared whole by Archivio. For ten
// seasons it begins "generatore 2; stagioni 10 (2016-2025); posti 1500". Each arg call fills the
// lowest marker left, so the calls must keep the order of the numbers in the text.
inline QString Marcatore(int stagioni)
{
    return QStringLiteral("generatore %1; stagioni %2 (%3-%4); posti %5; prenotazioni %6; ingressi %7; "
                          "movimenti %8; documenti %9; clienti %10; cognomi %11")
        .arg(VersioneGeneratore)
        .arg(stagioni)
        .arg(PrimoAnno(stagioni))
        .arg(UltimoAnno)
        .arg(Posti)
        .arg(PrenotazioniStagione)
        .arg(IngressiStagione)
        .arg(MovimentiStagione)
        .arg(DocumentiAnno)
        .arg(Clienti)
        .arg(Cognomi);
}

// The timer is started once in Genera and never restarted, so the seconds printed are the total so
// far and not the length of the step.
inline void Passo(QElapsedTimer& t, const char* cosa)
{
    std::fprintf(stderr, "  %-40s %7.1f s\n", cosa, t.elapsed() / 1000.0);
}

// The program's creation run on a new archive at file.
inline void Creazione(const QString& file)
{
    // The creation run gets no path as an argument, so the target is set in the globals before it
    // starts. The log archive has one name for all sizes, so the large archives of a folder share
    // it, and Apri uses the same name.
    core::PercorsoDatabase = file;
    core::PercorsoDatabaseLog = QFileInfo(file).absolutePath() + QStringLiteral("/ArchivioLogUtentiGrande.mdb");
    ui::ScriptedDialogs silenzio([](const QString& m) { std::fprintf(stderr, "dialog: %s\n", qPrintable(m)); });
    archive::CreazioneArchivio run([](const QString&) {});
    // Stops the whole program, as no benchmark can run on a partial archive. Archivio has already
    // removed the marker by then, so the next start generates again.
    if (!run.Esegui()) {
        std::fprintf(stderr, "creation run failed: %s\n", qPrintable(run.PassiFalliti().join(QStringLiteral("; "))));
        std::abort();
    }
}

// The establishment: settings, place types, layout, price list.
inline void Struttura(db::Database& d)
{
    // An UPDATE changes only rows that exist, so this counts on the creation run having left a row
    // of settings.
    d.Execute(QStringLiteral("UPDATE Configurazioni SET RagSociale = 'Bagno Grande', RigheSpiaggia = ?, "
                             "ColonneSpiaggia = ?, StagionaleDal = '01/06', StagionaleAl = '15/09', GiorniPreavviso = 2"),
              {RigheSpiaggia, ColonneSpiaggia});
    // Clears the types already in the table, so that the codes "1", "2" and "3" returned by
    // CodicePosto are the only ones.
    d.Execute(QStringLiteral("DELETE FROM TabellaTipologieArticoliSpiaggia"));
    const char* tipi[][2] = {{"1", "Ombrellone"}, {"2", "Lettino"}, {"3", "Gazebo"}};
    // The image names are built as code, underscore and state, for example "1_libero.png"; Apri
    // creates its pictures under the same names, so the two must change together.
    for (const auto& t : tipi)
        d.Execute(QStringLiteral("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, "
                                 "PercorsoImmagineArticoloLibero, PercorsoImmagineArticoloOccupato, LarghezzaArticoloLibero, "
                                 "AltezzaArticoloLibero, LarghezzaArticoloOccupato, AltezzaArticoloOccupato, Tipo) "
                                 "VALUES (?, ?, ?, ?, 1, 1, 1, 1, 'Prenotabile')"),
                  {QString::fromLatin1(t[0]), QString::fromLatin1(t[1]), QString::fromLatin1(t[0]) + QStringLiteral("_libero.png"),
                   QString::fromLatin1(t[0]) + QStringLiteral("_occupato.png")});
    Lotto s(d, QStringLiteral("TabellaStrutturaSpiaggia"),
            {QStringLiteral("CodiceArticolo"), QStringLiteral("Numero"), QStringLiteral("X"), QStringLiteral("Y")});
    // Places fill the grid row by row, with X and Y counted from 1: place 1 is at (1, 1), place 50
    // at (50, 1), place 51 at (1, 2) and place 1500 at (50, 30).
    for (int n = 1; n <= Posti; ++n)
        s.Aggiungi({CodicePosto(n), QString::number(n), (n - 1) % ColonneSpiaggia + 1, (n - 1) / ColonneSpiaggia + 1});
    s.Scrivi();
    Lotto l(d, QStringLiteral("TabellaListinoSpiaggia"),
            {QStringLiteral("Listino"), QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Dal"),
             QStringLiteral("Al"), QStringLiteral("Prezzo"), QStringLiteral("Iva"), QStringLiteral("Giorni"),
             QStringLiteral("Tipo")});
    // Covers all ten years whatever the number of seasons, which gives 30 rows. The price of 15.0
    // is the daily rate Stagione charges for places not booked for the season.
    for (int a = PrimoAnno(10); a <= UltimoAnno; ++a)
        for (const auto& t : tipi)
            l.Aggiungi({QStringLiteral("1"), QString::fromLatin1(t[0]), QString::fromLatin1(t[1]), InizioStagione(a),
                        FineStagione(a), 15.0, 22.0, QStringLiteral("1"), QStringLiteral("Articolo")});
}

inline void Anagrafiche(db::Database& d)
{
    Lotto l(d, QStringLiteral("TabellaAnagrafiche"),
            {QStringLiteral("Indice"), QStringLiteral("CodiceAnagrafica"), QStringLiteral("RagSociale"), QStringLiteral("Nome"),
             QStringLiteral("Cognome"), QStringLiteral("Indirizzo"), QStringLiteral("Comune"), QStringLiteral("Provincia"),
             QStringLiteral("Cellulare"), QStringLiteral("Email")});
    // Address, telephone and e-mail are computed from the card number, and Stagione repeats the
    // same formulas for the copies kept with bookings and documents. A change here has to be made
    // there too, or the copies no longer match the card.
    for (int c = 1; c <= Clienti; ++c)
        l.Aggiungi({c, QString::number(c), RagSocialeCliente(c), NomeCliente(c), CognomeCliente(c),
                    QStringLiteral("Via del Mare %1").arg(c % 300 + 1), QStringLiteral("Rimini"), QStringLiteral("RN"),
                    QStringLiteral("333 %1").arg(1000000 + c), QStringLiteral("cliente%1@esempio.it").arg(c)});
}

// The last index used in each table, raised just before a row takes it, so the first row gets 1.
// Genera keeps one object for all seasons, so the indices go on from year to year instead of
// starting again and colliding.
struct Contatori {
    int prenotazione = 0, movimentoSpiaggia = 0, nominativo = 0, collegamento = 0, scontrino = 0, ingresso = 0,
        movimentoSoldi = 0, documento = 0;
};

// One buffer for each shape of row a season writes. The buffers posti, righe and acconti feed the
// same table with different columns and therefore share the counter movimentoSpiaggia. Each buffer
// is sent when it fills, so the rows of one booking reach the database at different moments; that
// works because their indices are assigned beforehand. The column lists must match, in number and
// order, the values passed in Stagione.
struct Tabelle {
    explicit Tabelle(db::Database& d)
        : testate(d, QStringLiteral("TabellaPrenotazioniSpiaggia"),
                  {QStringLiteral("Indice"), QStringLiteral("NumeroPrenotazione"), QStringLiteral("DataPrenotazione"),
                   QStringLiteral("Stato"), QStringLiteral("Saldato"), QStringLiteral("TotaleAcconto"), QStringLiteral("Totale"),
                   QStringLiteral("Abbuono"), QStringLiteral("SaldatoInData"), QStringLiteral("IndiceClienteIntestatario"),
                   QStringLiteral("RagSocialeClienteIntestatario"), QStringLiteral("CellulareClienteIntestatario"),
                   QStringLiteral("PrenotazioneDaConfermare"), QStringLiteral("AnnoDiRiferimento"),
                   QStringLiteral("EseguitaFatturaRicevuta"), QStringLiteral("EseguitoScontrino"), QStringLiteral("NotePrenotazione"),
                   QStringLiteral("Riferimento"), QStringLiteral("DescrizioneSaldo"), QStringLiteral("TipoPagamentoSaldo"),
                   QStringLiteral("CodiceSchedaElettronica"), QStringLiteral("ListinoArticoli"),
                   QStringLiteral("TelefonoClienteIntestatario")}),
          posti(d, QStringLiteral("TabellaMovimentiSpiaggia"),
                {QStringLiteral("Indice"), QStringLiteral("IndicePrenotazioneAssociata"), QStringLiteral("Tipo"),
                 QStringLiteral("IndiceRiga"), QStringLiteral("IndiceTab"), QStringLiteral("CodiceArticolo"),
                 QStringLiteral("Descrizione"), QStringLiteral("Numero"), QStringLiteral("Dal"), QStringLiteral("Al"),
                 QStringLiteral("Giornaliero"), QStringLiteral("Periodo"), QStringLiteral("Stagionale"),
                 QStringLiteral("ComponentePacchetto"), QStringLiteral("Stato"), QStringLiteral("PrenotazioneDaConfermare")}),
          righe(d, QStringLiteral("TabellaMovimentiSpiaggia"),
                {QStringLiteral("Indice"), QStringLiteral("IndicePrenotazioneAssociata"), QStringLiteral("IndiceRiga"),
                 QStringLiteral("PrenotazioneDaConfermare"), QStringLiteral("Tipo"), QStringLiteral("Dal"), QStringLiteral("Al"),
                 QStringLiteral("TipoAttrezzatura"), QStringLiteral("Listino"), QStringLiteral("CodiceArticolo"),
                 QStringLiteral("Descrizione"), QStringLiteral("Settore"), QStringLiteral("Qta"), QStringLiteral("PrezzoUnitario"),
                 QStringLiteral("Avere"), QStringLiteral("Iva"), QStringLiteral("CodiceArticoloRiferimento"),
                 QStringLiteral("NumeroArticoloRiferimento"), QStringLiteral("DalRiferimento"), QStringLiteral("AlRiferimento"),
                 QStringLiteral("IndiceTab"), QStringLiteral("ComponentePacchetto"), QStringLiteral("Stato")}),
          acconti(d, QStringLiteral("TabellaMovimentiSpiaggia"),
                  {QStringLiteral("Indice"), QStringLiteral("IndicePrenotazioneAssociata"), QStringLiteral("Tipo"),
                   QStringLiteral("Data"), QStringLiteral("Descrizione"), QStringLiteral("Dare"), QStringLiteral("TipoPagamento")}),
          nominativi(d, QStringLiteral("TabellaNominativiAggiuntivi"),
                     {QStringLiteral("Indice"), QStringLiteral("IndicePrenotazioneAssociata"), QStringLiteral("NumeroRiga"),
                      QStringLiteral("Tipo"), QStringLiteral("Nominativo"), QStringLiteral("RecapitoTel")}),
          collegamenti(d, QStringLiteral("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
                       {QStringLiteral("Indice"), QStringLiteral("IndicePrenotazioneAssociata"), QStringLiteral("CodiceAnagrafica"),
                        QStringLiteral("RagSociale"), QStringLiteral("Nome"), QStringLiteral("Cognome"),
                        QStringLiteral("Indirizzo"), QStringLiteral("Comune"), QStringLiteral("Provincia"),
                        QStringLiteral("Cellulare"), QStringLiteral("Email"), QStringLiteral("IndiceCliente"),
                        QStringLiteral("ClienteIntestatario"), QStringLiteral("IndiceRiga")}),
          scontrini(d, QStringLiteral("TabellaScontriniEmessi"),
                    {QStringLiteral("Indice"), QStringLiteral("IndicePrenotazioneAssociata"),
                     QStringLiteral("IndiceScontrinoAssociato"), QStringLiteral("DataScontrino"), QStringLiteral("Tipo"),
                     QStringLiteral("NumeroRiga"), QStringLiteral("Descrizione"), QStringLiteral("Quantita"),
                     QStringLiteral("PrezzoUnitario"), QStringLiteral("Reparto"), QStringLiteral("ImportoScontrino"),
                     QStringLiteral("TipoScontrino")}),
          ingressi(d, QStringLiteral("TabellaIngressi"),
                   {QStringLiteral("Indice"), QStringLiteral("NumeroIngresso"), QStringLiteral("IndiceCliente"),
                    QStringLiteral("CodiceAnagrafica"), QStringLiteral("RagSociale"), QStringLiteral("Cognome"),
                    QStringLiteral("Nome"), QStringLiteral("Data"), QStringLiteral("Ora"), QStringLiteral("Descrizione"),
                    QStringLiteral("Prezzo"), QStringLiteral("Quantita"), QStringLiteral("Totale")}),
          soldi(d, QStringLiteral("TabellaMovimentiSoldi"),
                {QStringLiteral("Indice"), QStringLiteral("IndiceMovimentoAssociato"), QStringLiteral("TipoMovimentoAssociato"),
                 QStringLiteral("Tipo"), QStringLiteral("Data"), QStringLiteral("Descrizione"), QStringLiteral("Ingressi"),
                 QStringLiteral("Uscite")}),
          documenti(d, QStringLiteral("Testate"),
                    {QStringLiteral("Indice"), QStringLiteral("DataDoc"), QStringLiteral("NroDoc"), QStringLiteral("TipoDoc"),
                     QStringLiteral("RagSociale"), QStringLiteral("Nome"), QStringLiteral("Cognome"),
                     QStringLiteral("Indirizzo"), QStringLiteral("Citta"), QStringLiteral("Provincia"),
                     QStringLiteral("Pagamento"), QStringLiteral("imponibile"), QStringLiteral("totale"), QStringLiteral("iva0"),
                     QStringLiteral("Imp0"), QStringLiteral("CodCliFor"), QStringLiteral("TipoCliFor"),
                     QStringLiteral("CodiceCliente"), QStringLiteral("Pagato"), QStringLiteral("NroDecEuro"),
                     QStringLiteral("NumeroPrenotazioneRiferimento"), QStringLiteral("DataPrenotazioneRiferimento"),
                     QStringLiteral("TipoPrenotazioneRiferimento"), QStringLiteral("IndiceDocumentoCollegato"),
                     QStringLiteral("SaldatoInData")}),
          righeDoc(d, QStringLiteral("Righe"),
                   {QStringLiteral("NroDoc"), QStringLiteral("DataDoc"), QStringLiteral("TipoDoc"), QStringLiteral("RigaDoc"),
                    QStringLiteral("Qta"), QStringLiteral("Descrizione"), QStringLiteral("Prezzo"), QStringLiteral("Iva"),
                    QStringLiteral("Totale"), QStringLiteral("um"), QStringLiteral("CodArt"), QStringLiteral("Indice"),
                    QStringLiteral("TotaleIvato"), QStringLiteral("PrezzoIvaInclusa")})
    {
    }
    // Sends the incomplete batches of all the tables in a fixed order, after which the destructors
    // find nothing left to write.
    void Scrivi()
    {
        for (Lotto* l : {&testate, &posti, &righe, &acconti, &nominativi, &collegamenti, &scontrini, &ingressi, &soldi,
                         &documenti, &righeDoc})
            l->Scrivi();
    }
    Lotto testate, posti, righe, acconti, nominativi, collegamenti, scontrini, ingressi, soldi, documenti, righeDoc;
};

// The draws and the remainders that index this list use a literal 5, so a change in its length has
// to reach them too.
inline const char* const kPagamenti[] = {"Contanti", "Bancomat", "Carta di Credito", "Bonifico", "Assegno"};

// One season: bookings with their rows, entries, cash-book movements and the
// year's documents.
inline void Stagione(db::Database& d, int anno, Contatori& n)
{
    // The seed comes from the year alone, 62782 for 2025, so a summer has the same bookings and
    // entries in an archive of one season as in one of ten; only the row indices differ.
    QRandomGenerator caso(static_cast<quint32>(anno * 31 + 7));
    Tabelle t(d);
    const QDate inizio = InizioStagione(anno), fine = FineStagione(anno);
    // Both the first and the last day count, hence the added 1.
    const int giorni = static_cast<int>(inizio.daysTo(fine)) + 1;
    int numero = 0;
    // Counts the cash-book rows written so far. Each row added to t.soldi before the manual ones
    // must raise it, or the season would not end with exactly MovimentiStagione movements.
    int movimentiSoldi = 0;
    const double iva = 22.0;
    // What a document needs to know of the booking it is made from, kept in memory so that the
    // booking is not read back.
    struct Collegata {
        int indice;
        int numero;
        QDate data, saldo;
        int cliente;
        double totale;
    };
    // The documents below keep pointers to these elements, so all bookings must be made before the
    // first document is prepared: a later push_back could move the elements and leave the pointers
    // dangling.
    std::vector<Collegata> collegate;

    // One booking of the places given (one, or two for a family) over dal-al.
    auto prenotazione = [&](const std::vector<int>& postiPrenotati, const QDate& dal, const QDate& al, bool stagionale) {
        // The index is unique in the whole archive, while the booking number starts again from 1
        // each season; AnnoDiRiferimento tells equal numbers apart.
        const int indice = ++n.prenotazione;
        ++numero;
        const int posto = postiPrenotati.front();
        const int quanti = int(postiPrenotati.size());
        // All draws of a season come from one sequence, so adding, removing or moving a single
        // draw changes everything generated after it. Such a change needs a new
        // VersioneGeneratore.
        const int cliente = 1 + caso.bounded(Clienti);
        // The booking is made 0 to 119 days ahead for a seasonal place and 0 to 19 for the others.
        // The earliest date is thus at the beginning of February, within the same year.
        const QDate data = dal.addDays(-caso.bounded(stagionale ? 120 : 20));
        const int giorniPosto = static_cast<int>(dal.daysTo(al)) + 1;
        // A seasonal place costs 1,200 to 1,799; the others pay 15 a day plus 0 to 9, and a family
        // pays double. Three days with a draw of 4 cost 49; a deposit of 30 %, rounded to a whole
        // number, is then 15 and the balance 34.
        const double prezzo =
            quanti * (stagionale ? 1200.0 + caso.bounded(600) : 15.0 * giorniPosto + caso.bounded(10));
        const bool acconto = caso.bounded(2) == 0;
        const double importoAcconto = acconto ? std::round(prezzo * 0.3) : 0.0;
        // Bookings that end before 10 July of the last year are all settled, so in earlier seasons
        // nothing stays open; of the later ones about one in three is. The date is the one Apri
        // sets as today, and the two should move together. The draw takes place only when the date
        // test fails.
        const int saldato = al < QDate(UltimoAnno, 7, 10) || caso.bounded(3) == 0 ? 1 : 0;
        const bool daConfermare = caso.bounded(40) == 0;
        // A settled booking has a document made from it (one in five), a
        // receipt of its settlement (one in three), both or neither; a
        // deposit a receipt of its own (one in four).
        const bool ricevuta = saldato && caso.bounded(5) == 0;
        const bool scontrinoSaldo = saldato && caso.bounded(3) == 0;
        const bool scontrinoAcconto = acconto && caso.bounded(4) == 0;
        const QString rag = RagSocialeCliente(cliente);
        const QString cell = QStringLiteral("333 %1").arg(1000000 + cliente);
        const QString pagamento = QString::fromLatin1(kPagamenti[caso.bounded(5)]);
        t.testate.Aggiungi({indice, numero, data, QStringLiteral("Aperto"), saldato, importoAcconto, prezzo, 0.0,
                            saldato ? db::Value(al) : db::Value(), cliente, rag, cell, daConfermare ? 1 : 0, anno,
                            ricevuta ? 1 : 0, scontrinoSaldo || scontrinoAcconto ? 1 : 0, QString(), QString(),
                            saldato ? QStringLiteral("Saldo") : QString(), saldato ? pagamento : QString(), QString(),
                            QStringLiteral("1"), QString()});
        // Exactly one of the three flags daily, period and seasonal is true on a row: one day
        // makes it daily, and a longer stay is a period unless it is seasonal. A seasonal booking
        // lasts 107 days, so it cannot count as daily.
        const bool giornaliero = giorniPosto == 1;
        // Numbers the equipment rows through the whole booking, so the second place of a family
        // continues the count instead of starting again.
        int rigaArticolo = 0;
        for (int k = 0; k < quanti; ++k) {
            const int p = postiPrenotati[size_t(k)];
            t.posti.Aggiungi({++n.movimentoSpiaggia, indice, QStringLiteral("PrenotazioneArticolo"), k + 1, k + 1,
                              CodicePosto(p), DescrizionePosto(p), QString::number(p), dal, al, giornaliero,
                              !giornaliero && !stagionale, stagionale, 0, QStringLiteral("Aperto"), daConfermare ? 1 : 0});
        }
        for (int k = 0; k < quanti; ++k) {
            const int p = postiPrenotati[size_t(k)];
            // Each place gets one or two rows: first one or two loungers at 5.0 a day, then
            // perhaps one deck chair at 3.0. The amount covers the whole stay, so two loungers for
            // seven days make 70. The value k + 1 in IndiceTab is the one the row of the place
            // carries, which ties the two together.
            const int righe = 1 + caso.bounded(2);
            for (int r = 1; r <= righe; ++r) {
                const bool lettino = r == 1;
                const double qta = lettino ? 1 + caso.bounded(2) : 1;
                const double unitario = lettino ? 5.0 : 3.0;
                t.righe.Aggiungi({++n.movimentoSpiaggia, indice, ++rigaArticolo, daConfermare ? 1 : 0,
                                  QStringLiteral("Attrezzature"), dal, al, QStringLiteral("Attrezzatura"), QStringLiteral("1"),
                                  lettino ? QStringLiteral("L") : QStringLiteral("S"),
                                  lettino ? QStringLiteral("Lettino") : QStringLiteral("Sdraio"), QString(), qta, unitario,
                                  qta * unitario * giorniPosto, iva, CodicePosto(p), QString::number(p), dal, al, k + 1, 0,
                                  QStringLiteral("Aperto")});
            }
        }
        const QString intestazionePrenotazione =
            QStringLiteral("Prenotazione N° %1 del %2").arg(numero).arg(data.toString(QStringLiteral("dd/MM/yyyy")));
        // A receipt as the till stores it: the total row, whose Indice the
        // rows under it carry, then one row per printed line.
        const auto scontrino = [&](const QDate& quando, const QString& voce, double importo) {
            // If the total row takes index 10, the two rows under it take 11 and 12 and all three
            // carry 10 as their receipt. The amount stands in ImportoScontrino only on the total
            // row, and the line shows it as its unit price, so a sum over that column counts a
            // receipt once. For a family the line names the first place.
            const int totale = ++n.scontrino;
            const QString tipo = QStringLiteral("PrenotazioneSpiaggia");
            t.scontrini.Aggiungi({totale, indice, totale, quando.startOfDay(), QStringLiteral("TOTALE SCONTRINO"), 0,
                                  QStringLiteral("Scontrino"), 0.0, 0.0, QString(), importo, tipo});
            t.scontrini.Aggiungi({++n.scontrino, indice, totale, quando.startOfDay(), QStringLiteral("RIGA SCONTRINO"), 1,
                                  intestazionePrenotazione, 0.0, 0.0, QString(), 0.0, tipo});
            t.scontrini.Aggiungi({++n.scontrino, indice, totale, quando.startOfDay(), QStringLiteral("RIGA SCONTRINO"), 2,
                                  voce + QLatin1Char(' ') + DescrizionePosto(posto) + QStringLiteral(" N° ") +
                                      QString::number(posto),
                                  1.0, importo, QStringLiteral("1"), 0.0, tipo});
        };
        // A deposit is written twice, as a row of the booking and as a cash-book movement on the
        // booking date. The movement carries the index of the booking, not that of the deposit
        // row.
        if (acconto) {
            const QDate quando = data;
            t.acconti.Aggiungi({++n.movimentoSpiaggia, indice, QStringLiteral("Acconto"), quando, QStringLiteral("Caparra"),
                                importoAcconto, pagamento});
            t.soldi.Aggiungi({++n.movimentoSoldi, indice, QStringLiteral("Acconto"), pagamento, quando,
                              QStringLiteral("Acconto ") + intestazionePrenotazione + QStringLiteral(" Caparra"),
                              importoAcconto, 0.0});
            ++movimentiSoldi;
            if (scontrinoAcconto)
                scontrino(quando, QStringLiteral("Acconto"), importoAcconto);
        }
        // The settlement is the price less the deposit, on the last day of the stay, so the
        // movements of a settled booking add up to its price: 15 and 34 for one of 49. An open
        // booking has no such movement.
        if (saldato) {
            t.soldi.Aggiungi({++n.movimentoSoldi, indice, QStringLiteral("Prenotazione"), pagamento, al,
                              QStringLiteral("Saldo ") + intestazionePrenotazione, prezzo - importoAcconto, 0.0});
            ++movimentiSoldi;
            if (scontrinoSaldo)
                scontrino(al, QStringLiteral("Saldo"), prezzo - importoAcconto);
        }
        t.nominativi.Aggiungi({++n.nominativo, indice, 0, QStringLiteral("INTESTATARIO"), rag, cell});
        // Up to two extra names, and one more for a family, which therefore always has at least
        // one. Their row numbers start at 1 because row 0 is the holder.
        const int aggiuntivi = caso.bounded(3) + (quanti > 1 ? 1 : 0);
        for (int k = 1; k <= aggiuntivi; ++k) {
            const int altro = 1 + caso.bounded(Clienti);
            t.nominativi.Aggiungi({++n.nominativo, indice, k, QStringLiteral("NOMINATIVO AGGIUNTIVO"),
                                   CognomeCliente(altro) + QLatin1Char(' ') + NomeCliente(altro),
                                   QStringLiteral("347 %1").arg(2000000 + altro)});
        }
        t.collegamenti.Aggiungi({++n.collegamento, indice, QString::number(cliente), rag, NomeCliente(cliente),
                                 CognomeCliente(cliente), QStringLiteral("Via del Mare %1").arg(cliente % 300 + 1),
                                 QStringLiteral("Rimini"), QStringLiteral("RN"), cell,
                                 QStringLiteral("cliente%1@esempio.it").arg(cliente), cliente, 1, 1});
        // Only bookings marked above as having a document are kept, so that the flag on the
        // booking and the documents made later agree.
        if (ricevuta)
            collegate.push_back({indice, numero, data, al, cliente, prezzo});
    };

    // Seasonal places: one booking each over the whole season, a family's two
    // neighbouring places in one booking.
    for (int posto = 1; posto <= PostiStagionali; ++posto) {
        // Place 1 opens a family with place 2; the extra increment together with that of the loop
        // moves on to place 3. The second condition keeps the neighbour within the seasonal
        // places.
        if (posto % OgniFamiglia == 1 && posto < PostiStagionali) {
            prenotazione({posto, posto + 1}, inizio, fine, true);
            ++posto;
        } else {
            prenotazione({posto}, inizio, fine, true);
        }
    }
    // The other places: periods and days one after the other, never overlapping.
    const int restanti = PrenotazioniStagione - numero;
    const int postiVari = UltimoPostoPrenotato - PostiStagionali;
    for (int i = 0; i < postiVari; ++i) {
        const int posto = PostiStagionali + 1 + i;
        // Shares the bookings out evenly and gives the remainder to the first places: 14,100 over
        // 490 places is 28 each with 380 left over, so the first 380 places get 29 and the others
        // 28.
        const int quante = restanti / postiVari + (i < restanti % postiVari ? 1 : 0);
        // Lengths: mostly one day, some of a week or two; the gaps share the rest.
        std::vector<int> durate;
        int occupati = 0;
        for (int k = 0; k < quante; ++k) {
            // Seven stays in ten last one day; the others last 2 to 10 days.
            const int dur = caso.bounded(10) < 7 ? 1 : 2 + caso.bounded(9);
            durate.push_back(dur);
            occupati += dur;
        }
        // Shortens the stays until they fit the season, one day from each longer one per pass:
        // stays of 1, 5 and 3 days in a space of 7 become 1, 4 and 2. No stay drops below one day,
        // so the loop ends only if a place has no more bookings than the season has days; 29
        // against 107 leaves ample room.
        while (occupati > giorni) {
            for (int& dur : durate)
                if (dur > 1 && occupati > giorni) {
                    --dur;
                    --occupati;
                }
        }
        int liberi = giorni - occupati;
        QDate giorno = inizio;
        for (int k = 0; k < quante; ++k) {
            // A gap of 0 to 3 days, never more than the free days left. Gaps and stays together
            // thus cannot exceed the season, and the last stay ends by its final day.
            const int salto = liberi > 0 ? caso.bounded(qMin(liberi, 3) + 1) : 0;
            liberi -= salto;
            giorno = giorno.addDays(salto);
            const QDate al = giorno.addDays(durate[static_cast<size_t>(k)] - 1);
            prenotazione({posto}, giorno, al, false);
            // The end day belongs to the stay, so the next one can start on the day after at the
            // earliest.
            giorno = al.addDays(1);
        }
    }

    // Entries, spread over the season's days, each with its cash-book movement.
    const char* const tipiIngresso[][2] = {{"Adulto", "8"}, {"Bambino", "5"}, {"Ridotto", "6"}, {"Serale", "4"}};
    for (int i = 0; i < IngressiStagione; ++i) {
        // Integer division spreads the entries evenly and in date order, about 748 a day: entries
        // 0 to 747 fall on the first day, entry 748 on the second and the last one on 15
        // September.
        const QDate data = inizio.addDays(static_cast<qint64>(i) * giorni / IngressiStagione);
        // About one entry in four belongs to a customer card; 0 stands for no customer and leaves
        // the name fields empty.
        const int cliente = caso.bounded(4) == 0 ? 1 + caso.bounded(Clienti) : 0;
        const auto& tipo = tipiIngresso[caso.bounded(4)];
        const double prezzo = QByteArray(tipo[1]).toDouble();
        const double qta = 1 + caso.bounded(4);
        const int indice = ++n.ingresso;
        t.ingressi.Aggiungi({indice, i + 1, cliente, cliente ? QString::number(cliente) : QString(),
                             cliente ? RagSocialeCliente(cliente) : QString(), cliente ? CognomeCliente(cliente) : QString(),
                             cliente ? NomeCliente(cliente) : QString(), data, QTime(8 + caso.bounded(11), caso.bounded(60)),
                             QString::fromLatin1(tipo[0]), prezzo, qta, prezzo * qta});
        // The associated index refers to the row named by the associated type: here an entry,
        // above a booking. The manual movements below carry 0 because they belong to nothing.
        t.soldi.Aggiungi({++n.movimentoSoldi, indice, QStringLiteral("Ingresso"), QStringLiteral("Ingresso"), data,
                          QStringLiteral("Ingresso %1 del %2").arg(QString::fromLatin1(tipo[0]), data.toString(QStringLiteral("dd/MM/yyyy"))),
                          prezzo * qta, 0.0});
        ++movimentiSoldi;
    }
    // The rest of the season's cash book: bar takings, purchases, expenses.
    const char* const voci[] = {"Incasso bar", "Acquisto bibite", "Spese pulizia", "Incasso noleggi", "Manutenzione"};
    // Whatever bookings and entries have not used is made up here, so the total is exact even
    // though the number of deposits and settlements depends on the draws.
    const int manuali = MovimentiStagione - movimentiSoldi;
    for (int i = 0; i < manuali; ++i) {
        const QDate data = inizio.addDays(static_cast<qint64>(i) * giorni / manuali);
        const int v = caso.bounded(5);
        // Items 0 and 3 of the list are takings and go in the income column; the others are
        // expenses. Reordering the list means changing this test.
        const bool entrata = v == 0 || v == 3;
        const double importo = 5.0 + caso.bounded(200);
        t.soldi.Aggiungi({++n.movimentoSoldi, 0, QStringLiteral("Manuale"), QString::fromLatin1(kPagamenti[caso.bounded(5)]),
                          data, QString::fromLatin1(voci[v]), entrata ? importo : 0.0, entrata ? 0.0 : importo});
    }

    // The year's documents: invoices and receipts, those made from a booking
    // above dated on its settlement, the others over the whole year; numbered
    // in date order within each numbering.
    const char* const tipiDoc[] = {"Fattura", "Ricevuta Fiscale", "Fattura", "Ricevuta Fiscale", "Documento di Trasporto"};
    // A document before it is numbered: tipo is a position in tipiDoc, and c is null when no
    // booking stands behind it.
    struct Documento {
        QDate data;
        int tipo;
        const Collegata* c;
    };
    std::vector<Documento> documenti;
    const QDate gennaio(anno, 1, 1);
    // One linked document in three is an invoice and the others are receipts. The limit keeps the
    // year within DocumentiAnno however many bookings ask for a document.
    for (size_t i = 0; i < collegate.size() && int(documenti.size()) < DocumentiAnno; ++i)
        documenti.push_back({collegate[i].saldo, i % 3 == 0 ? 0 : 1, &collegate[i]});
    const int altri = DocumentiAnno - int(documenti.size());
    for (int i = 0; i < altri; ++i)
        documenti.push_back({gennaio.addDays(static_cast<qint64>(i) * 365 / altri), i % 5, nullptr});
    // Sorting must come before numbering, so that numbers rise with the dates. A stable sort keeps
    // documents of the same day in the order they were added, those from bookings first.
    std::stable_sort(documenti.begin(), documenti.end(),
                     [](const Documento& a, const Documento& b) { return a.data < b.data; });
    std::vector<int> numeri(5, 0);
    for (size_t i = 0; i < documenti.size(); ++i) {
        const Documento& doc = documenti[i];
        const int tipo = doc.tipo;
        const QString tipoDoc = QString::fromLatin1(tipiDoc[tipo]);
        const QDate data = doc.data;
        // Positions 2 and 3 of tipiDoc repeat the names at 0 and 1, so they share those counters;
        // otherwise two invoices of one year could have the same number. The transport documents
        // at position 4 count on their own.
        const int nro = ++numeri[static_cast<size_t>(tipo == 2 ? 0 : tipo == 3 ? 1 : tipo)];
        const Collegata* c = doc.c;
        const int cliente = c ? c->cliente : 1 + caso.bounded(Clienti);
        // The booking price includes VAT, so the net amount is taken out of it and the total
        // computed again: 49 gives 40.16 net, and 40.16 with 22 % returns to 49.00. A document
        // without a booking draws a net amount of 50 to 549.
        const double imponibile = c ? std::round(c->totale / 1.22 * 100) / 100 : 50.0 + caso.bounded(500);
        const double totale = std::round(imponibile * 122) / 100;
        const int indice = ++n.documento;
        // A document from a booking is always paid and carries the number, date and index of that
        // booking. Of the others two in three are paid, and their booking number and dates are
        // left as empty values.
        t.documenti.Aggiungi({indice, data, nro, tipoDoc, RagSocialeCliente(cliente), NomeCliente(cliente),
                              CognomeCliente(cliente), QStringLiteral("Via del Mare %1").arg(cliente % 300 + 1),
                              QStringLiteral("Rimini"), QStringLiteral("RN"), QString::fromLatin1(kPagamenti[i % 5]),
                              imponibile, totale, totale - imponibile, imponibile, cliente, QStringLiteral("Cliente"),
                              QString::number(cliente), c || i % 3 ? 1 : 0, 2, c ? db::Value(c->numero) : db::Value(),
                              c ? db::Value(c->data) : db::Value(),
                              c ? QStringLiteral("Prenotazione Spiaggia") : QString(), c ? c->indice : 0,
                              c ? db::Value(data) : db::Value()});
        for (int r = 1; r <= 2; ++r) {
            // The two rows add up to the net amount: a fixed 10 and the rest. The cheapest
            // booking, 15, still gives 12.30 net, so the first row stays positive.
            const double prezzo = r == 1 ? imponibile - 10.0 : 10.0;
            t.righeDoc.Aggiungi({nro, data, tipoDoc, r, 1.0, r == 1 ? QStringLiteral("Servizio spiaggia") : QStringLiteral("Lettino"),
                                 prezzo, iva, prezzo, QStringLiteral("N."), r == 1 ? QStringLiteral("1") : QStringLiteral("L"), indice,
                                 std::round(prezzo * 122) / 100, 0.0});
        }
    }
    t.Scrivi();
}

inline void Genera(const QString& file, int stagioni)
{
    QElapsedTimer t;
    t.start();
    std::fprintf(stderr, "Making the large archive of %d season(s) at %s\n", stagioni, qPrintable(file));
    // Removes the old archive with its companion files. A rollback journal left beside a new
    // database of the same name could be taken by SQLite for that database's own and replayed into
    // it.
    for (const char* coda : {"", ".lck", "-journal", ".creazione"})
        QFile::remove(file + QLatin1String(coda));
    Creazione(file);
    Passo(t, "creation run");
    db::Database d = db::Database::Open(file, db::OpenMode::Exclusive);
    // A negative value is a size in KiB, so SQLite may keep about 200 MB of pages in memory; the
    // setting holds for this connection only.
    d.Execute(QStringLiteral("PRAGMA cache_size = -200000"));
    d.BeginTrans();
    Struttura(d);
    Anagrafiche(d);
    d.CommitTrans();
    Passo(t, "layout and customer cards");
    // Declared outside the loop so that each season continues the indices of the one before.
    Contatori n;
    for (int anno = PrimoAnno(stagioni); anno <= UltimoAnno; ++anno) {
        // One transaction for a whole season spares a commit, with its disk write, for each batch.
        d.BeginTrans();
        Stagione(d, anno, n);
        d.CommitTrans();
        Passo(t, qPrintable(QStringLiteral("season %1").arg(anno)));
    }
    d.Close();
    Passo(t, "done");
}

}  // namespace detail

// The path of the archive with that many seasons, made when it is missing or
// was made by another version of this generator.
inline QString Archivio(int stagioni)
{
    // The number is limited before the file name and the marker are made from it, so a request for
    // 12 seasons uses the archive of 10.
    stagioni = qBound(1, stagioni, 10);
    const QString cartella = detail::Cartella();
    QDir().mkpath(cartella);
    const QString file = cartella + QStringLiteral("/ArchivioGrande-%1.mdb").arg(stagioni);
    const QString marcatore = file + QStringLiteral(".generatore");
    const QString atteso = detail::Marcatore(stagioni);
    QFile m(marcatore);
    // The marker is read only if the archive itself exists, so a marker left alone does not pass
    // for an archive. On a match the function returns before touching the program's globals.
    if (QFileInfo::exists(file) && m.open(QIODevice::ReadOnly) && QString::fromUtf8(m.readAll()).trimmed() == atteso)
        return file;
    m.close();
    // The old marker goes before the work starts and the new one is written after Genera returns.
    // An interrupted run therefore leaves an archive without a marker, which the next call makes
    // again.
    QFile::remove(marcatore);
    // The program's globals as a new start leaves them, home in the data folder.
    sys::SetHomeRoot(cartella + QStringLiteral("/home"));
    QDir().mkpath(cartella + QStringLiteral("/home/Documents"));
    core::AzzeraValoriGlobali();
    detail::Genera(file, stagioni);
    // If the marker cannot be written the archive is still returned and usable, but the next call
    // will generate it again.
    if (m.open(QIODevice::WriteOnly | QIODevice::Truncate))
        m.write(atteso.toUtf8());
    return file;
}

// The program pointed at the archive as the desk runs it: home folder, paths,
// the images of the place types, the administrator logged in, today in the
// middle of the last season. The clock lives until the program ends.
inline void Apri(const QString& file)
{
    // Home, log and pictures are all looked for beside the archive, so the path should be one
    // returned by Archivio.
    const QString cartella = QFileInfo(file).absolutePath();
    sys::SetHomeRoot(cartella + QStringLiteral("/home"));
    // The reset comes before the assignments below, which it could otherwise undo.
    core::AzzeraValoriGlobali();
    core::PercorsoDatabase = file;
    core::PercorsoDatabaseLog = cartella + QStringLiteral("/ArchivioLogUtentiGrande.mdb");
    core::PercorsoImmaginiSpiaggia = cartella + QStringLiteral("/Immagini Spiaggia/");
    QDir().mkpath(core::PercorsoImmaginiSpiaggia);
    for (const char* codice : {"1", "2", "3"})
        for (const char* stato : {"libero", "occupato"}) {
            const QString png = core::PercorsoImmaginiSpiaggia + QString::fromLatin1(codice) + QLatin1Char('_') +
                                QString::fromLatin1(stato) + QStringLiteral(".png");
            // An existing picture is kept, so one placed by hand is not overwritten. The others
            // are drawn as plain squares, green for free and red for taken.
            if (QFileInfo::exists(png))
                continue;
            QImage img(32, 32, QImage::Format_RGB32);
            img.fill(QByteArray(stato) == "libero" ? QColor(40, 160, 60) : QColor(200, 40, 40));
            img.save(png);
        }
    core::UtenteCorrente = QStringLiteral("Amministratore");
    core::UtenteAmministratore = true;
    core::AccessoCompleto = true;
    core::StagionaleDal = QStringLiteral("01/06");
    core::StagionaleAl = QStringLiteral("15/09");
    // Static, so the fixed clock is still there after this function returns and the benchmarks see
    // the same day and hour at each run.
    static std::unique_ptr<ui::FixedClock> orologio;
    orologio = std::make_unique<ui::FixedClock>(QDate(UltimoAnno, 7, 10), QTime(10, 0));
}

}  // namespace grande
