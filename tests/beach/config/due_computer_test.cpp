// Two computers on one archive: the layout editor's save and full deletion
// refuse when the other computer (a second connection to the same file)
// changed what the editor loaded, and write nothing then.

#include "Ambiente.h"
#include "beach/config/F_ConfigurazioneSpiaggia.h"
#include "support/contenuto_archivio.h"
#include "support/ui_input.h"

#include <functional>

using namespace beach::config;
using namespace prova;
using namespace ui;

namespace {

constexpr int Rosso = 0x0000FF;

const QString DomandaSalva = QStringLiteral("Salvare la configurazione della spiaggia?");

struct DueComputer : Configurazione {
    void SetUp() override
    {
        Configurazione::SetUp();
        TipoArticolo("01", "Ombrellone", Rosso);
        Esegui(QStringLiteral("UPDATE Configurazioni SET PercorsoImmagineSfondo = 'sfondo.jpg'"));
    }
    // Place 1 at (0, 0), place 2 at (1, 0), and the window opened on them.
    void Apri()
    {
        ui::Forms::UnloadAll();
        Esegui(QStringLiteral("DELETE FROM TabellaStrutturaSpiaggia"));
        for (int x : {0, 1})
            Esegui(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (X, Y, Numero, CodiceArticolo, ColoreArticolo) "
                                  "VALUES (?, 0, ?, '01', ?)"),
                   {x, QString::number(x + 1), double(Rosso)});
        f = &Forms::get<F_ConfigurazioneSpiaggia>();
        f->Show();
    }
    // The other computer's statement, on a connection of its own.
    static void AltroComputer(const QString& sql)
    {
        db::Database b = db::Database::Open(core::PercorsoDatabase);
        b.Execute(sql);
    }
    // The operator numbers cell (1, 0) again and clicks "Registra".
    void RinumeraERegistra(const QString& numero)
    {
        f->Griglia->SetRow(0);
        f->Griglia->SetCol(1);
        for (QChar ch : QStringLiteral("\b") + numero) {
            int k = ch.unicode();
            f->Griglia->KeyPress(k);
        }
        test::userClick(f->Registra);
    }
    QString Numero(int x) { return Valore(QStringLiteral("SELECT Numero FROM TabellaStrutturaSpiaggia WHERE X = ? AND Y = 0"), {x}).toString(); }

    F_ConfigurazioneSpiaggia* f = nullptr;
};

}  // namespace

// What the other computer changed, and whether this one's save goes on.
TEST_F(DueComputer, IlSalvataggioSiFermaSeLAltroComputerHaCambiatoCiòCheRiscrive)
{
    const struct {
        const char* nome;
        const char* modifica;
        core::StatoRecord atteso;
    } casi[] = {
        {"a place renumbered", "UPDATE TabellaStrutturaSpiaggia SET Numero = '5' WHERE X = 0", core::StatoRecord::Modificato},
        {"a cell added", "INSERT INTO TabellaStrutturaSpiaggia (X, Y, Numero) VALUES (2, 2, '8')",
         core::StatoRecord::Modificato},
        {"the background changed", "UPDATE Configurazioni SET PercorsoImmagineSfondo = 'altro.jpg'",
         core::StatoRecord::Modificato},
        {"the layout deleted", "DELETE FROM TabellaStrutturaSpiaggia", core::StatoRecord::Cancellato},
        // Not written by a save of the place types: no reason to refuse it.
        {"a sector painted", "UPDATE TabellaStrutturaSpiaggia SET CodiceSettore = 'N', ColoreSettore = 65280 WHERE X = 0",
         core::StatoRecord::Invariato},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Apri();
        AltroComputer(QString::fromUtf8(c.modifica));
        const int righe = Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia"));
        const QString sfondo = Valore(QStringLiteral("SELECT PercorsoImmagineSfondo FROM Configurazioni")).toString();
        dialoghi.Answer(vbYes, DomandaSalva);
        if (c.atteso != core::StatoRecord::Invariato)
            dialoghi.Answer(vbOK, MessaggioStrutturaCambiata(c.atteso));
        const int confermePrima = conferme;
        RinumeraERegistra(QStringLiteral("7"));
        EXPECT_EQ(dialoghi.Pending(), 0);
        if (c.atteso == core::StatoRecord::Invariato) {
            EXPECT_EQ(conferme, confermePrima + 1);
            EXPECT_EQ(Numero(1), QStringLiteral("7"));
            EXPECT_EQ(Valore(QStringLiteral("SELECT CodiceSettore FROM TabellaStrutturaSpiaggia WHERE X = 0")).toString(),
                      QStringLiteral("N"));
            continue;
        }
        // Nothing written: the other computer's layout stands, the edit stays in the grid.
        EXPECT_EQ(conferme, confermePrima);
        EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), righe);
        EXPECT_NE(Numero(1), QStringLiteral("7"));
        EXPECT_EQ(Valore(QStringLiteral("SELECT PercorsoImmagineSfondo FROM Configurazioni")).toString(), sfondo);
        EXPECT_EQ(f->Griglia->TextMatrix(0, 1), QStringLiteral("7"));
    }
}

