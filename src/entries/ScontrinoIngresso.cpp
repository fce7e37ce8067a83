/*
 * Keeps in a receipt's note what is needed to undo, confirm or explain the entry stored with it.
 * LeggiIngressoPrima takes a copy of the row and its cash-book movements before the entry is
 * stored again; AnnotaIngresso then puts that copy, the key and the fingerprint after storing into
 * the note's "annulla" object. The functions that settle the note read those same JSON keys and
 * compare the fingerprint with the archive before deciding. The undo puts the copy back when the
 * entry is unchanged, and leaves the entry alone otherwise.
 */
#include "entries/ScontrinoIngresso.h"

#include "core/Errori.h"
#include "core/MovimentiSoldi.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace entries {

namespace {

const QString TabellaIngressi = QStringLiteral("TabellaIngressi");
const QString TabellaMovimenti = QStringLiteral("TabellaMovimentiSoldi");

// The table's columns but its key.
QStringList Colonne(core::Operazione& op, const QString& tabella)
{
    QStringList c;
    // The list is emptied inside the lambda, so running the lambda again would not double the
    // names.
    op.Scrivi([&] {
        c.clear();
        op.Db().ForEachRow(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabella},
                           [&](const db::Row& r) {
                               const QString nome = r.Text(0);
                               // The key is left out because a restored entry keeps its row, found
                               // by its key, and restored movements are inserted without their old
                               // one.
                               if (nome.compare(QStringLiteral("Indice"), Qt::CaseInsensitive) != 0)
                                   c << nome;
                           });
    });
    return c;
}

// Every column of the rows the condition selects, as the archive stores it:
// its kind and its text (a blob in hexadecimal), so that it can be written
// back as it was.
QJsonArray Righe(core::Operazione& op, const QString& tabella, const QStringList& colonne, const QString& condizione,
                 const db::Params& p)
{
    // Each column yields two results, its storage kind and its text. A price of 12.5 is kept as
    // ["real","12.5"] and a count of 3 as ["integer","3"]. Reals are printed with 17 significant
    // digits, enough to read back the same double; a plain cast to text could lose the last ones.
    QString sql = QStringLiteral("SELECT ");
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        const QString c = QLatin1Char('"') + colonne[i] + QLatin1Char('"');
        if (i)
            sql += QStringLiteral(", ");
        sql += QStringLiteral("typeof(") + c + QStringLiteral("), CASE typeof(") + c + QStringLiteral(") WHEN 'blob' THEN hex(")
               + c + QStringLiteral(") WHEN 'real' THEN printf('%.17g', ") + c + QStringLiteral(") ELSE CAST(") + c
               + QStringLiteral(" AS TEXT) END");
    }
    sql += QStringLiteral(" FROM ") + tabella + QStringLiteral(" WHERE ") + condizione + QStringLiteral(" ORDER BY Indice");
    QJsonArray righe;
    op.Scrivi([&] {
        righe = QJsonArray();
        op.Db().ForEachRow(sql, p, [&](const db::Row& r) {
            QJsonArray riga;
            // Column i sits at results 2i and 2i + 1: the third column (i = 2) is read from 4 and
            // 5.
            for (int i = 0; i < int(colonne.size()); ++i)
                riga.append(QJsonArray{r.Text(2 * i), r.Text(2 * i + 1)});
            righe.append(riga);
        });
    });
    return righe;
}

// The reverse of Righe: the kind decides how the text is read, so the value is bound with the
// storage kind it had. "null", an unknown kind or a missing pair gives a null value. The number
// conversions expect a decimal point whatever the regional settings, as SQLite prints it.
db::Value Valore(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    const QString tipo = a.at(0).toString();
    const QString testo = a.at(1).toString();
    if (tipo == QLatin1String("integer"))
        return testo.toLongLong();
    if (tipo == QLatin1String("real"))
        return testo.toDouble();
    if (tipo == QLatin1String("text"))
        return testo;
    if (tipo == QLatin1String("blob"))
        return QByteArray::fromHex(testo.toLatin1());
    return db::Value();
}

