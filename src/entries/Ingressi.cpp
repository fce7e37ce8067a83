#include "entries/Ingressi.h"

#include "core/Anagrafiche.h"
#include "core/Errori.h"
#include "core/Ini.h"
#include "core/MovimentiSoldi.h"
#include "core/Numeri.h"
#include "customers/Schede.h"
#include "platform/db/Days.h"


namespace entries {

namespace {

// The bounds of a calendar year, by day (a stored date with or without its time).
db::Params Anno(const QDate& data)
{
    return {db::dayBound(QDate(data.year(), 1, 1)), db::dayBound(QDate(data.year() + 1, 1, 1))};
}

QString Testo(const db::Recordset& rs, const char* campo)
{
    return db::nz(rs.Fields(QString::fromLatin1(campo)), QString()).toString();
}

double Numero(const db::Recordset& rs, const char* campo)
{
    const db::Value v = rs.Fields(QString::fromLatin1(campo));
    return db::isNull(v) ? 0 : db::toDouble(v);
}

int Intero(const db::Recordset& rs, const char* campo)
{
    const db::Value v = rs.Fields(QString::fromLatin1(campo));
    return db::isNull(v) ? 0 : db::toLong(v);
}

// The text columns of an entry, in the order the save writes them.
struct ColonnaTesto {
    const char* nome;
    QString DatiIngresso::*campo;
};
constexpr ColonnaTesto ColonneTesto[] = {
    {"CodiceAnagrafica", &DatiIngresso::codiceAnagrafica},
    {"RagSociale", &DatiIngresso::ragSociale},
    {"Cognome", &DatiIngresso::cognome},
    {"Nome", &DatiIngresso::nome},
    {"Cellulare", &DatiIngresso::cellulare},
    {"Telefono", &DatiIngresso::telefono},
    {"Fax", &DatiIngresso::fax},
    {"Email", &DatiIngresso::email},
    {"NoteCliente", &DatiIngresso::noteCliente},
    {"Indirizzo", &DatiIngresso::indirizzo},
    {"Cap", &DatiIngresso::cap},
    {"Citta", &DatiIngresso::citta},
    {"Provincia", &DatiIngresso::provincia},
    {"Piva", &DatiIngresso::piva},
    {"CodiceFiscale", &DatiIngresso::codiceFiscale},
};

// The receipts (as "s") printed for the entry of key ? (bound twice, then
// TipoIngresso): its number of its year. A receipt of the same number printed
// for an entry of another year is not its own.
const QString ScontriniDellIngresso = QStringLiteral(
    "s.AnnoIngresso = (SELECT CAST(strftime('%Y', i.Data) AS INTEGER) FROM TabellaIngressi i WHERE i.Indice = ?) "
    "AND s.IndicePrenotazioneAssociata = (SELECT i.NumeroIngresso FROM TabellaIngressi i WHERE i.Indice = ?) "
    "AND s.Tipo = 'TOTALE SCONTRINO' AND s.TipoScontrino = ?");

std::vector<core::LetturaImpronta> LettureImpronta(int indice, bool conScontrini = true)
{
    QString colonne = QStringLiteral("IndiceCliente, NumeroIngresso");
    for (const ColonnaTesto& c : ColonneTesto)
        colonne += QStringLiteral(", ") + QString::fromLatin1(c.nome);
    std::vector<core::LetturaImpronta> letture = {
        {QStringLiteral("SELECT ") + colonne +
             QStringLiteral(", Data, Ora, Descrizione, Prezzo, Quantita, Totale FROM TabellaIngressi WHERE Indice = ?"),
         {indice}},
        {QStringLiteral("SELECT Tipo, Data, Descrizione, Ingressi, Uscite FROM TabellaMovimentiSoldi "
                        "WHERE IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato = ? ORDER BY Indice"),
         {indice, TipoIngresso}},
        // The receipts issued under its number of its year: one issued by
        // another computer since the entry was loaded refuses its save and its
        // receipt.
        {QStringLiteral("SELECT s.Indice, s.ImportoScontrino FROM TabellaScontriniEmessi s WHERE ")
             + ScontriniDellIngresso + QStringLiteral(" ORDER BY s.Indice"),
         {indice, indice, TipoIngresso}},
    };
    if (!conScontrini)
        letture.pop_back();
    return letture;
}

// The entries as a list reads them: each entry's row (the list's columns
// first, then the rest its save writes) once per cash-book movement of it,
// with that movement's columns, in the list's order (an entry's movements in
// the order of their link's index, which gives them as stored, with no sort
// of the whole list); one statement, so that an entry and its movements are
// read as they stood together.
QString SqlIngressiElencati(const QString& condizione)
{
    QString colonne = QStringLiteral(
        "e.Indice, e.NumeroIngresso, e.Data, e.Ora, e.Descrizione, e.Prezzo, e.Quantita, e.Totale, e.RagSociale, "
        "e.IndiceCliente");
    for (const ColonnaTesto& c : ColonneTesto)
        if (QLatin1String(c.nome) != QLatin1String("RagSociale"))
            colonne += QStringLiteral(", e.") + QString::fromLatin1(c.nome);
    return QStringLiteral("SELECT ") + colonne +
           QStringLiteral(", m.Tipo, m.Data, m.Descrizione, m.Ingressi, m.Uscite FROM TabellaIngressi e "
                          "LEFT JOIN TabellaMovimentiSoldi m ON m.IndiceMovimentoAssociato = e.Indice AND "
                          "m.TipoMovimentoAssociato = ? WHERE ") +
           condizione + QStringLiteral(" ORDER BY e.Data DESC, e.Ora DESC, e.Indice DESC");
}

// A number is taken by an entry of the year, and by a receipt printed for an
// entry of the year under that number (its entry deleted since or not),
// whatever day it was printed: a deleted entry's receipt never passes to the
// next entry of its number, and a receipt of another year's entry takes no
// number of this one. A number past the field's range (written by another
// program) is none of the series. (The unary plus keeps the search on the
// year's dates: an index on the number would read every season.)
const QString SqlUltimoNumero = QStringLiteral(
    "SELECT max(coalesce((SELECT Max(NumeroIngresso) FROM TabellaIngressi WHERE Data >= ? AND Data < ? AND "
    "+NumeroIngresso <= ?), 0), "
    "coalesce((SELECT Max(IndicePrenotazioneAssociata) FROM TabellaScontriniEmessi WHERE AnnoIngresso = ? "
    "AND IndicePrenotazioneAssociata <= ? AND TipoScontrino = 'Ingresso' AND Tipo = 'TOTALE SCONTRINO' "
    "AND Indice <> ?), 0))");
// Another entry of the year with the number.
const QString SqlNumeroDiUnIngresso = QStringLiteral(
    "SELECT 1 FROM TabellaIngressi WHERE Data >= ? AND Data < ? AND NumeroIngresso = ? AND Indice <> ? LIMIT 1");
// A receipt of an entry of the year with the number, unless the entry is the
// one it was printed for (it keeps its number of its year).
const QString SqlNumeroDiUnoScontrino = QStringLiteral(
    "SELECT 1 WHERE EXISTS (SELECT 1 FROM TabellaScontriniEmessi WHERE AnnoIngresso = ? AND "
    "IndicePrenotazioneAssociata = ? AND TipoScontrino = 'Ingresso' AND Tipo = 'TOTALE SCONTRINO' AND Indice <> ?) "
    "AND NOT EXISTS (SELECT 1 FROM TabellaIngressi WHERE Indice = ? AND NumeroIngresso = ? AND "
    "Data >= ? AND Data < ?)");

int& Escluso()
{
    static int e = 0;
    return e;
}

int UltimoNumero(db::Database& d, const QDate& data)
{
    db::Params p = Anno(data);
    p << core::LongMassimo << data.year() << core::LongMassimo << Escluso();
    db::Recordset rs = d.OpenRecordset(SqlUltimoNumero, p);
    const db::Value v = rs.Eof() ? db::Value() : rs.Fields(0);
    return db::isNull(v) ? 0 : db::toLong(v);
}

// The number after the year's highest one whose next is free (0 counts as
// used): the numbering goes on from the last number below the top the field
// holds, when a number at the top was typed. A number is taken as for
// UltimoNumero: by an entry of the year or by a receipt printed for an entry
// of the year under it. 0 when no number is free. The year's entries are
// found by their dates, never by scanning the numbers of every season.
const QString SqlNumeroLibero = QStringLiteral(
    "SELECT Max(n) + 1 FROM (SELECT 0 AS n UNION ALL "
    "SELECT +NumeroIngresso FROM TabellaIngressi WHERE Data >= ? AND Data < ? UNION ALL "
    "SELECT IndicePrenotazioneAssociata FROM TabellaScontriniEmessi WHERE AnnoIngresso = ? "
    "AND TipoScontrino = 'Ingresso' AND Tipo = 'TOTALE SCONTRINO' AND Indice <> ?) c "
    "WHERE n >= 0 AND n < ? AND NOT EXISTS (SELECT 1 FROM TabellaIngressi u "
    "WHERE u.Data >= ? AND u.Data < ? AND u.NumeroIngresso = c.n + 1) "
    "AND NOT EXISTS (SELECT 1 FROM TabellaScontriniEmessi s WHERE s.AnnoIngresso = ? "
    "AND s.IndicePrenotazioneAssociata = c.n + 1 AND s.TipoScontrino = 'Ingresso' "
    "AND s.Tipo = 'TOTALE SCONTRINO' AND s.Indice <> ?)");

int ProssimoNumero(db::Database& d, const QDate& data)
{
    const int ultimo = UltimoNumero(d, data);
    if (ultimo >= 0 && ultimo < core::LongMassimo)
        return ultimo + 1;
    const db::Params anno = Anno(data);
    db::Params p = anno;
    p << data.year() << Escluso() << core::LongMassimo << anno << data.year() << Escluso();
    db::Recordset rs = d.OpenRecordset(SqlNumeroLibero, p);
    const db::Value v = rs.Eof() ? db::Value() : rs.Fields(0);
    return db::isNull(v) ? 0 : db::toLong(v);
}

NumeroOccupato NumeroUsato(db::Database& d, int numero, const QDate& data, int indice)
{
    if (!data.isValid())
        return NumeroOccupato::Libero;
    const db::Params anno = Anno(data);
    db::Params p = anno;
    p << numero << indice;
    if (!d.OpenRecordset(SqlNumeroDiUnIngresso, p).Eof())
        return NumeroOccupato::DaUnIngresso;
    p = {data.year(), numero, Escluso(), indice, numero};
    p << anno;
    if (!d.OpenRecordset(SqlNumeroDiUnoScontrino, p).Eof())
        return NumeroOccupato::DaUnoScontrino;
    return NumeroOccupato::Libero;
}

// Whether a card other than the generic one has the code (trailing blanks
// and letter case do not count, as for the archive's text comparisons).
bool CodiceScheda(db::Database& d, const QString& codice)
{
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE Indice > 0 AND "
                       "rtrim(CodiceAnagrafica) = rtrim(?) COLLATE NOCASE"),
        {codice});
    return !rs.Eof();
}

