// Reading the values of a set: every field as stored, whatever the order and
// the number of times it is asked for, by name or by position, in a
// recordset and in a forward-only read; names answer for the statement they
// are asked of.
#include "DbFixture.h"

#include "platform/db/RowText.h"

using db::FieldType;
namespace err = db::err;

namespace {

struct Expected {
    QVariant codice, descrizione, prezzo, data, attivo, note, qta;
};

}  // namespace

TEST_F(DbTest, EveryFieldReadsAsStoredHoweverOftenItIsAsked)
{
    makeArticoli();
    // Days and hours repeat down the list, as in a season's movements; some
    // rows hold Nulls, empty texts, texts that are no date, serial dates.
    std::vector<Expected> atteso;
    d.BeginTrans();
    for (int i = 0; i < 300; ++i) {
        const QDate giorno = QDate(2025, 6, 1).addDays(i % 40);
        const QTime ora(8 + i % 3, (i * 7) % 60);
        Expected e;
        e.codice = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        e.descrizione = i % 9 == 0 ? QVariant(QString(QLatin1String(""))) : QVariant(QStringLiteral("Voce è n° %1").arg(i));
        e.prezzo = i % 5 == 0 ? QVariant() : QVariant(i * 0.5);
        e.data = i % 11 == 0 ? QVariant() : QVariant(QDateTime(giorno, ora));
        e.attivo = i % 2 == 0;
        e.note = i % 4 == 0 ? QVariant(QStringLiteral("nota")) : QVariant();
        e.qta = i % 6 == 0 ? QVariant() : QVariant(i);
        db::Params p{e.codice, e.descrizione, e.prezzo, e.data, e.attivo, e.note, e.qta};
        d.Execute(QStringLiteral("INSERT INTO Articoli (Codice, Descrizione, Prezzo, Data, Attivo, Note, Qta) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  p);
        atteso.push_back(e);
    }
    d.CommitTrans();
    // A date field holding a text that is no date reads as that text (also
    // one that looks like a stored date); a number past a Long as it is.
    d.Execute(QStringLiteral("UPDATE Articoli SET Data = 'non è una data' WHERE Codice = 'C007'"));
    atteso[7].data = QStringLiteral("non è una data");
    d.Execute(QStringLiteral("UPDATE Articoli SET Data = '2025-02-30 10:00:00' WHERE Codice = 'C008'"));
    atteso[8].data = QStringLiteral("2025-02-30 10:00:00");
    d.Execute(QStringLiteral("UPDATE Articoli SET Qta = 5000000000 WHERE Codice = 'C009'"));
    atteso[9].qta = qlonglong(5000000000);

    const QStringList nomi = {QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Prezzo"),
                              QStringLiteral("Data"),   QStringLiteral("Attivo"),      QStringLiteral("Note"),
                              QStringLiteral("Qta")};
    const auto valori = [](const Expected& e) {
        return QVariantList{e.codice, e.descrizione, e.prezzo, e.data, e.attivo, e.note, e.qta};
    };
    const auto stessi = [](const QVariant& got, const QVariant& want) {
        EXPECT_EQ(got.typeId(), want.typeId()) << got.typeName();
        EXPECT_EQ(got, want);
        EXPECT_EQ(db::isNull(got), db::isNull(want));
    };

    const QString sql = QStringLiteral("SELECT Codice, Descrizione, Prezzo, Data, Attivo, Note, Qta FROM Articoli ORDER BY Codice");
    db::Recordset rs = d.OpenRecordset(sql);
    ASSERT_EQ(rs.RecordCount(), 300);
    for (size_t r = 0; !rs.Eof(); rs.MoveNext(), ++r) {
        SCOPED_TRACE(r);
        const QVariantList want = valori(atteso[r]);
        // In order, twice, backwards, by position and in another letter case.
        for (int giro = 0; giro < 2; ++giro) {
            for (int c = 0; c < nomi.size(); ++c)
                stessi(rs.Fields(nomi[c]), want[c]);
        }
        for (int c = int(nomi.size()) - 1; c >= 0; --c) {
            stessi(rs.Fields(nomi[c]), want[c]);
            stessi(rs.Fields(c), want[c]);
            stessi(rs.Fields(nomi[c].toUpper()), want[c]);
        }
    }
    size_t r = 0;
    d.ForEachRow(sql, {}, [&](const db::Row& row) {
        SCOPED_TRACE(r);
        const QVariantList want = valori(atteso[r++]);
        for (int c = 0; c < row.FieldCount(); ++c) {
            stessi(row.Fields(c), want[c]);
            stessi(row.Fields(c), want[c]);
        }
    });
    EXPECT_EQ(r, 300u);

    // Values saved through the set read back as saved, as often as asked.
    rs.MoveFirst();
    rs.Edit();
    rs.SetField(QStringLiteral("Descrizione"), QStringLiteral("cambiata"));
    rs.SetField(QStringLiteral("Prezzo"), QVariant());
    rs.SetField(QStringLiteral("Data"), QDate(2025, 7, 1));
    rs.Update();
    rs.AddNew();
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("ZZ"));
    rs.SetField(QStringLiteral("Qta"), 3);
    rs.Update();
    for (int giro = 0; giro < 2; ++giro) {
        stessi(rs.Fields(QStringLiteral("Descrizione")), QStringLiteral("cambiata"));
        stessi(rs.Fields(QStringLiteral("Prezzo")), QVariant());
        stessi(rs.Fields(QStringLiteral("Data")), QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
        stessi(rs.Fields(QStringLiteral("Codice")), QStringLiteral("C000"));
    }
    rs.SetBookmark(rs.LastModified());
    stessi(rs.Fields(QStringLiteral("Codice")), QStringLiteral("ZZ"));
    stessi(rs.Fields(QStringLiteral("Qta")), 3);
    stessi(rs.Fields(QStringLiteral("Attivo")), false);
    stessi(rs.Fields(QStringLiteral("Descrizione")), QVariant());
}

TEST_F(DbTest, DateTextsOutOfRangeNeverReadAsAnotherDate)
{
    // A date field's texts whose month, hour or minute are out of range read
    // as the texts they are, also after the real dates their parts would
    // carry into (2025-01-01, 2025-01-02 01:00, 11:00) were read, in the
    // same read and in the next ones (which keep the dates already made).
    makeArticoli();
    const QStringList fuori = {QStringLiteral("2024-17-01"), QStringLiteral("2025-01-01 33:00:00"),
                               QStringLiteral("2025-01-01 10:64:00")};
    d.BeginTrans();
    for (int i = 0; i < 20; ++i)
        d.Execute(QStringLiteral("INSERT INTO Articoli (Codice, Data) VALUES (?, ?)"),
                  {QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')),
                   QDateTime(QDate(2025, 3, 1).addDays(i), QTime(9, 0))});
    const QList<QDateTime> vere = {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 2), QTime(1, 0)),
                                   QDateTime(QDate(2025, 1, 1), QTime(11, 0))};
    for (int i = 0; i < 3; ++i) {
        d.Execute(QStringLiteral("INSERT INTO Articoli (Codice, Data) VALUES (?, ?)"),
                  {QStringLiteral("B%1").arg(i), vere[i]});
        d.Execute(QStringLiteral("INSERT INTO Articoli (Codice) VALUES (?)"), {QStringLiteral("C%1").arg(i)});
        d.Execute(QStringLiteral("UPDATE Articoli SET Data = ? WHERE Codice = ?"), {fuori[i], QStringLiteral("C%1").arg(i)});
    }
    d.CommitTrans();
    const QString sql = QStringLiteral("SELECT Codice, Data FROM Articoli ORDER BY Codice");
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        db::Recordset rs = d.OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice = rs.Fields(QStringLiteral("Codice")).toString();
            const QVariant data = rs.Fields(QStringLiteral("Data"));
            if (codice.startsWith(QLatin1Char('C'))) {
                EXPECT_EQ(data.typeId(), QMetaType::QString) << codice.toStdString();
                EXPECT_EQ(data, QVariant(fuori[codice.mid(1).toInt()])) << codice.toStdString();
            } else if (codice.startsWith(QLatin1Char('B'))) {
                EXPECT_EQ(data, QVariant(vere[codice.mid(1).toInt()])) << codice.toStdString();
            }
        }
        d.ForEachRow(sql, {}, [&](const db::Row& row) {
            const QString codice = row.Text(0);
            if (codice.startsWith(QLatin1Char('C')))
                EXPECT_EQ(row.Fields(1), QVariant(fuori[codice.mid(1).toInt()])) << codice.toStdString();
        });
    }
}

