// The version check against the program's version.
#include "Ambiente.h"

#include "archive/ProceduraTabella.h"
#include "archive/VersioneArchivio.h"
#include "support/contenuto_archivio.h"

#include <QApplication>
#include <QCryptographicHash>

namespace prova {
namespace {

using namespace archive;

class Versione : public ArchivioDiProva {
protected:
    // A complete archive whose recorded version is the one given (none for "-").
    void ArchivioAllaVersione(const char* versione)
    {
        ArchivioNuovo();
        db::Database d = Apri();
        d.Execute(S("delete from Variabili"));
        d.Execute(S("delete from TabellaVersione"));
        if (QByteArray(versione) != "-")
            d.Execute(S("insert into TabellaVersione (Versione) values (?)"), {S(versione)});
    }
    QString Registrata() { return Valore(S("select Versione from TabellaVersione order by Indice")).toString(); }
    bool MigrazioniEseguite() { return Conta(S("select * from Variabili")) > 0; }
};

TEST_F(Versione, OlderArchivesAreUpgradedAndStamped)
{
    struct Caso {
        const char* archivio;
        bool aggiornato;
        bool migrazioni;  // "3.1.5" writes the register defaults
    };
    const Caso casi[] = {{"6.3.6", false, false}, {"6.3.5", true, false}, {"3.1.6", true, false}, {"3.1.5", true, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.archivio);
        core::AggiornamentoEseguito = false;
        ArchivioAllaVersione(c.archivio);
        ControllaVersioneDatabase(S("6.3.6"));
        EXPECT_EQ(core::VersioneDatabase, S(c.archivio));
        EXPECT_EQ(core::AggiornamentoEseguito, c.aggiornato);
        EXPECT_FALSE(core::DatabasePiuRecente);
        EXPECT_TRUE(core::MessaggioErroreDatabase.isEmpty());
        EXPECT_EQ(Registrata(), S("6.3.6"));
        EXPECT_EQ(MigrazioniEseguite(), c.migrazioni);
        EXPECT_EQ(Conta(S("select * from TabellaVersione")), 1);
    }
}

TEST_F(Versione, ArchiveWithoutVersionIsCompletedAndStamped)
{
    ArchivioAllaVersione("-");
    core::VersioneDatabase = S("");
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_EQ(Registrata(), S("6.3.6"));
    EXPECT_FALSE(core::AggiornamentoEseguito);
    EXPECT_TRUE(core::VersioneDatabase.isEmpty());
    EXPECT_TRUE(MigrazioniEseguite());
}

TEST_F(Versione, NewerArchiveIsRefusedAndLeftAsItIs)
{
    for (const char* v : {"7.0.0", "6.3.10"}) {
        SCOPED_TRACE(v);
        const QString testo = S("Attenzione, la versione del database è più aggiornata rispetto a quella del "
                                "programma!\r\nEseguire l'aggiornamento del programma");
        dialoghi->Answer(ui::vbOK, testo);
        ArchivioAllaVersione(v);
        ControllaVersioneDatabase(S("6.4.0"));
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        EXPECT_EQ(dialoghi->Last().buttons, ui::vbOKOnly);
        EXPECT_TRUE(core::DatabasePiuRecente);
        EXPECT_EQ(Registrata(), S(v));
        EXPECT_FALSE(MigrazioniEseguite());
    }
    // The next check starts by clearing the flag.
    QFile::remove(Percorso());
    ArchivioAllaVersione("6.4.0");
    ControllaVersioneDatabase(S("6.4.0"));
    EXPECT_FALSE(core::DatabasePiuRecente);
}

TEST_F(Versione, ArchiveWithoutVersionTableIsNotCompatible)
{
    {
        db::Database d = db::Database::Create(core::PercorsoDatabase);
        d.CreateTable(S("Altro"), {S("Indice"), db::FieldType::AutoLong, 0, false});
    }
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_TRUE(core::MessaggioErroreDatabase.startsWith(S("DATABASE NON COMPATIBILE\r\n")));
    EXPECT_EQ(Apri().TableNames(), QStringList{S("Altro")});
}

// An archive of the program's own with no table yet (its creation cut short
// by an older version) is completed, not refused.
TEST_F(Versione, ArchiveWithoutAnyTableIsCompleted)
{
    db::Database::Create(core::PercorsoDatabase).Close();
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_TRUE(core::MessaggioErroreDatabase.isEmpty()) << core::MessaggioErroreDatabase.toStdString();
    EXPECT_EQ(Registrata(), S("6.3.6"));
    EXPECT_TRUE(Apri().TableNames().contains(S("TabellaPrenotazioniSpiaggia")));
}

// The migrations' notice, counted each time it is shown.
class ContaAvvisi : public QObject {
public:
    ContaAvvisi() { qApp->installEventFilter(this); }
    ~ContaAvvisi() override { qApp->removeEventFilter(this); }
    int mostrati = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("F_AllineamentoInCorso"))
            ++mostrati;
        return false;
    }
};

