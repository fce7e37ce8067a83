// The version check against the program's version.
#include "Ambiente.h"

#include "archive/VersioneArchivio.h"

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

}  // namespace
}  // namespace prova
