#include "entries/ScontrinoIngresso.h"

#include "core/Errori.h"
#include "core/MovimentiSoldi.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

#include <QJsonArray>
#include <QJsonObject>

namespace entries {

namespace {

const QString TabellaIngressi = QStringLiteral("TabellaIngressi");
const QString TabellaMovimenti = QStringLiteral("TabellaMovimentiSoldi");

// The table's columns but its key.
QStringList Colonne(core::Operazione& op, const QString& tabella)
{
    QStringList c;
    op.Scrivi([&] {
        c.clear();
        op.Db().ForEachRow(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabella},
                           [&](const db::Row& r) {
                               const QString nome = r.Text(0);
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
            for (int i = 0; i < int(colonne.size()); ++i)
                riga.append(QJsonArray{r.Text(2 * i), r.Text(2 * i + 1)});
            righe.append(riga);
        });
    });
    return righe;
}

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

QStringList Testi(const QJsonValue& v)
{
    QStringList l;
    for (const QJsonValue& x : v.toArray())
        l << x.toString();
    return l;
}

}  // namespace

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
    p[QStringLiteral("movimenti")] =
        Righe(op, TabellaMovimenti, colonneMovimenti,
              QStringLiteral("IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato = ?"), {indice, TipoIngresso});
    return p;
}

void AnnotaIngresso(till::NotaScontrino& nota, const DatiIngresso& stored, const core::Impronta& dopo,
                    const std::optional<IngressoPrima>& prima)
{
    nota.numero = stored.numeroIngresso;
    nota.associato = stored.numeroIngresso;
    nota.data = stored.data;
    if (stored.data.isValid())
        nota.anno = stored.data.year();
    QJsonObject a;
    a[QStringLiteral("indice")] = stored.indice;
    a[QStringLiteral("impronta")] = dopo.Testo();
    if (prima)
        a[QStringLiteral("prima")] = *prima;
    nota.annulla = a;
}

void AnnullaIngressoDellaNota(core::Operazione& op, const till::NotaScontrino& nota, QString* avviso)
{
    const int indice = nota.annulla.value(QStringLiteral("indice")).toInt();
    if (indice == 0)
        return;
    const core::Impronta dopo = core::Impronta::DaTesto(nota.annulla.value(QStringLiteral("impronta")).toString());
    // The entry as the issue stored it (its receipt still counted in it).
    const core::StatoRecord stato = dopo.Presa() ? ConfrontaIngresso(op, indice, dopo) : core::StatoRecord::Modificato;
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
    const QStringList colonne = Testi(p.value(QStringLiteral("colonne")));
    const QJsonArray riga = p.value(QStringLiteral("riga")).toArray();
    if (colonne.isEmpty() || riga.size() != colonne.size())
        op.Annulla();
    QString sql = QStringLiteral("UPDATE ") + TabellaIngressi + QStringLiteral(" SET ");
    db::Params valori;
    for (qsizetype i = 0; i < colonne.size(); ++i) {
        sql += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + colonne[i] + QStringLiteral("\" = ?");
        valori << Valore(riga.at(i));
    }
    sql += QStringLiteral(" WHERE Indice = ?");
    valori << indice;
    op.Scrivi([&] { op.Db().Execute(sql, valori); });
    if (!core::CancellaMovimentiSoldi(indice, TipoIngresso))
        op.Annulla();
    const QStringList colonneMovimenti = Testi(p.value(QStringLiteral("colonneMovimenti")));
    for (const QJsonValue& m : p.value(QStringLiteral("movimenti")).toArray()) {
        const QJsonArray valoriMovimento = m.toArray();
        if (valoriMovimento.size() != colonneMovimenti.size())
            op.Annulla();
        QString nomi, segni;
        db::Params v;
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

QString DescrizioneIngressoDellaNota(const till::NotaScontrino& nota)
{
    QString t = QStringLiteral("l'ingresso N° ") + QString::number(nota.numero);
    if (nota.data.isValid())
        t += QStringLiteral(" del ") + core::TestoData(nota.data);
    return t;
}

till::RisoluzioneScontrino RisoluzioneIngressi()
{
    till::RisoluzioneScontrino r;
    r.descrizione = DescrizioneIngressoDellaNota;
    r.annulla = AnnullaIngressoDellaNota;
    return r;
}

}  // namespace entries