// An item that is not a string becomes an empty text and keeps its place, so the names still line
// up with the values.
QStringList Testi(const QJsonValue& v)
{
    QStringList l;
    for (const QJsonValue& x : v.toArray())
        l << x.toString();
    return l;
}

// A value as Righe writes it: its kind and its text.
bool ValoreValido(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 2 || !a.at(0).isString() || !a.at(1).isString())
        return false;
    static const QStringList tipi{QStringLiteral("integer"), QStringLiteral("real"), QStringLiteral("text"),
                                  QStringLiteral("blob"), QStringLiteral("null")};
    return tipi.contains(a.at(0).toString());
}

// Checks the shape of a column list and its values before they are used to rebuild rows. With
// `una` the second argument is one row, otherwise a list of rows, which may be empty: an entry can
// have had no movements. Every row must hold as many values as there are columns, since the two
// are paired by position.
bool RigheValide(const QJsonValue& colonne, const QJsonValue& righe, bool una)
{
    // Names are later written between double quotes in SQL text, so a name holding a quote, a
    // blank or punctuation is refused. The length allowed is 1 to 64 characters: the first one
    // plus up to 63.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!colonne.isArray() || colonne.toArray().isEmpty() || colonne.toArray().size() > 200)
        return false;
    for (const QJsonValue& c : colonne.toArray())
        if (!c.isString() || !nome.match(c.toString()).hasMatch())
            return false;
    const qsizetype n = colonne.toArray().size();
    const auto riga = [&](const QJsonValue& r) {
        if (!r.isArray() || r.toArray().size() != n)
            return false;
        for (const QJsonValue& v : r.toArray())
            if (!ValoreValido(v))
                return false;
        return true;
    };
    if (una)
        return riga(righe);
    if (!righe.isArray())
        return false;
    for (const QJsonValue& r : righe.toArray())
        if (!riga(r))
            return false;
    return true;
}

// The archive's own spelling of each column the note names; empty when one
// of them is not a column of the table (the note is not this archive's).
QStringList ColonneDellArchivio(core::Operazione& op, const QString& tabella, const QStringList& nominate)
{
    // The result follows the order of the note, not of the table, because the saved values are
    // matched to it by position. Case is ignored: "prezzo" in the note becomes "Prezzo" if the
    // table spells it so.
    QStringList proprie = Colonne(op, tabella);
    QStringList r;
    for (const QString& c : nominate) {
        const auto it = std::find_if(proprie.begin(), proprie.end(),
                                     [&](const QString& p) { return p.compare(c, Qt::CaseInsensitive) == 0; });
        // One unmatched name discards the whole list. Skipping just that name would shift the
        // later values onto the wrong columns.
        if (it == proprie.end())
            return {};
        r << *it;
    }
    return r;
}

}  // namespace

// Key 0 stands for an entry not stored yet. A key with no row gives the same empty result, and a
// note without "prima" is later undone as an entry born with its receipt. Call this before storing
// the entry again, or the copy would hold the new values.
std::optional<IngressoPrima> LeggiIngressoPrima(core::Operazione& op, int indice)
{
    if (indice == 0)
        return std::nullopt;
    const QStringList colonne = Colonne(op, TabellaIngressi);
    const QJsonArray riga = Righe(op, TabellaIngressi, colonne, QStringLiteral("Indice = ?"), {indice});
    if (riga.isEmpty())
        return std::nullopt;
    const QStringList colonneMovimenti = Colonne(op, TabellaMovimenti);
    IngressoPrima p;
    p[QStringLiteral("colonne")] = QJsonArray::fromStringList(colonne);
    p[QStringLiteral("riga")] = riga.first();
    p[QStringLiteral("colonneMovimenti")] = QJsonArray::fromStringList(colonneMovimenti);
    // Movements are selected by key and type together, as the key alone does not say which kind of
    // record a movement belongs to. No match gives an empty list, which the undo accepts.
    p[QStringLiteral("movimenti")] =
        Righe(op, TabellaMovimenti, colonneMovimenti,
              QStringLiteral("IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato = ?"), {indice, TipoIngresso});
    return p;
}

