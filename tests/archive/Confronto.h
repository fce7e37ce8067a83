/*
 * Turns the schema text into a list of tables and checks tables read from an archive against it.
 * Both sides meet in one notation: type names and index texts built from the database's
 * definitions are spelled as in the schema text, so plain string comparison is enough. A mismatch
 * comes back as a readable line instead of stopping the run, so one pass reports them together. A
 * separate dump of a whole archive serves to compare two moments of the same file, without the
 * expected schema.
 */
#pragma once
// The expected schema, read from SchemaAtteso.h, compared with what the
// database layer reads back from an archive.

#include "SchemaAtteso.h"
#include "platform/db/Database.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace prova {

struct CampoAtteso {
    QString nome;
    // Spelled as NomeTipo spells it, since the two are compared as strings.
    QString tipo;
    int dimensione = -1;  // -1: a Text left to the engine's default
    bool vuoto = false;
};

struct TabellaAttesa {
    QString nome;
    QList<CampoAtteso> campi;
    // Kept in the order of the schema text, which Differenze requires of the archive too.
    QStringList indici;  // "Nome(a;b)PU"
};

// A line that starts without a space opens a table, and the indented lines after it belong to that
// table, so a table name has to come before its first "f" or "i" line.
inline QList<TabellaAttesa> SchemaAtteso()
{
    QList<TabellaAttesa> r;
    const QStringList righe = QString::fromUtf8(kSchemaAtteso).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The type is matched lazily so that a trailing "z" stays out of it: "Tipo:Textz" gives Text,
    // no size and z, while "Cap:Text200z" gives Text, 200 and z.
    static const QRegularExpression campo(QStringLiteral("^(\\w+):([A-Za-z]+?)(\\d*)(z?)$"));
    for (const QString& riga : righe) {
        if (!riga.startsWith(QLatin1Char(' '))) {
            r.append(TabellaAttesa{riga.trimmed(), {}, {}});
            continue;
        }
        const QString corpo = riga.trimmed();
        const QStringList parti = corpo.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (corpo.startsWith(QLatin1String("f "))) {
            for (const QString& p : parti) {
                const auto m = campo.match(p);
                Q_ASSERT(m.hasMatch());
                CampoAtteso c;
                c.nome = m.captured(1);
                c.tipo = m.captured(2);
                // Without digits the size stays -1, which Differenze reads as the engine's
                // default.
                if (!m.captured(3).isEmpty())
                    c.dimensione = m.captured(3).toInt();
                c.vuoto = !m.captured(4).isEmpty();
                r.last().campi.append(c);
            }
        } else {
            r.last().indici += parti;
        }
    }
    return r;
}

// A value outside the listed types gives an empty name, which matches no expected type.
inline QString NomeTipo(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Long: return QStringLiteral("Long");
    case db::FieldType::AutoLong: return QStringLiteral("AutoLong");
    case db::FieldType::Integer: return QStringLiteral("Integer");
    case db::FieldType::Double: return QStringLiteral("Double");
    case db::FieldType::Date: return QStringLiteral("Date");
    case db::FieldType::Text: return QStringLiteral("Text");
    case db::FieldType::Memo: return QStringLiteral("Memo");
    case db::FieldType::Boolean: return QStringLiteral("Boolean");
    case db::FieldType::Binary: return QStringLiteral("Binary");
    }
    return {};
}

// The flags follow in the fixed order P, U, M, so a unique primary key on Indice reads
// "PrimaryKey(Indice)PU"; the schema text has to use the same order.
inline QString TestoIndice(const db::IndexDef& i)
{
    return QStringLiteral("%1(%2)%3%4%5")
        .arg(i.name, i.fields.join(QLatin1Char(';')), i.primary ? QStringLiteral("P") : QString(),
             i.unique ? QStringLiteral("U") : QString(), i.caseBlind ? QStringLiteral("M") : QString());
}

// Differences between the table read back and the expected one; empty when equal.
inline QStringList Differenze(const db::TableDef& letta, const TabellaAttesa& attesa)
{
    QStringList d;
    if (letta.fields.size() != size_t(attesa.campi.size()))
        d << QStringLiteral("%1: %2 fields, expected %3").arg(attesa.nome).arg(letta.fields.size()).arg(attesa.campi.size());
    // Fields are paired by position over the shorter list, so one missing in the middle also
    // reports those after it.
    const qsizetype n = qMin(qsizetype(letta.fields.size()), attesa.campi.size());
    for (qsizetype i = 0; i < n; ++i) {
        const db::FieldDef& f = letta.fields[size_t(i)];
        const CampoAtteso& c = attesa.campi[i];
        const bool testo = f.type == db::FieldType::Text;
        // Size counts for Text alone; with no expected size, 20 or more is accepted.
        const bool dimensioneOk = !testo || (c.dimensione < 0 ? f.size >= 20 : f.size == c.dimensione);
        const bool vuotoOk = (f.type != db::FieldType::Text && f.type != db::FieldType::Memo) || f.allowZeroLength == c.vuoto;
        if (f.name != c.nome || NomeTipo(f.type) != c.tipo || !dimensioneOk || !vuotoOk)
            d << QStringLiteral("%1 field %2: %3:%4%5%6, expected %7:%8%9%10")
                     .arg(attesa.nome)
                     .arg(i)
                     .arg(f.name, NomeTipo(f.type), testo ? QString::number(f.size) : QString(),
                          f.allowZeroLength ? QStringLiteral("z") : QString(), c.nome, c.tipo,
                          c.dimensione > 0 ? QString::number(c.dimensione) : QString(),
                          c.vuoto ? QStringLiteral("z") : QString());
    }
    QStringList indici;
    for (const db::IndexDef& i : letta.indexes)
        indici << TestoIndice(i);
    // List equality makes the order of the indexes count, not just their presence.
    if (indici != attesa.indici)
        d << QStringLiteral("%1 indexes: %2, expected %3").arg(attesa.nome, indici.join(QLatin1Char(' ')), attesa.indici.join(QLatin1Char(' ')));
    return d;
}

// The whole structure of an archive as one text, to tell whether a run changed it.
inline QString Struttura(const db::Database& d)
{
    // Unlike Differenze, this records the size and empty-text flag of each field whatever its
    // type.
    QString s;
    for (const QString& t : d.TableNames()) {
        const db::TableDef def = d.GetTableDef(t);
        s += t + QLatin1Char(':');
        for (const db::FieldDef& f : def.fields)
            s += QStringLiteral(" %1/%2/%3/%4").arg(f.name, NomeTipo(f.type)).arg(f.size).arg(f.allowZeroLength);
        for (const db::IndexDef& i : def.indexes)
            s += QLatin1Char(' ') + TestoIndice(i);
        s += QLatin1Char('\n');
    }
    return s;
}

}  // namespace prova