// The card made from the entry's customer fields.
customers::DatiScheda SchedaDellIngresso(const DatiIngresso& e)
{
    customers::DatiScheda s;
    s.codiceAnagrafica = e.codiceAnagrafica;
    s.ragSociale = e.ragSociale;
    s.nome = e.nome;
    s.cognome = e.cognome;
    s.indirizzo = e.indirizzo;
    s.cap = e.cap;
    s.comune = e.citta;
    s.provincia = e.provincia;
    s.piva = e.piva;
    s.codiceFiscale = e.codiceFiscale;
    s.cellulare = e.cellulare;
    s.telefono = e.telefono;
    s.fax = e.fax;
    s.email = e.email;
    s.note = e.noteCliente;
    return s;
}

}  // namespace

ScontrinoInRegistrazione::ScontrinoInRegistrazione(int indice) : precedente_(Escluso()) { Escluso() = indice; }
ScontrinoInRegistrazione::~ScontrinoInRegistrazione() { Escluso() = precedente_; }

int ProponiNumeroIngresso(db::Database& d, const QDate& data) { return ProssimoNumero(d, data); }

int ProponiNumeroIngresso(const QDate& data)
{
    int numero = 1;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { numero = ProssimoNumero(*a, data); });
    a.Chiudi();
    return numero;
}

