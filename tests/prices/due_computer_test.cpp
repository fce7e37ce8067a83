// Two computers on one archive: a price row (of the beach price list or of
// the entry price list) changed or deleted on the other computer (a second
// connection to the same file) after this one picked it is neither
// overwritten nor deleted nor made again by this one's save or deletion; a
// whole list's copy or deletion refuses when its lists changed while the
// operator was being asked; the same desk saving again is never held up.
#include "ProvaListino.h"

#include "core/Impronta.h"
#include "core/MessaggioBox.h"
#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"
#include "prices/Finestre.h"
#include "prices/ListinoIngresso.h"
#include "platform/ui/Runtime.h"
#include "support/ui_input.h"

#include <QApplication>

#include <functional>

using namespace prices;
using prova::S;
using namespace ui;

namespace {

const QString DomandaAggiornamento = S("Attenzione si stà aggiornando un prezzo già esistente. Continuare?");

// One window of the family and the row it works on.
struct Finestra {
    const char* nome;
    QString tabella;
    std::function<QString(core::StatoRecord)> rifiuto;
    std::function<QString(core::StatoRecord)> rifiutoCancellazione;
    std::function<Form&()> apri;  // shown, the row listed as its grid's row 1
    std::function<FlexGrid*(Form&)> elenco;
    std::function<void(Form&, const QString&)> scrivi;  // the operator's change
    QStringList mio;                                    // what the operator writes, as stored
    QString letturaOperatore;
    QString cambioAltrove;  // the other desk's change, one parameter
    QVariantList altri;     // its values
    QString letturaAltrove;
    std::function<CommandButton*(Form&)> salva;
    std::function<CommandButton*(Form&)> cancella;
    std::function<QString(Form&)> domandaSalva;  // asked when the row is stored
    QString domandaCancella;                     // "": none
};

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

const std::vector<Finestra>& Finestre()
{
    static const std::vector<Finestra> finestre = {
        // The other desk raises the price, the operator changes the description.
        {"spiaggia", S("TabellaListinoSpiaggia"), MessaggioListinoCambiato, MessaggioCancellazioneListinoRifiutata,
         []() -> Form& { return Mostra(MostraListinoSpiaggia()); },
         [](Form& f) { return static_cast<F_ListinoSpiaggia&>(f).RigheArt; },
         [](Form& f, const QString& t) {
             auto& l = static_cast<F_ListinoSpiaggia&>(f);
             l.Descrizione->SetText(t);
             l.CaricaCodiceDescrizione();
         },
         {S("Cabina"), S("Gazebo d'angolo"), S("Ombrellone"), S("Cabina")},
         S("SELECT Descrizione FROM TabellaListinoSpiaggia"), S("UPDATE TabellaListinoSpiaggia SET Prezzo = ?"),
         {12.5, 13.5, 14.5}, S("SELECT Prezzo FROM TabellaListinoSpiaggia"),
         [](Form& f) { return static_cast<F_ListinoSpiaggia&>(f).Ins; },
         [](Form& f) { return static_cast<F_ListinoSpiaggia&>(f).Command15; },
         [](Form&) { return DomandaAggiornamento; }, S("Attenzione, cancellare la riga selezionata?")},
        // The other desk changes the description's letters, the operator the price.
        {"ingressi", S("ListinoIngresso"), MessaggioListinoIngressoCambiato,
         MessaggioCancellazioneListinoIngressoRifiutata,
         []() -> Form& { return Mostra(Forms::get<F_ListinoIngresso>()); },
         [](Form& f) { return static_cast<F_ListinoIngresso&>(f).Griglia; },
         [](Form& f, const QString& t) { static_cast<F_ListinoIngresso&>(f).Prezzo->SetText(t); },
         {S("2"), S("3"), S("4"), S("5")}, S("SELECT Prezzo FROM ListinoIngresso"),
         S("UPDATE ListinoIngresso SET Descrizione = ?"),
         {S("intera giornata"), S("INTERA GIORNATA"), S("Intera GIORNATA")}, S("SELECT Descrizione FROM ListinoIngresso"),
         [](Form& f) { return static_cast<F_ListinoIngresso&>(f).Registra; },
         [](Form& f) { return static_cast<F_ListinoIngresso&>(f).Cancella; },
         [](Form& f) {
             return S("Aggiornare la voce \"") + static_cast<F_ListinoIngresso&>(f).Descrizione->Text() + S("\"?");
         },
         QString()},
    };
    return finestre;
}

class DueComputer : public prova::ProvaListino, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ProvaListino::SetUp();
        Catalogo();
        Riga(S("1"), S("OMB"), S("Ombrellone"), QDate(2026, 6, 1), QDate(2026, 6, 30), 10, S("01"), S("Prima fila"));
        Esegui(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('Intera Giornata', 5)"));
    }