QByteArray Impronta(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// An archive of the program's version made before some of the indexes its
// queries use were declared (here: without any index that is neither primary
// nor unique): the first start adds them behind the notice and changes no
// row; the next start finds nothing to do and writes nothing.
TEST_F(Versione, AnArchiveOfThisVersionGainsTheIndexesItLacksOnce)
{
    ArchivioAllaVersione("6.3.6");
    {
        db::Database d = Apri();
        AggiungiRiga(d, S("TabellaPrenotazioniSpiaggia"),
                     {{S("NumeroPrenotazione"), 7}, {S("DataPrenotazione"), QDate(2025, 6, 1)}});
        AggiungiRiga(d, S("TabellaMovimentiSpiaggia"),
                     {{S("IndicePrenotazioneAssociata"), 1}, {S("Tipo"), S("PrenotazioneArticolo")},
                      {S("Dal"), QDate(2025, 7, 1)}, {S("Al"), QDate(2025, 7, 3)}});
        AggiungiRiga(d, S("TabellaNominativiAggiuntivi"),
                     {{S("IndicePrenotazioneAssociata"), 1}, {S("Nominativo"), S("Rossi")}});
        QStringList vecchi;
        d.ForEachRow(S("SELECT sqlname FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"), {},
                     [&](const db::Row& r) { vecchi << r.Text(0); });
        ASSERT_FALSE(vecchi.isEmpty());
        for (const QString& i : vecchi)
            d.Execute(S("DROP INDEX \"%1\"").arg(i));
        d.Execute(S("DELETE FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"));
    }
    auto mancanti = [&] {
        QStringList m;
        db::Database d = Apri();
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            for (const archive::DefinizioneIndice* i : archive::IndiciMancanti(d, t))
                m << S(t.nome) + QLatin1Char('.') + S(i->nome);
        return m;
    };
    EXPECT_TRUE(mancanti().contains(S("TabellaMovimentiSpiaggia.AlTipo_ind")));
    const QStringList righe = test::ContenutoArchivio(Percorso());

    ContaAvvisi avvisi;
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_EQ(mancanti(), QStringList());
    EXPECT_EQ(avvisi.mostrati, 1);
    EXPECT_EQ(test::ContenutoArchivio(Percorso()), righe);
    EXPECT_FALSE(core::AggiornamentoEseguito);
    EXPECT_FALSE(MigrazioniEseguite());
    {
        // The indexes are the engine's own, and the layer reads them back.
        db::Database d = Apri();
        const db::TableDef t = d.GetTableDef(S("TabellaMovimentiSpiaggia"));
        ASSERT_NE(t.index(S("AlTipo_ind")), nullptr);
        EXPECT_EQ(t.index(S("AlTipo_ind"))->fields, (QStringList{S("Al"), S("Tipo")}));
        EXPECT_FALSE(t.index(S("AlTipo_ind"))->unique);
        // The name searches' indexes are on their keys, in no order of the program's own.
        const db::TableDef n = d.GetTableDef(S("TabellaNominativiAggiuntivi"));
        ASSERT_NE(n.index(S("NominativoChiave_ind")), nullptr);
        EXPECT_FALSE(n.index(S("NominativoChiave_ind"))->caseBlind);
    }

    const QByteArray dopo = Impronta(Percorso());
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_EQ(avvisi.mostrati, 1);
    EXPECT_EQ(Impronta(Percorso()), dopo);
}

}  // namespace
}  // namespace prova