bool NumeroIngressoDoppio(db::Database& d, int numero, const QDate& data, int indice)
{
    return NumeroUsato(d, numero, data, indice) != NumeroOccupato::Libero;
}

bool NumeroIngressoDoppio(int numero, const QDate& data, int indice)
{
    return NumeroIngressoOccupato(numero, data, indice) != NumeroOccupato::Libero;
}

NumeroOccupato NumeroIngressoOccupato(int numero, const QDate& data, int indice)
{
    NumeroOccupato doppio = NumeroOccupato::Libero;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { doppio = NumeroUsato(*a, numero, data, indice); });
    a.Chiudi();
    return doppio;
}

std::optional<DatiIngresso> LeggiIngresso(int indice)
{
    std::optional<DatiIngresso> risultato;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT * FROM TabellaIngressi WHERE Indice = ?"), {indice});
        if (rs.Eof())
            return;
        DatiIngresso e;
        e.indice = Intero(rs, "Indice");
        e.numeroIngresso = Intero(rs, "NumeroIngresso");
        e.indiceCliente = Intero(rs, "IndiceCliente");
        for (const ColonnaTesto& c : ColonneTesto)
            e.*c.campo = Testo(rs, c.nome);
        const db::Value data = rs.Fields(QStringLiteral("Data"));
        if (!db::isNull(data))
            e.data = db::toDate(data).date();
        const db::Value ora = rs.Fields(QStringLiteral("Ora"));
        if (!db::isNull(ora))
            e.ora = db::toDate(ora).time();
        e.descrizione = Testo(rs, "Descrizione");
        e.prezzo = Numero(rs, "Prezzo");
        e.quantita = Numero(rs, "Quantita");
        e.totale = Numero(rs, "Totale");
        risultato = e;
    });
    a.Chiudi();
    return risultato;
}