// Call after the entry is stored, with the fingerprint taken then: later comparisons ask whether
// the entry has changed since that moment.
void AnnotaIngresso(till::NotaScontrino& nota, const DatiIngresso& stored, const core::Impronta& dopo,
                    const std::optional<IngressoPrima>& prima)
{
    nota.numero = stored.numeroIngresso;
    nota.associato = stored.numeroIngresso;
    nota.data = stored.data;
    // Without a valid date the year already in the note is left as it was.
    if (stored.data.isValid())
        nota.anno = stored.data.year();
    QJsonObject a;
    a[QStringLiteral("indice")] = stored.indice;
    a[QStringLiteral("impronta")] = dopo.Testo();
    // Leaving "prima" out is what marks a new entry; AnnullaIngressoDellaNota chooses between
    // deleting and restoring on that alone.
    if (prima)
        a[QStringLiteral("prima")] = *prima;
    nota.annulla = a;
}

// Works in three steps: compare the entry with its fingerprint, then delete it if the note has no
// earlier copy, or else write the copy back. The comparison must come first, because both other
// outcomes overwrite or remove what the archive holds now. `avviso` may be null; the work done is
// the same.
void AnnullaIngressoDellaNota(core::Operazione& op, const till::NotaScontrino& nota, QString* avviso)
{
    // A missing key reads as 0, meaning the note has no entry to undo.
    const int indice = nota.annulla.value(QStringLiteral("indice")).toInt();
    if (indice == 0)
        return;
    const core::Impronta dopo = core::Impronta::DaTesto(nota.annulla.value(QStringLiteral("impronta")).toString());
    // The entry as the issue stored it (its receipt still counted in it).
    const core::StatoRecord stato = dopo.Presa() ? ConfrontaIngresso(op, indice, dopo) : core::StatoRecord::Modificato;
    // A note without a usable fingerprint counts as modified, so its entry is kept rather than
    // deleted or overwritten on a guess.
    if (stato != core::StatoRecord::Invariato) {
        if (avviso)
            *avviso = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero)
                      + (stato == core::StatoRecord::Cancellato
                             ? QStringLiteral(" è stato cancellato da un altro computer.")
                             : QStringLiteral(" è stato modificato da un altro computer dopo l'emissione e resta come "
                                              "l'ha registrato l'altro computer, senza scontrino: controllarlo."));
        return;
    }
    const QJsonValue prima = nota.annulla.value(QStringLiteral("prima"));
    // The movement is removed in the same operation as the entry; if that fails the operation is
    // annulled, so that no movement is left pointing to a deleted entry.
    if (!prima.isObject()) {
        // New with the receipt: it goes with its movement.
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaIngressi WHERE Indice = ?"), {indice}); });
        if (!core::CancellaMovimentiSoldi(indice, TipoIngresso))
            op.Annulla();
        if (avviso)
            *avviso = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero)
                      + QStringLiteral(" e il suo movimento di cassa sono stati rimossi.");
        return;
    }
    // It existed: back to what it was when loaded, with its movements, as
    // they were stored.
    const QJsonObject p = prima.toObject();
    // Only the archive's own columns reach the statement.
    const QStringList colonne = ColonneDellArchivio(op, TabellaIngressi, Testi(p.value(QStringLiteral("colonne"))));
    const QJsonArray riga = p.value(QStringLiteral("riga")).toArray();
    // Columns and values are paired by position, so their counts must agree. An empty column list
    // means the note names something this table does not have.
    if (colonne.isEmpty() || riga.size() != colonne.size())
        op.Annulla();
    // Column names cannot be bound as parameters, so they go into the text while the values are
    // bound. Columns A and B give SET "A" = ?, "B" = ? WHERE Indice = ?, with three values, the
    // key last to match the final placeholder.
    QString sql = QStringLiteral("UPDATE ") + TabellaIngressi + QStringLiteral(" SET ");
    db::Params valori;
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        sql += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + colonne[i] + QStringLiteral("\" = ?");
        valori << Valore(riga.at(i));
    }
    sql += QStringLiteral(" WHERE Indice = ?");
    valori << indice;
    op.Scrivi([&] { op.Db().Execute(sql, valori); });
    // The movements stored with the receipt go before the saved ones are inserted; otherwise the
    // cash book would count the entry twice.
    if (!core::CancellaMovimentiSoldi(indice, TipoIngresso))
        op.Annulla();
    const QStringList colonneMovimenti =
        ColonneDellArchivio(op, TabellaMovimenti, Testi(p.value(QStringLiteral("colonneMovimenti"))));
    if (colonneMovimenti.isEmpty())
        op.Annulla();
    // The saved columns include the associated key and type, so each inserted movement is tied to
    // the entry again. With an empty list the entry ends up with no movements, as it was before.
    for (const QJsonValue& m : p.value(QStringLiteral("movimenti")).toArray()) {
        const QJsonArray valoriMovimento = m.toArray();
        if (valoriMovimento.size() != colonneMovimenti.size())
            op.Annulla();
        QString nomi, segni;
        db::Params v;
        // Names, placeholders and values grow together in one loop, which keeps the nth value
        // under the nth name.
        for (qsizetype i = 0; i < colonneMovimenti.size(); ++i) {
            nomi += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + colonneMovimenti[i] + QLatin1Char('"');
            segni += i ? QStringLiteral(", ?") : QStringLiteral("?");
            v << Valore(valoriMovimento.at(i));
        }
        op.Scrivi([&] {
            op.Db().Execute(QStringLiteral("INSERT INTO ") + TabellaMovimenti + QStringLiteral(" (") + nomi
                                + QStringLiteral(") VALUES (") + segni + QLatin1Char(')'),
                            v);
        });
    }
    if (avviso)
        *avviso = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero)
                  + QStringLiteral(" è tornato com'era prima dello scontrino.");
}