    QString Letto(const QString& sql) const
    {
        db::Recordset rs = Apri().OpenRecordset(sql);
        return rs.Eof() ? QString() : rs.Fields(0).toString();
    }
    int Conta(const QString& tabella) const { return Apri().OpenRecordset(S("SELECT * FROM ") + tabella).RecordCount(); }
    static void Scegli(const Finestra& w, Form& f)
    {
        FlexGrid* g = w.elenco(f);
        ASSERT_GE(g->Rows(), 2);
        g->SetRow(1);
        g->fireClick();
    }
    void Salva(const Finestra& w, Form& f, core::StatoRecord rifiutata = core::StatoRecord::Invariato)
    {
        if (rifiutata != core::StatoRecord::Cancellato)
            dialoghi->Answer(vbYes, w.domandaSalva(f));
        if (rifiutata != core::StatoRecord::Invariato)
            dialoghi->Answer(vbOK, w.rifiuto(rifiutata));
        test::userClick(w.salva(f));
        EXPECT_EQ(dialoghi->Pending(), 0);
    }
};

}  // namespace

TEST_P(DueComputer, ARowChangedOrDeletedOnTheOtherComputerIsNeitherOverwrittenNorDeletedNorMadeAgain)
{
    const Finestra& w = Finestre()[size_t(GetParam())];
    Form& f = w.apri();

    // Changed elsewhere after the grid was read, before the pick: the pick
    // shows it and the save keeps it. Save, change, save again: never refused.
    Altrove(w.cambioAltrove, {w.altri[0]});
    Scegli(w, f);
    w.scrivi(f, w.mio[0]);
    Salva(w, f);
    EXPECT_EQ(Letto(w.letturaOperatore), w.mio[0]);
    EXPECT_EQ(Letto(w.letturaAltrove), w.altri[0].toString());
    Scegli(w, f);
    w.scrivi(f, w.mio[1]);
    Salva(w, f);
    EXPECT_EQ(Letto(w.letturaOperatore), w.mio[1]);
    EXPECT_EQ(Conta(w.tabella), 1);

    // Changed elsewhere after the pick: the save is refused, nothing written,
    // the operator's change left in the window.
    Scegli(w, f);
    Altrove(w.cambioAltrove, {w.altri[1]});
    w.scrivi(f, w.mio[2]);
    Salva(w, f, core::StatoRecord::Modificato);
    EXPECT_EQ(dialoghi->Last().icon, vbCritical);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("è stato modificato da un altro computer")));
    EXPECT_EQ(Letto(w.letturaOperatore), w.mio[1]);
    EXPECT_EQ(Letto(w.letturaAltrove), w.altri[1].toString());

    // The deletion is refused the same way.
    Scegli(w, f);
    Altrove(w.cambioAltrove, {w.altri[2]});
    if (!w.domandaCancella.isEmpty())
        dialoghi->Answer(vbYes, w.domandaCancella);
    dialoghi->Answer(vbOK, w.rifiutoCancellazione(core::StatoRecord::Modificato));
    test::userClick(w.cancella(f));
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Conta(w.tabella), 1);

    // Deleted elsewhere after the pick: the save does not make it again.
    Scegli(w, f);
    Altrove(S("DELETE FROM ") + w.tabella);
    w.scrivi(f, w.mio[3]);
    Salva(w, f, core::StatoRecord::Cancellato);
    EXPECT_EQ(Conta(w.tabella), 0);
}

INSTANTIATE_TEST_SUITE_P(Listini, DueComputer, ::testing::Range(0, 2), [](const ::testing::TestParamInfo<int>& i) {
    return std::string(Finestre()[size_t(i.param)].nome);
});