core::Impronta ImprontaIngresso(int indice)
{
    return indice == 0 ? core::Impronta{} : core::Impronta::PrendiDallArchivio(LettureImpronta(indice));
}

core::Impronta ImprontaIngresso(db::Database& d, int indice)
{
    return indice == 0 ? core::Impronta{} : core::Impronta::Prendi(d, LettureImpronta(indice));
}

core::Impronta ImprontaIngressoSenzaScontrini(db::Database& d, int indice)
{
    return indice == 0 ? core::Impronta{} : core::Impronta::Prendi(d, LettureImpronta(indice, false));
}

std::optional<ScontrinoEmessoIngresso> ScontrinoEmessoAltrove(core::Operazione& op, int indice,
                                                              const core::Impronta& senzaScontrini)
{
    if (indice == 0 || !senzaScontrini.Presa()
        || core::ConfrontaImpronta(op, senzaScontrini, LettureImpronta(indice, false)) != core::StatoRecord::Invariato)
        return std::nullopt;
    std::optional<ScontrinoEmessoIngresso> s;
    op.Scrivi([&] {
        db::Recordset rs = op.Db().OpenRecordset(
            QStringLiteral("SELECT s.Indice, s.ImportoScontrino, s.DataScontrino FROM TabellaScontriniEmessi s WHERE ")
                + ScontriniDellIngresso + QStringLiteral(" ORDER BY s.Indice DESC LIMIT 1"),
            {indice, indice, TipoIngresso});
        if (rs.Eof())
            return;
        ScontrinoEmessoIngresso e;
        e.indice = db::toLong(rs.Fields(0));
        e.importo = db::isNull(rs.Fields(1)) ? 0 : db::toDouble(rs.Fields(1));
        if (!db::isNull(rs.Fields(2)))
            e.data = db::toDate(rs.Fields(2)).date();
        s = e;
    });
    return s;
}

