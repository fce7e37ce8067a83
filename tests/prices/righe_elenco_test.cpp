// What the operator saw in a price list is what its actions act on, with the
// other computer a second connection to the same archive file. A deletion
// refused because the other desk changed or deleted the rows says that
// nothing was deleted; an entry price written over another listed row of the
// same description is written only while that row is as the grid shows it.
// The windows are clicked with the mouse; the whole archive is compared
// before and after each refusal.
#include "ProvaListino.h"

#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"
#include "core/MessaggioBox.h"
#include "prices/Finestre.h"
#include "platform/ui/Runtime.h"
#include "support/contenuto_archivio.h"
#include "support/ui_input.h"

#include <QApplication>

#include <functional>

using namespace prices;
using prova::S;
using namespace ui;

namespace {

// The other computer: its own connection to the archive file.
void Altrove(const QString& sql, const db::Params& p = {})
{
    db::Database b = db::Database::Open(core::PercorsoDatabase);
    b.Execute(sql, p);
    b.Close();
}

template <class F>
F& Mostra(F& f)
{
    f.Show();
    QApplication::setActiveWindow(&f);
    DoEvents();
    return f;
}

// A click of the mouse on a cell of a grid.
void ClickCella(FlexGrid* g, int riga, int colonna)
{
    QWidget* v = g->viewport();
    test::userClick(v, v->mapFrom(g, g->cellRect(riga, colonna).center()));
    DoEvents();
}

// Dialogs during which the other computer acts: `durante` hears each
// message box's text before it is answered.
struct DialoghiConAltrove : TestDialogs {
    std::function<void(const QString&)> durante;
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        if (durante)
            durante(text);
        return TestDialogs::MsgBox(text, style, title);
    }
};

class RigheElenco : public prova::ProvaListino {
protected:
    void SetUp() override
    {
        ProvaListino::SetUp();
        Catalogo();
        Riga(S("1"), S("OMB"), S("Ombrellone"), QDate(2026, 6, 1), QDate(2026, 6, 30), 10, S("01"), S("Prima fila"));
        Esegui(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('Intera Giornata', 5), "
                 "('Mezza Giornata', 3)"));
    }
    static QStringList Archivio() { return test::ContenutoArchivio(core::PercorsoDatabase); }
};

const QString ModificatoListino =
    S("Attenzione, il listino è stato modificato da un altro computer dopo che è stato aperto: "
      "nessun dato è stato cancellato.");
const QString CancellatoListino =
    S("Attenzione, il listino è stato cancellato da un altro computer dopo che è stato aperto: "
      "nessun dato è stato cancellato.");
const QString ModificatoIngressi =
    S("Attenzione, il listino degli ingressi è stato modificato da un altro computer dopo che è stato aperto: "
      "nessun dato è stato cancellato.");
const QString CancellatoIngressi =
    S("Attenzione, il listino degli ingressi è stato cancellato da un altro computer dopo che è stato aperto: "
      "nessun dato è stato cancellato.");

// A deletion of the price windows, the other desk acting after the operator
// picked the row (or while the whole list's deletion is asked).
struct CasoCancellazione {
    const char* nome;
    bool ingressi;      // the entry price list, else the beach one
    int colonnaScelta;  // the grid cell picked on row 1; -1: no pick (the whole list)
    QString altrove;    // the other desk's statement
    QString quando;     // the question it acts during; "": before the click
    std::vector<std::pair<QString, QString>> risposte;  // {question, typed text ("": Yes)}
    QString rifiuto;
};