namespace {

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

class ListiniInteri : public prova::ProvaListino {
protected:
    void SetUp() override
    {
        ProvaListino::SetUp();
        Catalogo();
        Riga(S("1"), S("OMB"), S("Ombrellone"), QDate(2026, 6, 1), QDate(2026, 6, 30), 10, S("01"), S("Prima fila"));
        Riga(S("2"), S("CAB"), S("Cabina"), QDate(2025, 6, 15), QDate(2025, 7, 14), 12, S("01"), S("Prima fila"));
    }
    // Closes the confirmation that closes by itself.
    static void ChiudiConferma()
    {
        if (auto* m = Forms::find<core::MessaggioBox>())
            m->Unload();
        DoEvents();
    }
};

}  // namespace

// What the operator is asked about is what the copy and the deletion act on:
// a list changed elsewhere while the question was open is refused, nothing
// copied or deleted; asked again, the operation goes through.
TEST_F(ListiniInteri, ACopyOrDeletionOfListsChangedWhileAskingIsRefused)
{
    F_ListinoSpiaggia& f = Mostra(MostraListinoSpiaggia());
    DialoghiConAltrove d;
    QString quando;
    std::function<void()> cambio;
    d.durante = [&](const QString& testo) {
        if (testo == quando)
            cambio();
    };
    const QString domandaCopia = S("Attenzione, duplicare il listino del 2025 nel listino del 2026?");
    const QString cancellarlo = S("Attenzione il listino del 2026 è già esistente, cancellarlo?");
    const QString rifiuto = MessaggioListinoCambiato(core::StatoRecord::Modificato);

    // The target (2026) gets a row while its deletion is being asked.
    f.AnnoPartenza->SetText(S("2025"));
    f.AnnoDestinazione->SetText(S("2026"));
    quando = cancellarlo;
    cambio = [] {
        Altrove(S("INSERT INTO TabellaListinoSpiaggia (Listino, Codice, Descrizione, Dal, Al, Prezzo, Giorni, Tipo) "
                  "VALUES ('3', 'GAZ', 'Gazebo', ?, ?, 30, '01', 'Articolo')"),
                {QDate(2026, 7, 1), QDate(2026, 7, 31)});
    };
    d.Answer(vbYes, domandaCopia).Answer(vbYes, cancellarlo).Answer(vbOK, rifiuto);
    test::userClick(f.Command3);
    EXPECT_EQ(d.Pending(), 0);
    EXPECT_EQ(Righe(S("year(Dal) = 2026")).size(), 2u);
    EXPECT_EQ(Righe(S("year(Dal) = 2025")).size(), 1u);

    // Asked again, nothing changes meanwhile: the copy replaces 2026.
    quando.clear();
    d.Answer(vbYes, domandaCopia).Answer(vbYes, cancellarlo);
    test::userClick(f.Command3);
    EXPECT_EQ(d.Pending(), 0);
    ChiudiConferma();
    const std::vector<RigaListino> copiate = Righe(S("year(Dal) = 2026"));
    ASSERT_EQ(copiate.size(), 1u);
    EXPECT_EQ(copiate[0].descrizione, S("Cabina"));

    // The list to delete (2025) has its price changed while the operator types SI.
    f.AnnoListino->SetText(S("2025"));
    const QString prompt = S("Confermare l'operazione di cancellazione del listino del 2025 digitando: SI");
    quando = S("Attenzione, sicuri di voler cancellare il listino del 2025?");
    cambio = [] { Altrove(S("UPDATE TabellaListinoSpiaggia SET Prezzo = 15 WHERE year(Dal) = 2025")); };
    d.Answer(vbYes, quando).Type(S("SI"), prompt).Answer(vbOK, MessaggioCancellazioneListinoRifiutata(core::StatoRecord::Modificato));
    test::userClick(f.Command4);
    EXPECT_EQ(d.Pending(), 0);
    ASSERT_EQ(Righe(S("year(Dal) = 2025")).size(), 1u);
    EXPECT_EQ(Righe(S("year(Dal) = 2025"))[0].prezzo, 15);
}