core::StatoRecord ConfrontaIngresso(core::Operazione& op, int indice, const core::Impronta& caricata)
{
    return indice == 0 ? core::StatoRecord::Invariato : core::ConfrontaImpronta(op, caricata, LettureImpronta(indice));
}

QString DomandaNumeroOccupato(NumeroOccupato occupato, int numero, const QDate& data)
{
    const QString domanda = QStringLiteral(" Vuoi inserire automaticamente un nuovo numero?");
    if (occupato == NumeroOccupato::DaUnoScontrino)
        return QStringLiteral("Il numero ") + QString::number(numero)
               + QStringLiteral(" è già stato usato da uno scontrino emesso per un ingresso dell'anno ")
               + QString::number(data.year())
               + QStringLiteral(", poi cancellato o cambiato: il numero stampato su uno scontrino non si assegna "
                                "ad un altro ingresso.")
               + domanda;
    return QStringLiteral("Il numero progressivo è già associato ad un'altro ingresso.") + domanda;
}

QString MessaggioNumerazioneEsaurita(int anno)
{
    return QStringLiteral("La numerazione degli ingressi dell'anno ") + QString::number(anno)
           + QStringLiteral(" è completa: non ci sono numeri progressivi liberi tra 1 e ")
           + QString::number(core::LongMassimo) + QLatin1Char('.');
}

QString MessaggioIngressoCambiato(core::StatoRecord stato)
{
    return core::MessaggioRecordCambiato(stato, QStringLiteral("l'ingresso"), false);
}

void LeggiIngressiElencati(db::Database& d, const QString& condizione, const db::Params& parametri,
                           core::ImpronteRighe& impronte,
                           const std::function<void(const db::Row&, const core::ValoreRiga*)>& riga)
{
    db::Params p;
    p << TipoIngresso;
    for (const QVariant& v : parametri)
        p << v;
    // Each entry's fingerprint from its own rows of this reading; every
    // column read once, for the fingerprint and for the list.
    qint64 ultimo = 0;
    bool aperto = false;
    std::vector<core::ValoreRiga> valori;
    d.ForEachRow(SqlIngressiElencati(condizione), p, [&](const db::Row& r) {
        const int colonne = r.FieldCount();
        valori.resize(size_t(colonne));
        // Each column's storage and value in one look.
        for (int c = 0; c < colonne; ++c) {
            const db::Row::Stored x = r.Read(c);
            core::ValoreRiga& v = valori[size_t(c)];
            v.tipo = x.storage;
            v.intero = x.integer;
            v.reale = x.real;
            v.byte = x.bytes;
        }
        const qint64 indice = static_cast<qint64>(valori[0].Numero());
        const bool nuovo = !aperto || indice != ultimo;
        if (nuovo) {
            if (aperto)
                impronte.Chiudi();
            aperto = true;
            ultimo = indice;
            impronte.Lettura();
        }
        impronte.Riga(valori.data(), colonne);
        if (nuovo && riga)
            riga(r, valori.data());
    });
    if (aperto)
        impronte.Chiudi();
}

ImprontaRiga ImprontaIngressoElencato(db::Database& d, int indice)
{
    core::ImpronteRighe i;
    LeggiIngressiElencati(d, QStringLiteral("e.Indice = ?"), {indice}, i);
    if (!i.empty())
        return i[0];
    // Not stored: a fingerprint of no rows.
    core::ImprontaRighe nessuna;
    nessuna.Lettura();
    return nessuna.Chiudi();
}

QString RagioneSocialeIngresso(const QString& ragSociale, const QString& cognome, const QString& nome)
{
    if (!ragSociale.isEmpty())
        return ragSociale;
    return customers::RagioneSocialeComposta(cognome, nome).trimmed();
}

QString DescrizioneMovimento(const QString& descrizione, const QString& testoData)
{
    if (descrizione.isEmpty())
        return QStringLiteral("Ingresso del ") + testoData;
    return QStringLiteral("Ingresso (") + descrizione + QStringLiteral(") del ") + testoData;
}

bool NomePresente(const DatiIngresso& e)
{
    return !(e.ragSociale.trimmed() + e.cognome.trimmed() + e.nome.trimmed()).isEmpty();
}

