#pragma once
// Shared helpers of the database layer's tests: a temporary folder with an
// archive holding one catalogue-like table.
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (!v.isValid())
        *os << "Null";
    else
        *os << v.typeName() << "(" << v.toString().toStdString() << ")";
}

// The engine error number raised by f, 0 when it raises none.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}

inline db::FieldDef fieldDef(const QString& name, db::FieldType type, int size = 0, bool zeroLength = true)
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.allowZeroLength = zeroLength;
    return f;
}

inline db::IndexDef indexDef(const QString& name, const QString& fields, bool primary, bool unique)
{
    db::IndexDef i;
    i.name = name;
    i.fields = db::splitFieldList(fields);
    i.primary = primary;
    i.unique = unique;
    return i;
}

class DbTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path;
    db::Database d;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Archivio.mdb"));
        d = db::Database::Create(path);
    }

    // Articoli: Indice counter, Codice Text 10 (no empty text), Descrizione
    // Text 50, Prezzo Double, Data Date, Attivo Yes/No, Note Memo, Qta Long;
    // PrimaryKey on Indice, unique CodiceInd on Codice.
    void makeArticoli(db::Database& on)
    {
        using db::FieldType;
        on.CreateTable(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Indice"), FieldType::AutoLong));
        on.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Codice"), FieldType::Text, 10, false));
        on.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Descrizione"), FieldType::Text, 50));
        on.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Prezzo"), FieldType::Double));
        on.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Data"), FieldType::Date));
        on.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Attivo"), FieldType::Boolean));
        on.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Note"), FieldType::Memo));
        on.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Qta"), FieldType::Long));
        on.AppendIndex(QStringLiteral("Articoli"), indexDef(QStringLiteral("PrimaryKey"), QStringLiteral("Indice"), true, true));
        on.AppendIndex(QStringLiteral("Articoli"), indexDef(QStringLiteral("CodiceInd"), QStringLiteral("Codice"), false, true));
    }
    void makeArticoli() { makeArticoli(d); }

    // Adds one row through a recordset; returns its Indice.
    int addArticolo(const QString& codice, double prezzo, const QVariant& qta = QVariant())
    {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE 1=0"));
        rs.AddNew();
        rs.SetField(QStringLiteral("Codice"), codice);
        rs.SetField(QStringLiteral("Prezzo"), prezzo);
        rs.SetField(QStringLiteral("Qta"), qta);
        const int indice = db::toLong(rs[QStringLiteral("Indice")]);
        rs.Update();
        return indice;
    }
};
