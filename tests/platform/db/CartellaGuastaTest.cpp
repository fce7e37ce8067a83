// An archive on a folder that stops answering, as a network share does: the
// folder is a FUSE file system of the test's own, switched between passing
// every request through, answering with an I/O error and holding requests.
#include "DbFixture.h"

#ifdef ONDARIS_FUSE3
#include "support/cartella_fuse.h"
#include "support/figlio.h"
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
    QString montaggio_;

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
        montaggio_ = montaggio.path();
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

// The reads run in a forked child, which drives the folder through its
// control file: a read that ended the program shows as a child without an
// answer.
TEST_F(CartellaGuasta, ReadsRefusedByTheShareAreDiskErrorsAndTheSameConnectionWorksWhenItAnswersAgain)
{
    const QString montaggio = montaggio_;
    const std::optional<QByteArray> risposta = test::InFiglioConLimite(RLIM_INFINITY, [&] {
        QStringList righe;
        auto nota = [&](const char* passo, const std::pair<int, QString>& e) {
            righe << QStringLiteral("%1 %2 %3").arg(QLatin1String(passo)).arg(e.first).arg(e.second);
        };
        // Opened while the share answers: the rows' pages are not read yet.
        db::Database d = db::Database::Open(condiviso);
        test::CartellaFuse::Comanda(montaggio, "eio");
        nota("lettura", Errore([&] { Lunghezza(d); }));
        nota("apertura", Errore([&] { db::Database::Open(condiviso); }));
        nota("scrittura", Errore([&] { d.Execute(QStringLiteral("INSERT INTO Righe (Indice) VALUES (0)")); }));
        // Held requests end with the error once released.
        test::CartellaFuse::Comanda(montaggio, "blocca:300");
        QElapsedTimer t;
        t.start();
        nota("attesa", Errore([&] { db::Database::Open(condiviso); }));
        righe << QStringLiteral("durata %1").arg(t.elapsed() >= 250 && t.elapsed() < 10000 ? "giusta" : "sbagliata");
        test::CartellaFuse::Comanda(montaggio, "passa");
        nota("di nuovo", Errore([&] {
                 if (Lunghezza(d) != qint64(Righe) * 200)
                     throw db::DbError(-1, QStringLiteral("somma sbagliata"));
                 d.Execute(QStringLiteral("INSERT INTO Righe (Indice, Testo) VALUES (?, ?)"),
                           {Righe + 1, QStringLiteral("x")});
                 db::Database altra = db::Database::Open(condiviso);
                 db::Recordset rs = altra.OpenRecordset(QStringLiteral("SELECT count(*) FROM Righe"));
                 if (rs.Fields(0).toInt() != Righe + 1)
                     throw db::DbError(-1, QStringLiteral("righe sbagliate"));
             }));
        return righe.join(QLatin1Char('\n')).toUtf8();
    });
    ASSERT_TRUE(risposta.has_value()) << "the reads ended the program";
    const QStringList righe = QString::fromUtf8(*risposta).split(QLatin1Char('\n'));
    ASSERT_EQ(righe.size(), 6) << risposta->toStdString();
    const QString disco = QStringLiteral(" 3043 Errore del disco o della rete");
    for (int i : {0, 1, 2, 3})
        EXPECT_TRUE(righe[i].contains(disco)) << righe[i].toStdString();
    EXPECT_EQ(righe[4], QStringLiteral("durata giusta"));
    EXPECT_EQ(righe[5], QStringLiteral("di nuovo 0 "));
}

#endif

}  // namespace