Registrazione RegistraIngresso(const DatiIngresso& ingresso, const QString& testoData, bool creaScheda,
                               const std::function<void(core::Operazione&, const DatiIngresso&)>& ancora,
                               const core::Impronta& caricata, bool numeroProposto)
{
    Registrazione r;
    DatiIngresso e;
    bool doppio = false;
    NumeroOccupato occupato = NumeroOccupato::Libero;
    bool esaurita = false;
    bool schedaCreata = false;
    core::StatoRecord cambiato = core::StatoRecord::Invariato;
    core::Impronta dopo;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // Each run starts from the entry as given.
        e = ingresso;
        doppio = false;
        occupato = NumeroOccupato::Libero;
        esaurita = false;
        schedaCreata = false;
        db::Database& d = op.Db();
        // Before anything is written: the entry is still the one loaded.
        if (e.indice != 0) {
            cambiato = core::ConfrontaImpronta(op, caricata, LettureImpronta(e.indice));
            if (cambiato != core::StatoRecord::Invariato)
                op.Annulla();
        }
        // Another computer may have stored the same number since it was
        // proposed or checked. The write lock is held: a proposed number is
        // replaced by the year's next one, which no other desk can take now.
        // A number outside the field's range is never stored: a proposed one
        // is proposed again, a typed one refused.
        if (e.numeroIngresso < 1 && !numeroProposto)
            op.Annulla();
        op.Scrivi([&] {
            occupato = e.numeroIngresso < 1 ? NumeroOccupato::DaUnIngresso
                                            : NumeroUsato(d, e.numeroIngresso, e.data, e.indice);
        });
        doppio = occupato != NumeroOccupato::Libero;
        if (doppio && numeroProposto) {
            op.Scrivi([&] { e.numeroIngresso = ProssimoNumero(d, e.data); });
            esaurita = e.numeroIngresso < 1;  // no number of the year is free
            doppio = false;
            if (esaurita)
                op.Annulla();
        }
        if (doppio)
            op.Annulla();

        // The card comes first, so that the entry points at it. The write lock
        // is held from here on: the code computed now stays free.
        if (creaScheda && e.indiceCliente == 0 && NomePresente(e)) {
            if (e.codiceAnagrafica.trimmed().isEmpty())
                e.codiceAnagrafica = core::ProssimoCodiceAnagrafica();
            bool esiste = true;
            op.Scrivi([&] { esiste = CodiceScheda(d, e.codiceAnagrafica); });
            if (!esiste) {
                const std::optional<int> scheda = customers::ScriviScheda(0, SchedaDellIngresso(e));
                if (!scheda)
                    op.Annulla();
                e.indiceCliente = *scheda;
                schedaCreata = true;
            }
        }
        // The card the entry names, deleted by another computer since it was
        // chosen, is written again from the entry's copy, as a booking's save
        // writes its holder's card: the entry never points at a missing card.
        if (e.indiceCliente != 0) {
            bool esiste = true;
            op.Scrivi([&] {
                esiste = !d.OpenRecordset(QStringLiteral("SELECT Indice FROM TabellaAnagrafiche WHERE Indice = ?"),
                                          {e.indiceCliente})
                              .Eof();
            });
            if (!esiste && NomePresente(e)) {
                if (e.codiceAnagrafica.trimmed().isEmpty())
                    op.Scrivi([&] { e.codiceAnagrafica = core::ProssimoCodiceAnagrafica(); });
                e.indiceCliente = customers::SchedaConCodice(op, SchedaDellIngresso(e));
                schedaCreata = true;
            } else if (!esiste) {
                e.indiceCliente = 0;
            }
        }

        db::Recordset rs;
        op.Scrivi([&] {
            rs = d.OpenRecordset(QStringLiteral("SELECT * FROM TabellaIngressi WHERE Indice = ?"), {e.indice});
        });
        bool nuovo = true;
        op.Scrivi([&] { nuovo = rs.Eof(); });
        if (nuovo) {
            op.Scrivi([&] { rs.AddNew(); });
            op.Scrivi([&] { e.indice = db::toLong(rs.Fields(QStringLiteral("Indice"))); });
        } else {
            op.Scrivi([&] { rs.Edit(); });
        }
        op.Scrivi([&] {
            rs.SetField(QStringLiteral("IndiceCliente"), e.indiceCliente);
            rs.SetField(QStringLiteral("NumeroIngresso"), e.numeroIngresso);
            for (const ColonnaTesto& c : ColonneTesto)
                rs.SetField(QString::fromLatin1(c.nome), e.*c.campo);
            rs.SetField(QStringLiteral("Data"), e.data.isValid() ? db::Value(e.data) : db::Value());
            rs.SetField(QStringLiteral("Ora"), e.ora.isValid() ? db::Value(e.ora) : db::Value());
            rs.SetField(QStringLiteral("Descrizione"), e.descrizione);
            rs.SetField(QStringLiteral("Prezzo"), e.prezzo);
            rs.SetField(QStringLiteral("Quantita"), e.quantita);
            rs.SetField(QStringLiteral("Totale"), e.totale);
        });
        op.Scrivi([&] { rs.Update(); });
        op.Scrivi([&] { rs.Close(); });

        if (!core::CancellaMovimentiSoldi(e.indice, TipoIngresso)
            || !core::RegistraMovimentoSoldi(e.indice, TipoIngresso, TipoIngresso, e.data,
                                             DescrizioneMovimento(e.descrizione, testoData), 0, e.totale))
            op.Annulla();
        if (ancora)
            ancora(op, e);
        // After what goes with it: a receipt linked to the number stored counts.
        op.Scrivi([&] { dopo = core::Impronta::Prendi(d, LettureImpronta(e.indice)); });
    });
    if (ok) {
        r.esito = EsitoRegistrazione::Registrato;
        r.ingresso = e;
        r.schedaCreata = schedaCreata;
        r.impronta = dopo;
        core::ScriviLogUtente(QStringLiteral("Registrata Ingresso N°: ") + QString::number(e.numeroIngresso)
                              + QStringLiteral(" del: ") + testoData);
    } else {
        r.esito = cambiato == core::StatoRecord::Modificato   ? EsitoRegistrazione::Modificato
                  : cambiato == core::StatoRecord::Cancellato ? EsitoRegistrazione::Cancellato
                  : esaurita                                  ? EsitoRegistrazione::SerieEsaurita
                  : doppio                                    ? EsitoRegistrazione::NumeroDoppio
                                                              : EsitoRegistrazione::NonRegistrato;
        r.occupato = r.esito == EsitoRegistrazione::NumeroDoppio ? occupato : NumeroOccupato::Libero;
        r.ingresso = ingresso;
    }
    return r;
}

