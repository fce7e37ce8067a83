// Two computers on one archive: a catalogue row (sector, place type,
// equipment type, package with its components, proposed item) changed or
// deleted on the other computer (a second connection to the same file) after
// this one picked it is neither overwritten nor deleted nor made again by
// this one's save or deletion; the same desk saving again is never held up.

#include "Ambiente.h"
#include "beach/config/F_ArticoliProposti.h"
#include "beach/config/F_SettoriSpiaggia.h"
#include "beach/config/F_TipologiaArticoliSpiaggia.h"
#include "beach/config/F_TipologiaAttrezzatureSpiaggia.h"
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "core/Archivio.h"
#include "core/Impronta.h"
#include "startup/Compattazione.h"
#include "platform/ui/Runtime.h"
#include "support/contenuto_archivio.h"
#include "support/ui_input.h"

#include <QApplication>

#include <functional>

using namespace beach::config;
using namespace prova;
using namespace ui;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One window of the family and the row it works on.
struct Finestra {
    const char* nome;
    QString tabella;                                  // the row's table: deleted there by the other desk
    QString record;                                   // as the refusal names it
    bool femminile;
    std::function<Form&()> apri;                      // shown, the row listed as its grid's row 1
    std::function<void(Form&, const QString&)> scrivi;  // the operator's change
    QString letturaOperatore;                         // SELECT of what the operator changes
    QString cambioAltrove;                            // UPDATE of the other desk's change, one parameter
    QString letturaAltrove;                           // SELECT of it
    std::function<CommandButton*(Form&)> salva;
    std::function<CommandButton*(Form&)> cancella;
    QString domandaSalva;
    QString domandaCancella;
    std::function<FlexGrid*(Form&)> elenco;
};

template <class F>
Form& Mostra()
{
    F& f = Forms::get<F>();
    f.Show();
    QApplication::setActiveWindow(&f);
    DoEvents();
    return f;
}