// Starts in lower case because callers place it inside a longer sentence. The date is left out
// when the note has no valid one.
QString DescrizioneIngressoDellaNota(const till::NotaScontrino& nota)
{
    QString t = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero);
    if (nota.data.isValid())
        t += QStringLiteral(" del ") + core::TestoData(nota.data);
    return t;
}

// Checks the kinds and limits of what the note holds, without touching the archive. Whether the
// columns exist is left to ColonneDellArchivio at the time of the undo.
bool NotaIngressoValida(const till::NotaScontrino& nota)
{
    const QJsonObject& a = nota.annulla;
    // Each part may be missing (nothing to undo), never of another kind.
    const QJsonValue indice = a.value(QStringLiteral("indice"));
    // JSON numbers are doubles, so range and wholeness are checked by hand. Without this, 12.5
    // would be read by toInt as 0, and the undo would take it for a note with no entry.
    if (!indice.isUndefined()
        && (!indice.isDouble() || indice.toDouble() < 0 || indice.toDouble() > 2147483647.0
            || indice.toDouble() != std::floor(indice.toDouble())))
        return false;
    const QJsonValue impronta = a.value(QStringLiteral("impronta"));
    if (!impronta.isUndefined() && (!impronta.isString() || impronta.toString().size() > 4096))
        return false;
    // A missing "prima" is valid and means a new entry. A JSON null is refused: it is not an
    // object, and the undo would otherwise delete the entry as if it were new.
    const QJsonValue prima = a.value(QStringLiteral("prima"));
    if (prima.isUndefined())
        return true;
    if (!prima.isObject())
        return false;
    const QJsonObject p = prima.toObject();
    // The entry is checked as a single row, its movements as a list of rows.
    return RigheValide(p.value(QStringLiteral("colonne")), p.value(QStringLiteral("riga")), true)
           && RigheValide(p.value(QStringLiteral("colonneMovimenti")), p.value(QStringLiteral("movimenti")), false);
}