QString MessaggioCancellazioneIngresso(core::StatoRecord stato)
{
    return core::MessaggioCancellazioneRifiutata(stato, QStringLiteral("l'ingresso"), false);
}

core::CancellazioneRecord CancellaIngresso(int indice, const core::Impronta& caricata, const ImprontaRiga& elencata)
{
    core::CancellazioneRecord c;
    c.cancellato = core::Operazione::Esegui([&](core::Operazione& op) {
        // Before anything is deleted: the entry is still the one its list row
        // showed, and the one loaded.
        c.cambiato = core::StatoRecord::Invariato;
        if (elencata.Presa()) {
            ImprontaRiga ora;
            op.Scrivi([&] { ora = ImprontaIngressoElencato(op.Db(), indice); });
            if (!ora.RecordPresente())
                c.cambiato = core::StatoRecord::Cancellato;
            else if (ora != elencata)
                c.cambiato = core::StatoRecord::Modificato;
        }
        if (c.cambiato == core::StatoRecord::Invariato)
            c.cambiato = core::ConfrontaImpronta(op, caricata, LettureImpronta(indice));
        if (c.cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaIngressi WHERE Indice = ?"), {indice}); });
        if (!core::CancellaMovimentiSoldi(indice, TipoIngresso))
            op.Annulla();
    });
    return c;
}

}  // namespace entries