const std::vector<Finestra>& Finestre()
{
    static const std::vector<Finestra> finestre = {
        {"settori", S("TabellaSettoriSpiaggia"), S("il settore"), false, &Mostra<F_SettoriSpiaggia>,
         [](Form& f, const QString& t) { static_cast<F_SettoriSpiaggia&>(f).Note->SetText(t); },
         S("SELECT Note FROM TabellaSettoriSpiaggia"), S("UPDATE TabellaSettoriSpiaggia SET Settore = ?"),
         S("SELECT Settore FROM TabellaSettoriSpiaggia"),
         [](Form& f) { return static_cast<F_SettoriSpiaggia&>(f).Command2; },
         [](Form& f) { return static_cast<F_SettoriSpiaggia&>(f).Command15; },
         S("Attenzione si stà aggiornando un settore già esistente. Continuare?"),
         S("Attenzione, cancellare il settore selezionato?"),
         [](Form& f) { return static_cast<F_SettoriSpiaggia&>(f).RigheArt; }},
        {"tipologie", S("TabellaTipologieArticoliSpiaggia"), S("la tipologia"), true,
         &Mostra<F_TipologiaArticoliSpiaggia>,
         [](Form& f, const QString& t) { static_cast<F_TipologiaArticoliSpiaggia&>(f).Articolo->SetText(t); },
         S("SELECT Articolo FROM TabellaTipologieArticoliSpiaggia"),
         S("UPDATE TabellaTipologieArticoliSpiaggia SET Colore = ?"),
         S("SELECT Colore FROM TabellaTipologieArticoliSpiaggia"),
         [](Form& f) { return static_cast<F_TipologiaArticoliSpiaggia&>(f).Command2; },
         [](Form& f) { return static_cast<F_TipologiaArticoliSpiaggia&>(f).Command15; },
         S("Attenzione si stà aggiornando un articolo già esistente. Continuare?"),
         S("Attenzione, cancellare l'articolo selezionato?"),
         [](Form& f) { return static_cast<F_TipologiaArticoliSpiaggia&>(f).RigheArt; }},
        {"attrezzature", S("TabellaTipologieAttrezzatureSpiaggia"), S("l'attrezzatura"), true,
         &Mostra<F_TipologiaAttrezzatureSpiaggia>,
         [](Form& f, const QString& t) { static_cast<F_TipologiaAttrezzatureSpiaggia&>(f).Attrezzatura->SetText(t); },
         S("SELECT Attrezzatura FROM TabellaTipologieAttrezzatureSpiaggia"),
         S("UPDATE TabellaTipologieAttrezzatureSpiaggia SET Note = ?"),
         S("SELECT Note FROM TabellaTipologieAttrezzatureSpiaggia"),
         [](Form& f) { return static_cast<F_TipologiaAttrezzatureSpiaggia&>(f).Command2; },
         [](Form& f) { return static_cast<F_TipologiaAttrezzatureSpiaggia&>(f).Command15; },
         S("Attenzione si stà aggiornando un'attrezzatura già esistente. Continuare?"),
         S("Attenzione, cancellare l'attrezzatura selezionata?"),
         [](Form& f) { return static_cast<F_TipologiaAttrezzatureSpiaggia&>(f).RigheArt; }},
        // The other desk changes a component: the package is its row and its components.
        {"pacchetti", S("TabellaTipologiePacchettiSpiaggia"), S("il pacchetto"), false,
         &Mostra<F_TipologiaPacchettiSpiaggia>,
         [](Form& f, const QString& t) { static_cast<F_TipologiaPacchettiSpiaggia&>(f).Pacchetto->SetText(t); },
         S("SELECT Pacchetto FROM TabellaTipologiePacchettiSpiaggia"),
         S("UPDATE TabellaAssociataTipologiePacchettiSpiaggia SET Descrizione = ?"),
         S("SELECT Descrizione FROM TabellaAssociataTipologiePacchettiSpiaggia"),
         [](Form& f) { return static_cast<F_TipologiaPacchettiSpiaggia&>(f).Command2; },
         [](Form& f) { return static_cast<F_TipologiaPacchettiSpiaggia&>(f).Command15; },
         S("Attenzione si stà aggiornando un pacchetto già esistente. Continuare?"),
         S("Attenzione, cancellare il pacchetto selezionato?"),
         [](Form& f) { return static_cast<F_TipologiaPacchettiSpiaggia&>(f).RigheArt; }},
        {"proposti", S("TabellaArticoliProposti"), S("l'articolo proposto"), false,
         []() -> Form& {
             Form& f = Mostra<F_ArticoliProposti>();
             auto& p = static_cast<F_ArticoliProposti&>(f);
             p.Articolo->setCurrentIndex(0);
             emit p.Articolo->activated(0);
             return f;
         },
         [](Form& f, const QString& t) { static_cast<F_ArticoliProposti&>(f).Qta->SetText(t); },
         S("SELECT Qta FROM TabellaArticoliProposti"), S("UPDATE TabellaArticoliProposti SET ArticoloProposto = ?"),
         S("SELECT ArticoloProposto FROM TabellaArticoliProposti"),
         [](Form& f) { return static_cast<F_ArticoliProposti&>(f).Command2; },
         [](Form& f) { return static_cast<F_ArticoliProposti&>(f).Command3; },
         S("Attenzione si stà aggiornando un articolo / attrezzatura già esistente. Continuare?"),
         S("Attenzione, cancellare l'articolo / attrezzatura selezionata?"),
         [](Form& f) { return static_cast<F_ArticoliProposti&>(f).RigheArt; }},
    };
return finestre;
}