// The receipt stays, so nothing is written here: the entry already holds what the issue stored.
// The one result is a warning when the entry was deleted or changed since then.
void ConfermaIngressoDellaNota(core::Operazione& op, const till::NotaScontrino& nota, QString* avviso)
{
    const int indice = nota.annulla.value(QStringLiteral("indice")).toInt();
    const core::Impronta dopo = core::Impronta::DaTesto(nota.annulla.value(QStringLiteral("impronta")).toString());
    // Without a fingerprint there is nothing to compare, so no warning is given. The undo treats
    // the same case as modified, since there a wrong guess would cost data.
    if (indice == 0 || !dopo.Presa())
        return;
    const core::StatoRecord stato = ConfrontaIngresso(op, indice, dopo);
    if (stato == core::StatoRecord::Invariato || !avviso)
        return;
    const QString scontrino = QStringLiteral("Attenzione, lo scontrino di ") + core::FormattaImporto(nota.importo)
                              + QStringLiteral(" euro resta registrato con il numero ") + QString::number(nota.numero)
                              + QStringLiteral(", ma ") + DescrizioneIngressoDellaNota(nota)
                              + QStringLiteral(" per cui è stato stampato ");
    *avviso = scontrino
              + (stato == core::StatoRecord::Cancellato
                     ? QStringLiteral("è stato cancellato da un altro computer: lo scontrino non è associato ad alcun "
                                      "ingresso né ad alcun movimento di cassa. Per contarne l'incasso registrare di "
                                      "nuovo l'ingresso con \"Registra Ingresso\", non con \"Emetti Scontrino ... e "
                                      "Registra Ingresso\", che stamperebbe un secondo scontrino per lo stesso incasso.")
                     : QStringLiteral("è stato modificato da un altro computer dopo l'emissione: controllare l'ingresso "
                                      "e il suo movimento di cassa."));
}

// What Sì keeps, as the archive holds the entry now.
QString PromessaIngressoDellaNota(core::Operazione& op, const till::NotaScontrino& nota)
{
    // The same comparison as ConfermaIngressoDellaNota, but worded for before the choice is made.
    // An empty text means there is nothing particular to tell: no entry, no fingerprint, or an
    // entry still unchanged.
    const int indice = nota.annulla.value(QStringLiteral("indice")).toInt();
    const core::Impronta dopo = core::Impronta::DaTesto(nota.annulla.value(QStringLiteral("impronta")).toString());
    if (indice == 0 || !dopo.Presa())
        return {};
    switch (ConfrontaIngresso(op, indice, dopo)) {
    case core::StatoRecord::Cancellato:
        return QStringLiteral("lo scontrino resta registrato, ma ") + DescrizioneIngressoDellaNota(nota)
               + QStringLiteral(" è stato cancellato da un altro computer: lo scontrino non sarà associato ad alcun "
                                "ingresso né ad alcun movimento di cassa.");
    case core::StatoRecord::Modificato:
        return QStringLiteral("lo scontrino resta registrato con ") + DescrizioneIngressoDellaNota(nota)
               + QStringLiteral(", che però un altro computer ha modificato dopo l'emissione: l'ingresso e il suo "
                                "movimento di cassa restano come li ha registrati l'altro computer.");
    default:
        return {};
    }
}

// Gathers the functions above into one value, so that code handling receipts in general can settle
// an entry's note without knowing about entries. All of them rely on the JSON keys written by
// AnnotaIngresso; renaming one means changing every reader, and notes already saved would no
// longer match.
till::RisoluzioneScontrino RisoluzioneIngressi()
{
    till::RisoluzioneScontrino r;
    r.descrizione = DescrizioneIngressoDellaNota;
    r.annulla = AnnullaIngressoDellaNota;
    r.conferma = ConfermaIngressoDellaNota;
    r.valida = NotaIngressoValida;
    r.promessa = PromessaIngressoDellaNota;
    return r;
}

}  // namespace entries
