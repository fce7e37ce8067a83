// The named-value store and the settings loaded into program-wide values.
#include "ArchivioProva.h"

#include "core/AliquoteIva.h"
#include "core/Configurazioni.h"
#include "core/Variabili.h"

using namespace core;

using Variabili = prova::Archivio;

TEST_F(Variabili, MissingKeysReadAsDefaultsAndAddNoRow)
{
    EXPECT_FALSE(LeggiVariabileBoolean(QStringLiteral("Mai")));
    EXPECT_EQ(LeggiVariabileStringa(QStringLiteral("Mai")), QString());
    EXPECT_EQ(LeggiVariabileNumerica(QStringLiteral("Mai")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM Variabili")), 0);
}

TEST_F(Variabili, KeysIgnoreLetterCaseAndKeepOneRow)
{
    ASSERT_TRUE(ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_mVisualizzaNumeri"), true));
    EXPECT_TRUE(LeggiVariabileBoolean(QStringLiteral("f_spiaggia_mvisualizzanumeri")));
    ASSERT_TRUE(ScriviVariabileNumerica(QStringLiteral("Doc_Righe"), 3));
    ASSERT_TRUE(ScriviVariabileNumerica(QStringLiteral("DOC_righe"), 7.5));
    EXPECT_EQ(LeggiVariabileNumerica(QStringLiteral("doc_RIGHE")), 7.5);
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM Variabili")), 2);
    // The row takes the spelling of the last write.
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM Variabili WHERE NomeVar = 'DOC_righe'")), 1);
}

// Another computer inside a save holds the archive's write lock: storing what
// a key already holds asks for no lock and answers at once; a new value waits
// for the lock (here refused at once, as the routine answers).
TEST_F(Variabili, AValueTheKeyAlreadyHoldsIsNotWrittenAgain)
{
    ASSERT_TRUE(ScriviVariabileNumerica(QStringLiteral("Numero"), 1));
    ASSERT_TRUE(ScriviVariabileStringa(QStringLiteral("Testo"), QStringLiteral("a")));
    ASSERT_TRUE(ScriviVariabileBoolean(QStringLiteral("Si"), true));
    db::Database altro = db::Database::Open(core::PercorsoDatabase);
    altro.BeginTrans();
    altro.Execute(QStringLiteral("UPDATE Configurazioni SET prnDocs = 'x'"));
    registro = {};
    EXPECT_TRUE(ScriviVariabileNumerica(QStringLiteral("numero"), 1));
    EXPECT_TRUE(ScriviVariabileStringa(QStringLiteral("Testo"), QStringLiteral("a")));
    EXPECT_TRUE(ScriviVariabileBoolean(QStringLiteral("Si"), true));
    EXPECT_EQ(registro.avvisi, 0);
    EXPECT_TRUE(registro.annullamenti.isEmpty());
    // A different value, a different letter case of the text, a missing key: written.
    EXPECT_FALSE(ScriviVariabileStringa(QStringLiteral("Testo"), QStringLiteral("A")));
    EXPECT_FALSE(ScriviVariabileBoolean(QStringLiteral("Mai"), false));
    EXPECT_GT(registro.avvisi, 0);
    altro.Rollback();
    EXPECT_TRUE(ScriviVariabileStringa(QStringLiteral("Testo"), QStringLiteral("A")));
    EXPECT_EQ(LeggiVariabileStringa(QStringLiteral("Testo")), QStringLiteral("A"));
}

TEST_F(Variabili, TextValuesAndKindsAndRefusedKeys)
{
    const QString lungo(200, QLatin1Char('a'));
    ASSERT_TRUE(ScriviVariabileStringa(QStringLiteral("Testo"), lungo));
    EXPECT_EQ(LeggiVariabileStringa(QStringLiteral("Testo")), lungo);
    ASSERT_TRUE(ScriviVariabileStringa(QStringLiteral("Vuoto"), QString()));
    EXPECT_EQ(LeggiVariabileStringa(QStringLiteral("Vuoto")), QString());
    // A yes/no key read as a number: the Null number goes through the error routine.
    ASSERT_TRUE(ScriviVariabileBoolean(QStringLiteral("Si"), true));
    EXPECT_EQ(LeggiVariabileNumerica(QStringLiteral("Si")), 0);
    EXPECT_TRUE(registro.annullamenti.isEmpty());

    // Keys longer than the 50 characters of NomeVar are kept like the others,
    // apart from keys that share their first 50 characters.
    const QString aperte = QStringLiteral("F_StampaSituazioneGiornalieraAttrezzatura_SoloAperte");
    const QString chiuse = QStringLiteral("F_StampaSituazioneGiornalieraAttrezzatura_SoloAperti");
    ASSERT_TRUE(ScriviVariabileBoolean(aperte, true));
    ASSERT_TRUE(ScriviVariabileBoolean(chiuse, false));
    EXPECT_TRUE(LeggiVariabileBoolean(aperte));
    EXPECT_TRUE(LeggiVariabileBoolean(aperte.toUpper()));
    EXPECT_FALSE(LeggiVariabileBoolean(chiuse));
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM Variabili WHERE len(NomeVar) <= 50")),
              conta(QStringLiteral("SELECT * FROM Variabili")));

    // Refused writes store nothing and are reported.
    EXPECT_FALSE(ScriviVariabileStringa(QStringLiteral("Testo"), QString(201, QLatin1Char('b'))));
    EXPECT_EQ(LeggiVariabileStringa(QStringLiteral("Testo")), lungo);
    EXPECT_EQ(registro.annullamenti.size(), 1);
    EXPECT_TRUE(registro.annullamenti[0].startsWith(QStringLiteral("Attenzione")));
}

using Impostazioni = prova::Archivio;

// A row of Nulls and a table without a row (a new archive before its
// settings are first saved) load the same defaults, over any value the
// program held before.
TEST_F(Impostazioni, ANullRowAndNoRowLoadTheDefaults)
{
    for (const bool riga : {true, false}) {
        SCOPED_TRACE(riga ? "a row of Nulls" : "no row");
        sql(QStringLiteral("DELETE FROM Configurazioni"));
        if (riga)
            sql(QStringLiteral("INSERT INTO Configurazioni (PercorsoBackup) VALUES (NULL)"));
        StagionaleDal = StagionaleAl = DimensionePos = PercorsoBackup = ListinoProposto = QStringLiteral("x");
        GiorniPreavviso = RigheSpiaggia = 7;
        IvaSpiaggia = 22;
        UtilizzaContrattoA4 = false;
        UtilizzaContrattoA5 = PrenotazioneVeloce = AbilitaGestioneLettoreChiaviElettroniche = true;
        MisuratoreFiscaleCollegato = true;
        NomeStampanteDocumenti = QStringLiteral("Prima");
        AliquoteIva = {};
        ASSERT_TRUE(ScriviVariabileNumerica(QStringLiteral("F_ArticoliProposti_AbilitaInserimentoAutomaticoGV"), 1));

        CaricaConfigurazioni();
        EXPECT_EQ(RigheSpiaggia, 0);
        EXPECT_EQ(ColonneSpiaggia, 0);
        EXPECT_EQ(NumeroBackupDaMantenere, 0);
        EXPECT_EQ(IvaSpiaggia, 0);
        EXPECT_EQ(GiorniPreavviso, 1);
        EXPECT_EQ(StagionaleDal, QStringLiteral("01/06"));
        EXPECT_EQ(StagionaleAl, QStringLiteral("15/09"));
        EXPECT_EQ(DimensionePos, QStringLiteral("60 mm"));
        EXPECT_EQ(PercorsoBackup, QStringLiteral("c:\\BackupOndaris\\"));
        EXPECT_EQ(PercorsoBackupAutomatico, QStringLiteral("c:\\BackupOndaris\\"));
        EXPECT_TRUE(NomePersonalizzazione.isEmpty() && ListinoProposto.isEmpty() && PercorsoImmagineSfondo.isEmpty());
        EXPECT_FALSE(AbilitaDiagnosticaErrori || ProponiPagatoInFatturaRicevuta || PrenotazioneVeloce ||
                     AbilitaGestioneLettoreChiaviElettroniche || StampaPosSenzaAnteprima);
        EXPECT_TRUE(UtilizzaContrattoA4);
        EXPECT_FALSE(UtilizzaContrattoA5);
        EXPECT_FALSE(MisuratoreFiscaleCollegato);  // a Yes/No field of a new row holds False
        EXPECT_TRUE(InserimentoAutomaticoPropostiGV);  // the named values are read either way

        CaricaNomiStampanti();
        EXPECT_EQ(NomeStampanteDocumenti, QString());

        LeggiAliquoteIva();
        EXPECT_EQ(AliquoteIva, (std::array<double, 9>{0, 20, 10, 4, 21, 23, 0, 0, 0}));
        EXPECT_EQ(registro.domande, 0);  // no field failed on the way
    }
}

TEST_F(Impostazioni, StoredValuesAndTheirRules)
{
    sql(QStringLiteral("INSERT INTO Configurazioni (StagionaleDal, PercorsoBackup, DimensionePos, UtilizzaContrattoA4, "
                       "UtilizzaContrattoA5, PrenotazioneVeloce, AbilitaDiagnosticaErrori, RigheSpiaggia, ValIva2, ValIva6, "
                       "prnDocs, prnPdf) VALUES ('', '', '', 0, 1, 2, 2, 40, 0, 5.5, 'Laser', NULL)"));
    ASSERT_TRUE(ScriviVariabileNumerica(QStringLiteral("F_ArticoliProposti_AbilitaInserimentoAutomatico"), 1));
    CaricaConfigurazioni();
    EXPECT_EQ(StagionaleDal, QStringLiteral("01/06"));  // an empty text takes the default
    EXPECT_EQ(PercorsoBackup, QString());               // here only Null does
    EXPECT_EQ(DimensionePos, QString());
    EXPECT_FALSE(UtilizzaContrattoA4);
    EXPECT_TRUE(UtilizzaContrattoA5);
    EXPECT_FALSE(PrenotazioneVeloce);                   // 2 is not 1
    EXPECT_TRUE(AbilitaDiagnosticaErrori);              // anything but 0
    EXPECT_EQ(RigheSpiaggia, 40);
    EXPECT_TRUE(InserimentoAutomaticoProposti);
    EXPECT_FALSE(InserimentoAutomaticoPropostiGV);

    CaricaNomiStampanti();
    EXPECT_EQ(NomeStampanteDocumenti, QStringLiteral("Laser"));
    EXPECT_EQ(NomeStampantePdf, QString());

    LeggiAliquoteIva();
    EXPECT_EQ(AliquoteIva[2], 0);
    EXPECT_EQ(AliquoteIva[6], 5.5);
    EXPECT_EQ(AliquoteIva[1], 20);
}

TEST_F(Variabili, AnArchivePathWrittenWithBackslashes)
{
    PercorsoDatabase = dir.path() + QStringLiteral("\\Archivio.mdb");
    ASSERT_TRUE(ScriviVariabileStringa(QStringLiteral("Chiave"), QStringLiteral("valore")));
    EXPECT_EQ(LeggiVariabileStringa(QStringLiteral("Chiave")), QStringLiteral("valore"));
}