class DueComputerCatalogo : public Configurazione, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        Configurazione::SetUp();
        Esegui(S("INSERT INTO TabellaSettoriSpiaggia (CodiceSettore, Settore, Colore, Note) VALUES ('A', 'Azzurro', ?, "
                 "'prima fila')"),
               {double(0x00AA00)});
        Esegui(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo, Colore, "
                 "PercorsoImmagineArticoloLibero, PercorsoImmagineArticoloOccupato, AltezzaArticoloLibero, "
                 "LarghezzaArticoloLibero, AltezzaArticoloOccupato, LarghezzaArticoloOccupato) VALUES ('OMB', "
                 "'Ombrellone', 'Prenotabile', ?, 'OMBlibero.jpg', 'OMBoccupato.jpg', 1, 1, 1, 1)"),
               {double(0x0000FF)});
        Esegui(S("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura, Qta, Note) VALUES "
                 "('SDR', 'Sdraio', 10, 'blu')"));
        Esegui(S("INSERT INTO TabellaTipologiePacchettiSpiaggia (CodicePacchetto, Pacchetto) VALUES ('PK1', 'Famiglia')"));
        Esegui(S("INSERT INTO TabellaAssociataTipologiePacchettiSpiaggia (IndiceRiga, IndiceAssociato, CodicePacchetto, "
                 "Codice, Descrizione, Qta, Tipo) SELECT 1, Indice, 'PK1', 'SDR', 'Sdraio', 2, 'Attrezzatura' "
                 "FROM TabellaTipologiePacchettiSpiaggia"));
        Esegui(S("INSERT INTO TabellaArticoliProposti (CodiceArticolo, Articolo, Tipo, CodiceArticoloProposto, "
                 "ArticoloProposto, Qta) VALUES ('OMB', 'Ombrellone', 'Attrezzatura', 'TEL', 'Telo', 1)"));
    }

    // The other computer: its own connection to the archive file.
    void Altrove(const QString& sql, const QVariantList& p = {})
    {
        db::Database b = db::Database::Open(core::PercorsoDatabase);
        b.Execute(sql, p);
        b.Close();
    }
    static void Scegli(const Finestra& w, Form& f)
    {
        FlexGrid* g = w.elenco(f);
        ASSERT_GE(g->Rows(), 2);
        g->SetRow(1);
        g->Click();
    }
    QString Rifiuto(const Finestra& w, core::StatoRecord s) const
    {
        return core::MessaggioRecordCambiato(s, w.record, w.femminile);
    }
    QString RifiutoCancellazione(const Finestra& w, core::StatoRecord s) const
    {
        return core::MessaggioCancellazioneRifiutata(s, w.record, w.femminile);
    }
};

}  // namespace