const std::vector<CasoCancellazione>& CasiCancellazione()
{
    static const std::vector<CasoCancellazione> casi = {
        {"RigaCambiata", false, 3, S("UPDATE TabellaListinoSpiaggia SET Prezzo = 12"), {},
         {{S("Attenzione, cancellare la riga selezionata?"), {}}}, ModificatoListino},
        {"RigaCancellata", false, 3, S("DELETE FROM TabellaListinoSpiaggia"), {},
         {{S("Attenzione, cancellare la riga selezionata?"), {}}}, CancellatoListino},
        {"ListinoInteroCambiato", false, -1, S("UPDATE TabellaListinoSpiaggia SET Prezzo = 12"),
         S("Attenzione, sicuri di voler cancellare il listino del 2026?"),
         {{S("Attenzione, sicuri di voler cancellare il listino del 2026?"), {}},
          {S("Confermare l'operazione di cancellazione del listino del 2026 digitando: SI"), S("SI")}},
         ModificatoListino},
        {"VoceIngressoCambiata", true, 1, S("UPDATE ListinoIngresso SET Prezzo = 7 WHERE Indice = 1"), {}, {},
         ModificatoIngressi},
        {"VoceIngressoCancellata", true, 1, S("DELETE FROM ListinoIngresso WHERE Indice = 1"), {}, {},
         CancellatoIngressi},
    };
    return casi;
}

class CancellazioneRifiutata : public RigheElenco, public ::testing::WithParamInterface<int> {};

// The entry price list: a description the grid lists under another row
// typed (or given to the row picked), with what the other desk did after the
// grid was read.
struct CasoSovrascrittura {
    const char* nome;
    int sceltaPrima;  // the grid row picked first (0: none)
    QString altrove;  // the other desk's statement ("": none)
    QString descrizione;
    bool rifiutato;
};

const std::vector<CasoSovrascrittura>& CasiSovrascrittura()
{
    static const std::vector<CasoSovrascrittura> casi = {
        {"PrezzoCambiatoAltrove", 0, S("UPDATE ListinoIngresso SET Prezzo = 7 WHERE Indice = 1"), S("Intera Giornata"),
         true},
        {"VoceAggiuntaAltrove", 0, S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('Pomeriggio', 4)"),
         S("Pomeriggio"), true},
        {"VoceSceltaRinominataComeQuellaCambiataAltrove", 2,
         S("UPDATE ListinoIngresso SET Descrizione = 'INTERA GIORNATA' WHERE Indice = 1"), S("Intera Giornata"), true},
        {"VoceComeMostrata", 0, QString(), S("Intera Giornata"), false},
    };
    return casi;
}

class Sovrascrittura : public RigheElenco, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(CancellazioneRifiutata, SaysNothingWasDeletedAndLeavesTheArchiveAsItWas)
{
    const CasoCancellazione& c = CasiCancellazione()[size_t(GetParam())];
    DialoghiConAltrove d;
    FlexGrid* g = nullptr;
    CommandButton* cancella = nullptr;
    if (c.ingressi) {
        auto& w = Mostra(Forms::get<F_ListinoIngresso>());
        g = w.Griglia;
        cancella = w.Cancella;
    } else {
        auto& w = Mostra(MostraListinoSpiaggia());
        g = w.RigheArt;
        cancella = c.colonnaScelta < 0 ? w.Command4 : w.Command15;
        if (c.colonnaScelta < 0)
            w.AnnoListino->SetText(S("2026"));
    }
    ASSERT_GE(g->Rows(), 2);
    if (c.colonnaScelta >= 0)
        ClickCella(g, 1, c.colonnaScelta);
    QStringList prima;
    auto altrove = [&] {
        Altrove(c.altrove);
        prima = Archivio();
    };
    if (c.quando.isEmpty())
        altrove();
    else
        d.durante = [&](const QString& t) {
            if (t == c.quando)
                altrove();
        };
    for (const auto& [domanda, testo] : c.risposte) {
        if (testo.isEmpty())
            d.Answer(vbYes, domanda);
        else
            d.Type(testo, domanda);
    }
    d.Answer(vbOK, c.rifiuto);
    test::userClick(cancella);
    EXPECT_EQ(d.Pending(), 0);
    EXPECT_EQ(d.Last().icon, vbCritical);
    EXPECT_FALSE(prima.isEmpty());
    EXPECT_EQ(Archivio(), prima);
    EXPECT_EQ(Forms::find<core::MessaggioBox>(), nullptr);  // no "Operazione Effettuata!"
}