// Save, change, save again from the same computer: never refused, not even
// after its own resize has added the settings row that a new archive lacks.
TEST_F(DueComputer, DueSalvataggiDallaStessaFinestraPassanoEntrambi)
{
    Esegui(QStringLiteral("DELETE FROM Configurazioni"));
    Apri();
    f->Righe->SetText(QStringLiteral("3"));
    f->Colonne->SetText(QStringLiteral("4"));
    test::userClick(f->Command22);
    ASSERT_EQ(Conta(QStringLiteral("SELECT * FROM Configurazioni")), 1);
    for (const char* numero : {"7", "8"}) {
        dialoghi.Answer(vbYes, DomandaSalva);
        RinumeraERegistra(QString::fromUtf8(numero));
        EXPECT_EQ(dialoghi.Pending(), 0);
        EXPECT_EQ(Numero(1), QString::fromUtf8(numero));
    }
    f->PercorsoImmagineSfondo->SetText(QStringLiteral("nuovo.jpg"));
    dialoghi.Answer(vbYes, DomandaSalva);
    RinumeraERegistra(QStringLiteral("9"));
    EXPECT_EQ(Valore(QStringLiteral("SELECT PercorsoImmagineSfondo FROM Configurazioni")).toString(),
              QStringLiteral("nuovo.jpg"));
    EXPECT_EQ(Numero(1), QStringLiteral("9"));
    EXPECT_EQ(conferme, 3);
}

// The full deletion refuses a layout changed elsewhere since it was loaded.
TEST_F(DueComputer, LaCancellazioneCompletaSiFermaSeLAltroComputerHaCambiatoLaSpiaggia)
{
    Apri();
    AltroComputer(QStringLiteral("UPDATE TabellaStrutturaSpiaggia SET Numero = '5' WHERE X = 0"));
    dialoghi.Answer(vbOK, QStringLiteral("ATTENZIONE! QUESTO COMANDO CANCELLERA' COMPLETAMENTE LA STRUTTURA DELLA SPIAGGIA!"))
        .Type(QStringLiteral("confermo"))
        .Answer(vbOK, QStringLiteral("Attenzione, la configurazione della spiaggia è stata modificata da un altro "
                                     "computer dopo che è stata aperta: nessun dato è stato cancellato."));
    const QStringList prima = test::ContenutoArchivio(core::PercorsoDatabase);
    test::userClick(f->Command15);
    EXPECT_EQ(dialoghi.Pending(), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaStrutturaSpiaggia")), 2);
    EXPECT_EQ(test::ContenutoArchivio(core::PercorsoDatabase), prima);
    EXPECT_EQ(conferme, 0);
}