// The operator's values and the other desk's are texts (the other desk
// changes the colour of a place type).
TEST_P(DueComputerCatalogo, ARowChangedOrDeletedOnTheOtherComputerIsNeitherOverwrittenNorDeletedNorMadeAgain)
{
    const Finestra w = Finestre()[size_t(GetParam())];
    SCOPED_TRACE(w.nome);
    const bool colori = w.tabella == S("TabellaTipologieArticoliSpiaggia");
    auto altro = [&](int n) { return colori ? QVariant(double(0x0000A0 + n)) : QVariant(S("altrove %1").arg(n)); };
    auto mio = [&](int n) { return colori ? S("Ombrellone %1").arg(n) : S("%1").arg(n + 1); };
    auto letto = [&](const QString& sql) { return Valore(sql).toString(); };
    Form& f = w.apri();

    // Changed elsewhere after the list was read, before the pick: the pick
    // shows it and the save keeps it. Save, change, save again: never refused.
    Altrove(w.cambioAltrove, {altro(1)});
    Scegli(w, f);
    w.scrivi(f, mio(1));
    dialoghi.Answer(vbYes, w.domandaSalva);
    test::userClick(w.salva(f));
    EXPECT_EQ(dialoghi.Pending(), 0);
    EXPECT_EQ(letto(w.letturaOperatore), mio(1));
    EXPECT_EQ(letto(w.letturaAltrove), altro(1).toString());
    Scegli(w, f);
    w.scrivi(f, mio(2));
    dialoghi.Answer(vbYes, w.domandaSalva);
    test::userClick(w.salva(f));
    EXPECT_EQ(dialoghi.Pending(), 0);
    EXPECT_EQ(letto(w.letturaOperatore), mio(2));

    // Changed elsewhere after the pick: the save is refused, nothing written.
    Scegli(w, f);
    Altrove(w.cambioAltrove, {altro(2)});
    w.scrivi(f, mio(3));
    dialoghi.Answer(vbYes, w.domandaSalva).Answer(vbOK, Rifiuto(w, core::StatoRecord::Modificato));
    test::userClick(w.salva(f));
    EXPECT_EQ(dialoghi.Pending(), 0);
    EXPECT_EQ(dialoghi.Last().icon, vbCritical);
    EXPECT_EQ(letto(w.letturaOperatore), mio(2));
    EXPECT_EQ(letto(w.letturaAltrove), altro(2).toString());

    // The deletion is refused the same way.
    Scegli(w, f);
    Altrove(w.cambioAltrove, {altro(3)});
    dialoghi.Answer(vbYes, w.domandaCancella).Answer(vbOK, RifiutoCancellazione(w, core::StatoRecord::Modificato));
    test::userClick(w.cancella(f));
    EXPECT_EQ(dialoghi.Pending(), 0);
    EXPECT_EQ(Conta(S("SELECT * FROM ") + w.tabella), 1);
    EXPECT_EQ(conferme, 0);

    // Deleted elsewhere after the pick: the save does not make it again.
    Scegli(w, f);
    Altrove(S("DELETE FROM ") + w.tabella);
    w.scrivi(f, mio(4));
    dialoghi.Answer(vbOK, Rifiuto(w, core::StatoRecord::Cancellato));
    test::userClick(w.salva(f));
    EXPECT_EQ(dialoghi.Pending(), 0);
    EXPECT_EQ(Conta(S("SELECT * FROM ") + w.tabella), 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogo, DueComputerCatalogo, ::testing::Range(0, 5), [](const ::testing::TestParamInfo<int>& i) {
    return std::string(Finestre()[size_t(i.param)].nome);
});

namespace {

// A click of the mouse on the first cell of the row that shows.
void ClickRiga(FlexGrid* g, int riga)
{
    int colonna = 0;
    while (colonna + 1 < g->Cols() && g->cellRect(riga, colonna).width() <= 1)
        ++colonna;
    QWidget* v = g->viewport();
    test::userClick(v, v->mapFrom(g, g->cellRect(riga, colonna).center()));
    DoEvents();
}

struct CancellazioneRifiutata : DueComputerCatalogo {};

}  // namespace

// The operator picks the row with the mouse, the other desk changes or
// deletes it, the operator clicks the deletion: refused, it says that
// nothing was deleted, and the archive is as it was.
TEST_P(CancellazioneRifiutata, SaysNothingWasDeletedAndLeavesTheArchiveAsItWas)
{
    const Finestra w = Finestre()[size_t(GetParam() / 2)];
    const bool cancellata = GetParam() % 2 == 1;
    SCOPED_TRACE(w.nome);
    Form& f = w.apri();
    FlexGrid* g = w.elenco(f);
    ASSERT_GE(g->Rows(), 2);
    ClickRiga(g, 1);
    ASSERT_NE(g->TextMatrix(1, 0), QString());
    if (cancellata)
        Altrove(S("DELETE FROM ") + w.tabella);
    else
        Altrove(w.cambioAltrove, {w.tabella == S("TabellaTipologieArticoliSpiaggia") ? QVariant(double(0x0000A0))
                                                                                     : QVariant(S("altrove"))});
    const QStringList prima = test::ContenutoArchivio(core::PercorsoDatabase);
    const core::StatoRecord stato = cancellata ? core::StatoRecord::Cancellato : core::StatoRecord::Modificato;
    dialoghi.Answer(vbYes, w.domandaCancella).Answer(vbOK, RifiutoCancellazione(w, stato));
    test::userClick(w.cancella(f));
    EXPECT_EQ(dialoghi.Pending(), 0);
    EXPECT_EQ(dialoghi.Last().icon, vbCritical);
    EXPECT_TRUE(dialoghi.Last().text.contains(cancellata ? S("cancellat") : S("modificat")));
    EXPECT_TRUE(dialoghi.Last().text.endsWith(S("nessun dato è stato cancellato.")));
    EXPECT_EQ(test::ContenutoArchivio(core::PercorsoDatabase), prima);
    EXPECT_EQ(conferme, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogo, CancellazioneRifiutata, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(Finestre()[size_t(i.param / 2)].nome)
                                    + (i.param % 2 ? "_cancellata" : "_modificata");
                         });