INSTANTIATE_TEST_SUITE_P(Listini, CancellazioneRifiutata, ::testing::Range(0, int(CasiCancellazione().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(CasiCancellazione()[size_t(i.param)].nome);
                         });

// The save writes over another row of the description typed only while that
// row is as the grid shows it; refused, the edits stay in the window.
TEST_P(Sovrascrittura, WritesOverARowOnlyAsTheGridShowsIt)
{
    const CasoSovrascrittura& c = CasiSovrascrittura()[size_t(GetParam())];
    TestDialogs d;
    auto& w = Mostra(Forms::get<F_ListinoIngresso>());
    if (c.sceltaPrima)
        ClickCella(w.Griglia, c.sceltaPrima, 1);
    if (!c.altrove.isEmpty())
        Altrove(c.altrove);
    const QStringList prima = Archivio();
    w.Descrizione->SetText(c.descrizione);
    w.Prezzo->SetText(S("6"));
    d.Answer(vbYes, S("Aggiornare la voce \"") + c.descrizione + S("\"?"));
    if (c.rifiutato)
        d.Answer(vbOK, S("Attenzione, il listino degli ingressi è stato modificato da un altro computer dopo che "
                         "è stato aperto: nessun dato è stato registrato. Le modifiche restano nella finestra: "
                         "annotarle, riaprire il listino degli ingressi e ripeterle."));
    test::userClick(w.Registra);
    EXPECT_EQ(d.Pending(), 0);
    if (c.rifiutato) {
        EXPECT_EQ(Archivio(), prima);
        EXPECT_EQ(w.Descrizione->Text(), c.descrizione);
    } else {
        db::Recordset rs = Apri().OpenRecordset(S("SELECT Prezzo FROM ListinoIngresso WHERE Indice = 1"));
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Fields(0).toDouble(), 6);
        EXPECT_EQ(Apri().OpenRecordset(S("SELECT * FROM ListinoIngresso")).RecordCount(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ingressi, Sovrascrittura, ::testing::Range(0, int(CasiSovrascrittura().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(CasiSovrascrittura()[size_t(i.param)].nome);
                         });

// The VAT change of the rows shown ("degli articoli visualizzata") acts on
// them only while the archive holds them as the grid shows them.
TEST_F(RigheElenco, TheVatChangeOfTheRowsShownRefusesWhenTheOtherComputerChangedThem)
{
    const struct {
        const char* nome;
        QString altrove;
        bool rifiutato;
    } casi[] = {
        {"prezzo cambiato", S("UPDATE TabellaListinoSpiaggia SET Prezzo = 12"), true},
        {"riga aggiunta", S("INSERT INTO TabellaListinoSpiaggia (Listino, Codice, Descrizione, Dal, Al, Prezzo, Iva, "
                            "Giorni, Settore, Tipo) SELECT '1', 'CAB', 'Cabina', Dal, Al, 9, 10, '01', 'Prima fila', "
                            "'Articolo' FROM TabellaListinoSpiaggia"),
         true},
        {"nulla", QString(), false},
    };
    TestDialogs d;
    auto& f = Mostra(MostraListinoSpiaggia());
    f.IvaDa->SetText(S("10"));
    f.IvaA->SetText(S("22"));
    const QString domanda = S("Attenzione, modificare l'iva degli articoli visualizzata da 10 a 22?");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::userClick(f.Cerca);  // the grid as stored now
        if (!c.altrove.isEmpty())
            Altrove(c.altrove);
        const QStringList prima = Archivio();
        d.Answer(vbYes, domanda);
        if (c.rifiutato)
            d.Answer(vbOK, MessaggioListinoCambiato(core::StatoRecord::Modificato));
        else
            d.Answer(vbOK, S("Ive Modificate: %1").arg(f.RigheArt->Rows() - 1));
        test::userClick(f.ModificaIva);
        EXPECT_EQ(d.Pending(), 0);
        if (c.rifiutato)
            EXPECT_EQ(Archivio(), prima);
        else
            EXPECT_EQ(Apri().OpenRecordset(S("SELECT * FROM TabellaListinoSpiaggia WHERE Iva = 10")).RecordCount(), 0);
    }
}