TEST_F(DbTest, NamesAnswerForTheStatementTheyAreAskedOf)
{
    makeArticoli();
    addArticolo(QStringLiteral("A"), 2.5, 7);
    const QString codice = QStringLiteral("Codice"), prezzo = QStringLiteral("Prezzo"), qta = QStringLiteral("Qta"),
                  manca = QStringLiteral("Manca");
    db::Recordset uno = d.OpenRecordset(QStringLiteral("SELECT Codice, Prezzo, Qta FROM Articoli"));
    db::Recordset due = d.OpenRecordset(QStringLiteral("SELECT Qta, Prezzo, Codice FROM Articoli"));
    // The same name objects, asked of both sets in turn and in changing order.
    for (int giro = 0; giro < 3; ++giro) {
        EXPECT_EQ(uno.Fields(codice), QVariant(QStringLiteral("A")));
        EXPECT_EQ(due.Fields(codice), QVariant(QStringLiteral("A")));
        EXPECT_EQ(due.Fields(qta), QVariant(7));
        EXPECT_EQ(uno.Fields(prezzo), QVariant(2.5));
        EXPECT_EQ(uno.Fields(qta), QVariant(7));
        EXPECT_EQ(due.Fields(prezzo), QVariant(2.5));
        EXPECT_EQ(errorOf([&] { uno.Fields(manca); }), err::ItemNotFound);
        EXPECT_EQ(due.FieldName(0), qta);
    }
    // A new field of the table: the set read again knows it, and its other
    // names keep answering for their own columns.
    d.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Manca"), FieldType::Long));
    d.Execute(QStringLiteral("UPDATE Articoli SET Manca = 9"));
    db::Recordset tutti = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    for (int giro = 0; giro < 2; ++giro) {
        EXPECT_EQ(tutti.Fields(manca), QVariant(9));
        EXPECT_EQ(tutti.Fields(codice), QVariant(QStringLiteral("A")));
        EXPECT_EQ(tutti.Fields(qta), QVariant(7));
    }
    EXPECT_EQ(errorOf([&] { uno.Fields(manca); }), err::ItemNotFound);
    uno.Requery();
    EXPECT_EQ(errorOf([&] { uno.Fields(manca); }), err::ItemNotFound);
    EXPECT_EQ(uno.Fields(qta), QVariant(7));
    // After the last row no field is read; an unknown name stays unknown.
    uno.MoveNext();
    EXPECT_EQ(errorOf([&] { uno.Fields(codice); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { uno.Fields(manca); }), err::ItemNotFound);
}

TEST(RepeatedTexts, EachTextAsItsKeyGivesWhetherKeptOrNot)
{
    // A column that repeats a few values, and one whose first 600 values are
    // all different and that later repeats: every text is right, a kept one
    // is shared, and a key read from bytes that then change stays as it was.
    db::RepeatedTexts<QByteArray> giorni, nomi;
    QString primo;
    for (int i = 0; i < 2000; ++i) {
        QByteArray lettura = QByteArray::number(i % 7) + "/07/2025 è";
        const QString t = giorni.text(QByteArrayView(lettura));
        EXPECT_EQ(t, QString::number(i % 7) + QStringLiteral("/07/2025 è"));
        if (i == 0) {
            primo = t;
        } else if (i % 7 == 0) {
            EXPECT_TRUE(t.isSharedWith(primo)) << i;
        }
        lettura.fill('x');  // the reading's buffer moves on
        const QByteArray nome = "Nome " + QByteArray::number(i < 600 ? i : i % 50);
        EXPECT_EQ(nomi.text(QByteArrayView(nome)), QString::fromLatin1(nome)) << i;
    }
    db::RepeatedTexts<quint64> cifre;
    int fatti = 0;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(cifre.text(quint64(i % 3), [&] { ++fatti; return QString::number(i % 3); }), QString::number(i % 3));
    EXPECT_EQ(fatti, 3);
}
