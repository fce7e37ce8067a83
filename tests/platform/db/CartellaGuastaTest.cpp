// An archive on a folder that stops answering, as a network share does: the
// folder is a FUSE file system of the test's own, switched between passing
// every request through, answering with an I/O error and holding requests.
#include "DbFixture.h"

#ifdef ONDARIS_FUSE3
#include "support/cartella_fuse.h"
#endif

#include <QElapsedTimer>

namespace {

#ifdef ONDARIS_FUSE3

class CartellaGuasta : public ::testing::Test {
protected:
    QTemporaryDir sotto;
    QTemporaryDir montaggio;
    std::unique_ptr<test::CartellaFuse> cartella;
    QString condiviso;  // the archive as the program reaches it, through the mount

    void SetUp() override
    {
        ASSERT_TRUE(sotto.isValid() && montaggio.isValid());
        // The archive is written beside the mount, so that the kernel has
        // read none of its pages when the program first opens it.
        db::Database d = db::Database::Create(sotto.filePath(QStringLiteral("Archivio.mdb")));
        d.CreateTable(QStringLiteral("Righe"), fieldDef(QStringLiteral("Indice"), db::FieldType::Long));
        d.AppendField(QStringLiteral("Righe"), fieldDef(QStringLiteral("Testo"), db::FieldType::Memo));
        d.BeginTrans();
        for (int i = 1; i <= Righe; ++i)
            d.Execute(QStringLiteral("INSERT INTO Righe (Indice, Testo) VALUES (?, ?)"),
                      {i, QString(200, QChar(u'a' + i % 26))});
        d.CommitTrans();
        d.Close();
        cartella = std::make_unique<test::CartellaFuse>(sotto.path(), montaggio.path());
        if (!cartella->Montata())
            GTEST_SKIP() << "FUSE folder not available here: " << cartella->Motivo();
        condiviso = montaggio.filePath(QStringLiteral("Archivio.mdb"));
    }
    void TearDown() override { cartella.reset(); }

    static constexpr int Righe = 3000;
    static qint64 Lunghezza(db::Database& d)
    {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT sum(length(Testo)) FROM Righe"));
        return rs.Fields(0).toLongLong();
    }
    // The error of f: its number and description (0 when none).
    static std::pair<int, QString> Errore(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const db::DbError& e) {
            return {e.number(), e.description()};
        }
        return {0, QString()};
    }
};

TEST_F(CartellaGuasta, ReadsRefusedByTheShareAreDiskErrorsAndTheSameConnectionWorksWhenItAnswersAgain)
{
    db::Database d = db::Database::Open(condiviso);
    {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Testo FROM Righe WHERE Indice = 1"));
        ASSERT_FALSE(rs.Eof());
    }

    cartella->ImpostaModo(test::CartellaFuse::Modo::ErroreIO);
    // The pages never read before: an error to report, not a signal.
    const auto [numero, testo] = Errore([&] { Lunghezza(d); });
    EXPECT_EQ(numero, db::err::DiskError);
    EXPECT_TRUE(testo.startsWith(QStringLiteral("Errore del disco o della rete"))) << testo.toStdString();
    // A new connection: the folder does not answer, which is not a missing file.
    const auto [apertura, testoApertura] = Errore([&] { db::Database::Open(condiviso); });
    EXPECT_EQ(apertura, db::err::DiskError) << testoApertura.toStdString();
    EXPECT_EQ(Errore([&] { d.Execute(QStringLiteral("INSERT INTO Righe (Indice) VALUES (0)")); }).first,
              db::err::DiskError);

    // Held requests end with the error once released.
    cartella->ImpostaModo(test::CartellaFuse::Modo::Blocca, 300);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Errore([&] { db::Database::Open(condiviso); }).first, db::err::DiskError);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_LT(t.elapsed(), 10000);

    cartella->ImpostaModo(test::CartellaFuse::Modo::Passa);
    EXPECT_EQ(Lunghezza(d), qint64(Righe) * 200);
    d.Execute(QStringLiteral("INSERT INTO Righe (Indice, Testo) VALUES (?, ?)"), {Righe + 1, QStringLiteral("x")});
    db::Database altra = db::Database::Open(condiviso);
    db::Recordset rs = altra.OpenRecordset(QStringLiteral("SELECT count(*) FROM Righe"));
    EXPECT_EQ(rs.Fields(0).toInt(), Righe + 1);
}

#endif

}  // namespace
