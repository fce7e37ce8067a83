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
        AggiornamentoEseguito = false;
        ArchivioAllaVersione(c.archivio);
        ControllaVersioneDatabase(S("6.3.6"));
        EXPECT_EQ(VersioneDatabase, S(c.archivio));
        EXPECT_EQ(AggiornamentoEseguito, c.aggiornato);
        EXPECT_FALSE(DatabasePiuRecente);
        EXPECT_TRUE(MessaggioErroreDatabase.isEmpty());
        EXPECT_EQ(Registrata(), S("6.3.6"));
        EXPECT_EQ(MigrazioniEseguite(), c.migrazioni);
        EXPECT_EQ(Conta(S("select * from TabellaVersione")), 1);
    }
    EXPECT_TRUE(messaggi.isEmpty());
}

TEST_F(Versione, ArchiveWithoutVersionIsCompletedAndStamped)
{
    ArchivioAllaVersione("-");
    VersioneDatabase = S("");
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_EQ(Registrata(), S("6.3.6"));
    EXPECT_FALSE(AggiornamentoEseguito);
    EXPECT_TRUE(VersioneDatabase.isEmpty());
    EXPECT_TRUE(MigrazioniEseguite());
}

TEST_F(Versione, NewerArchiveIsRefusedAndLeftAsItIs)
{
    for (const char* v : {"7.0.0", "6.3.10"}) {
        SCOPED_TRACE(v);
        messaggi.clear();
        ArchivioAllaVersione(v);
        ControllaVersioneDatabase(S("6.4.0"));
        EXPECT_TRUE(DatabasePiuRecente);
        EXPECT_EQ(Registrata(), S(v));
        EXPECT_FALSE(MigrazioniEseguite());
        EXPECT_EQ(messaggi, QStringList{S("Attenzione, la versione del database è più aggiornata rispetto a quella del "
                                          "programma!\r\nEseguire l'aggiornamento del programma")});
    }
    // The next check starts by clearing the flag.
    QFile::remove(Percorso());
    ArchivioAllaVersione("6.4.0");
    ControllaVersioneDatabase(S("6.4.0"));
    EXPECT_FALSE(DatabasePiuRecente);
}

TEST_F(Versione, ArchiveWithoutVersionTableIsNotCompatible)
{
    {
        db::Database d = db::Database::Create(PercorsoDatabase);
        d.CreateTable(S("Altro"), {S("Indice"), db::FieldType::AutoLong, 0, false});
    }
    ControllaVersioneDatabase(S("6.3.6"));
    EXPECT_TRUE(MessaggioErroreDatabase.startsWith(S("DATABASE NON COMPATIBILE\r\n")));
    EXPECT_EQ(Apri().TableNames(), QStringList{S("Altro")});
}

}  // namespace
}  // namespace prova
