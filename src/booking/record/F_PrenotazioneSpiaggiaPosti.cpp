// The booking window: the place tabs, the add / modify place panel and the
// removal of a place.
#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/RegolePrenotazione.h"
#include "booking/rows/ParteRighe.h"
#include "core/Catalogo.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Sovrapposizioni.h"

#include <algorithm>

namespace booking {

using namespace ui;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Tabs are numbered from 1, and 0 means that no tab is selected.
int F_PrenotazioneSpiaggia::TabSelezionato() const { return TabArticoli->Selected(); }

// The last tab is the one that adds a place, the others stand for the booked places in order. With
// three tabs, 1 and 2 are places and 3 gives true. No selection gives false, so a caller that
// needs a place must test for 0 as well.
bool F_PrenotazioneSpiaggia::TabPiuSelezionato() const
{
    const int s = TabSelezionato();
    return s != 0 && s == TabArticoli->TabCount();
}

// A number outside 1 to TabCount is ignored. Other methods use this to reload the fields of a
// place from ArticoliPrenotati, even when its tab is already the selected one.
void F_PrenotazioneSpiaggia::SelezionaTab(int i)
{
    if (i < 1 || i > TabArticoli->TabCount())
        return;
    // Selecting from code raises the click, also for the tab already selected.
    TabArticoli->SetSelected(i);
}

// Empties the rows editor first, then either opens the panel that adds a place or loads the place
// of the selected tab into the fields, the rows and the picture. ArticoliPrenotati is the source;
// the boxes filled here are only its display.
void F_PrenotazioneSpiaggia::TabArticoli_Click()
{
    Righe->PulisciGrigliaAttrezzature();
    Righe->PulisciCampiAttrezzature();
    const int s = TabSelezionato();
    for (int i = 1; i <= TabArticoli->TabCount(); ++i)
        TabArticoli->SetHighLighted(i, i == s);
    if (s == 0)
        return;
    // This branch must return before ArticoliPrenotati is indexed below, because the last tab has
    // no place behind it.
    if (TabPiuSelezionato()) {
        CaricaArticoliInAggiungiModificaArticolo();
        // Down to the place frame's bottom, so that no control of the place
        // shown before peeks out below it.
        FrameAggiungiArticolo->Move(Frame9->Left(), FrameArticolo->Top() + FArticoliPrenotati->Top() + 90, -1,
                                    std::max<double>(AltezzaPannelloPosto, FrameArticolo->Height() - 75));
        Label19->SetCaption(S("AGGIUNGI ARTICOLO A PRENOTAZIONE"));
        Command2->SetCaption(S("« Aggiungi Articolo"));
        // Command2_Click reads this flag to choose between adding and replacing, and
        // Command5_Click to decide whether the selected place takes part in the check.
        ModificaArticoloInCorso = false;
        FrameAggiungiArticolo->SetVisible(true);
        FrameAggiungiArticolo->ZOrder(0);
        ModificaArticolo->SetEnabled(false);
        StatoArticolo->SetVisible(false);
        return;
    }
    ModificaArticolo->SetEnabled(true);
    FrameAggiungiArticolo->SetVisible(false);
    Command2->SetEnabled(false);
    const PostoPrenotato p = ArticoliPrenotati[s];
    Cod->SetText(p.CodiceArticolo);
    Des->SetText(p.Descrizione);
    Num->SetText(p.Numero);
    Da->SetText(p.Dal);
    A->SetText(p.Al);
    // Runs after the boxes are filled, because it copies from them and not from the place itself.
    MostraPostoSelezionato();
    const QDate dal = core::DataDaTesto(p.Dal);
    const QDate al = core::DataDaTesto(p.Al);
    if (dal.isValid() && al.isValid())
        GGtotali->SetText(TestoGiorniTotali(dal, al));
    Righe->NascondiMostraArticoliProposti(p.CodiceArticolo);
    Righe->DalAttrezzatura->SetText(p.Dal);
    Righe->AlAttrezzatura->SetText(p.Al);
    SettoreArticoloSelezionato->SetCaption(Righe->SettoreSelezionato(p.CodiceArticolo, p.Numero));
    Righe->CaricaSettore();
    Righe->DimensionaGriglia_Click();

    // The picture that the place type shows for an occupied place.
    bool trovato = false;
    QString file;
    double larghezza = 0, altezza = 0;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            S("SELECT PercorsoImmagineArticoloOccupato, LarghezzaArticoloOccupato, AltezzaArticoloOccupato "
              "FROM TabellaTipologieArticoliSpiaggia WHERE CodiceArticolo = ?"),
            {p.CodiceArticolo});
        if (rs.Eof())
            return;
        trovato = true;
        file = db::toText(rs.Fields(0));
        larghezza = core::NumeroDaTesto(rs.Fields(1));
        altezza = core::NumeroDaTesto(rs.Fields(2));
    });
    a.Chiudi();
    // A type without a row in the table has no picture to show, so the one left by the previous
    // tab is hidden.
    if (!trovato) {
        DisegnoArticolo->SetVisible(false);
        return;
    }
    // Keeps the stored size factor usable: above 2 it becomes 2, zero or less becomes 1, anything
    // else stays. A factor of 3 gives 2 * 850 = 1700, 0 gives 850 and 1.5 gives 1275.
    const auto fattore = [](double f) { return f > 2 ? 2.0 : (f <= 0 ? 1.0 : f); };
    const double w = fattore(larghezza) * 850;
    const double h = fattore(altezza) * 850;
    DisegnoArticolo->SetVisible(true);
    // Centred on PosizioneArticolo: half of the picture's size is taken from the middle point, so
    // a larger factor grows equally on each side.
    DisegnoArticolo->Move(PosizioneArticolo->Left() + PosizioneArticolo->Width() / 2 - w / 2,
                          PosizioneArticolo->Top() + PosizioneArticolo->Height() / 2 - h / 2, w, h);
    // The stored path may use backslashes; they become slashes in a temporary copy, as replace
    // changes the string it is called on.
    if (!file.isEmpty())
        DisegnoArticolo->LoadPicture(core::PercorsoImmaginiSpiaggia + QString(file).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// Copies the place boxes into the summary of the selected place, so Num, Des, Da and A must
// already hold the right values.
void F_PrenotazioneSpiaggia::MostraPostoSelezionato()
{
    NumeroArticoloSelezionato->SetCaption(Num->Text());
    MomeArticoloSelezionato->SetCaption(Des->Text());
    DaDataArticoloSelezionato->SetText(Da->Text());
    aDataArticoloSelezionato->SetText(A->Text());
}

// Opens the panel with the values of the selected place. Nothing in ArticoliPrenotati changes
// here; Command2_Click stores the result.
void F_PrenotazioneSpiaggia::ModificaArticolo_Click()
{
    const int i = TabSelezionato();
    if (i == 0 || TabPiuSelezionato())
        return;
    // Over the rows grid, from its heading down to its foot, inside the rows
    // frame: the place being changed stays in sight above, the payment
    // frames below, and no strip of the grid peeks out under the panel.
    ui::FlexGrid* righe = Righe->RigheArt;
    FrameAggiungiArticolo->Move(Frame9->Left(), Frame9->Top() + righe->Top() - 30, -1,
                                std::max<double>(AltezzaPannelloPosto, righe->Height() + 30));
    Command2->SetCaption(S("« Modifica Articolo"));
    // Set before the boxes are filled, since a change of the code box runs Command5_Click, which
    // reads this flag.
    ModificaArticoloInCorso = true;
    const PostoPrenotato p = ArticoliPrenotati[i];
    AggiungiDal->SetText(p.Dal);
    AggiungiAl->SetText(p.Al);
    AggiungiCodiceArticolo->SetText(p.CodiceArticolo);
    AggiungiDescrizioneArticolo->SetText(p.Descrizione);
    AggiungiNumeroArticolo->SetText(p.Numero);
    Label19->SetCaption(S("MODIFICA ARTICOLO: ") + AggiungiDescrizioneArticolo->Text() + S(" N.ro ")
                        + AggiungiNumeroArticolo->Text());
    FrameAggiungiArticolo->SetVisible(true);
    FrameAggiungiArticolo->ZOrder(0);
    ModificaArticolo->SetEnabled(false);
    AggiungiDal->SetFocus();
    // Left to the end: filling the code box runs the check, which shows StatoArticolo and can
    // enable Command2. The panel has to open with no verdict shown and nothing to confirm.
    StatoArticolo->SetVisible(false);
    Command2->SetEnabled(false);
}

// Rebuilds the list of the place types that can be booked. The names are read first and the
// archive is closed before the combo box is touched.
void F_PrenotazioneSpiaggia::CaricaArticoliInAggiungiModificaArticolo()
{
    AggiungiDescrizioneArticolo->Clear();
    AggiungiDescrizioneArticolo->SetText(QString());
    QStringList nomi;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        // Emptied inside the body, so that running it again could not list a name twice.
        nomi.clear();
        db::Recordset rs = a->OpenRecordset(
            S("SELECT Articolo FROM TabellaTipologieArticoliSpiaggia WHERE Tipo = 'Prenotabile' ORDER BY Articolo COLLATE ONDARIS_NOCASE"));
        for (; !rs.Eof(); rs.MoveNext())
            nomi << db::toText(rs.Fields(0));
    });
    a.Chiudi();
    for (const QString& n : nomi)
        AggiungiDescrizioneArticolo->AddItem(n);
}

// Writes today in both boxes, a period of one day, which passes the date order check of
// Command5_Click because equal dates are allowed.
void F_PrenotazioneSpiaggia::Command1_Click()
{
    const QString oggi = core::TestoData(Clock::Today());
    AggiungiDal->SetText(oggi);
    AggiungiAl->SetText(oggi);
    AggiungiCodiceArticolo->SetFocus();
}

// Proposes the whole season of the current year. The two season settings hold day and month only:
// 01/06 in 2024 becomes 01/06/2024, which is parsed and written back in the usual date form.
void F_PrenotazioneSpiaggia::Command13_Click()
{
    const QString anno = S("/") + QString::number(Clock::Today().year());
    AggiungiDal->SetText(core::TestoData(core::DataDaTesto(core::StagionaleDal + anno)));
    AggiungiAl->SetText(core::TestoData(core::DataDaTesto(core::StagionaleAl + anno)));
    AggiungiCodiceArticolo->SetFocus();
}

// Decides whether the place in the panel can be confirmed. The checks go from the boxes to the
// existence of the place, then to the places already in this window and last to the archive.
// Command2 is enabled only at the very end, when none of them objects.
void F_PrenotazioneSpiaggia::Command5_Click()
{
    StatoArticolo->SetVisible(true);
    StatoArticolo->SetBackColor(colore::SfondoFinestra);
    // Closed before the first check, so each early return leaves the confirmation disabled.
    Command2->SetEnabled(false);
    const auto rifiuta = [this](const char* testo) {
        StatoArticolo->SetText(S(testo));
        StatoArticolo->SetBackColor(colore::Giallo);
    };
    const QString codice = AggiungiCodiceArticolo->Text();
    const QString numero = AggiungiNumeroArticolo->Text();
    const QDate dal = core::DataDaTesto(AggiungiDal->Text());
    const QDate al = core::DataDaTesto(AggiungiAl->Text());
    if (numero.isEmpty() || codice.isEmpty() || !al.isValid() || !dal.isValid())
        return rifiuta("Valorizzare correttamente tutti i campi ...");
    if (!core::EsistePosto(codice, numero))
        return rifiuta("L'articolo non esiste ...");
    if (dal > al)
        return rifiuta("Valorizzare correttamente le date ...");
    // The places of this window are compared too, because those just added are not in the archive
    // until the booking is saved.
    bool occupato = false;
    const int n = ArticoliPrenotati.Conta();
    const int selezionato = TabSelezionato();
    for (int i = 1; i <= n && !occupato; ++i) {
        // A place being changed must not clash with its own old period: moving 10/07-12/07 to
        // 11/07-13/07 would otherwise be refused.
        if (ModificaArticoloInCorso && i == selezionato)
            continue;
        const PostoPrenotato& p = ArticoliPrenotati[i];
        occupato = core::PeriodiSovrapposti(codice, numero, dal, al, p.CodiceArticolo, p.Numero,
                                            core::DataDaTesto(p.Dal), core::DataDaTesto(p.Al));
    }
    // The archive is asked only when the window itself shows no clash, since one clash is enough
    // to refuse.
    if (!occupato) {
        const core::DisponibilitaPosto d = core::DisponibilitaPostoNelPeriodo(IndiceNumerico(), codice, numero, dal, al);
        if (d == core::DisponibilitaPosto::ArchivioIlleggibile) {
            // Not known to be free, nor taken: the archive's own error.
            StatoArticolo->SetBackColor(colore::Rosso);
            StatoArticolo->SetText(S("ARCHIVIO NON LEGGIBILE: ") + core::UltimoErroreSaltato().descrizione);
            return;
        }
        occupato = d == core::DisponibilitaPosto::Occupato;
    }
    if (occupato) {
        StatoArticolo->SetBackColor(colore::Rosso);
        StatoArticolo->SetText(S("ATTENZIONE L'ARTICOLO SELEZIONATO E' GIA' IMPEGNATO PER IL PERIODO SCELTO"));
    } else {
        StatoArticolo->SetBackColor(colore::Aperto);
        StatoArticolo->SetText(S("ARTICOLO LIBERO"));
        Command2->SetEnabled(true);
    }
}

// Finds the code of the chosen name; if several types share the name, the lowest Indice wins. When
// the code is not found or is already in its box, the check is started directly, because no new
// code is written to trigger it.
void F_PrenotazioneSpiaggia::AggiungiDescrizioneArticolo_Click()
{
    QString codice;
    bool trovato = false;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            S("SELECT CodiceArticolo FROM TabellaTipologieArticoliSpiaggia WHERE Articolo = ? ORDER BY Indice"),
            {AggiungiDescrizioneArticolo->Text()});
        trovato = !rs.Eof();
        if (trovato)
            codice = db::toText(rs.Fields(0));
    });
    a.Chiudi();
    if (trovato && codice != AggiungiCodiceArticolo->Text())
        AggiungiCodiceArticolo->SetText(codice);  // its change runs the check
    else
        Command5_Click();
}

// Brings the description in line with the typed code. A code without a description is emptied, so
// that Command5_Click refuses it as a missing field.
void F_PrenotazioneSpiaggia::AggiungiCodiceArticolo_LostFocus()
{
    const QString descrizione = core::DescrizioneArticolo(AggiungiCodiceArticolo->Text());
    AggiungiDescrizioneArticolo->SetText(descrizione);
    if (descrizione.isEmpty() && !AggiungiCodiceArticolo->Text().isEmpty())
        AggiungiCodiceArticolo->SetText(QString());
}

// Puts the panel's values into ArticoliPrenotati and on the tab. The archive is not written here;
// that is left to Registra_Click.
void F_PrenotazioneSpiaggia::Command2_Click()
{
    if (AggiungiDescrizioneArticolo->Text().isEmpty()) {
        MsgBox(S("Attenzione, valorizzare la descrizione dell'articolo!"), vbCritical);
        return;
    }
    const PostoPrenotato p{AggiungiCodiceArticolo->Text(), AggiungiDescrizioneArticolo->Text(),
                           AggiungiNumeroArticolo->Text(), AggiungiDal->Text(), AggiungiAl->Text()};
    if (!ModificaArticoloInCorso) {
        // The returned number serves as the tab number as well. With two places there are three
        // tabs; the new place gets 3, a fourth tab is added, the former adding tab takes the
        // place's caption and the fourth becomes the adding one.
        const int i = ArticoliPrenotati.Aggiungi(p);
        TabArticoli->AddTab(QString());
        TabArticoli->SetTabCaption(i, p.Numero + S("  "));
        if (TabArticoli->TabCount() - 1 == i)
            TabArticoli->SetTabCaption(TabArticoli->TabCount(), S("  + "));
        // Two tabs mean a single place plus the adding tab, and the last place cannot be removed.
        CancellaArticolo->SetEnabled(TabArticoli->TabCount() > 2);
    } else {
        const int i = TabSelezionato();
        // The replacement needs a real place: no selection and the adding tab are both left out.
        if (i >= 1 && i < TabArticoli->TabCount()) {
            ArticoliPrenotati[i] = p;
            TabArticoli->SetTabCaption(i, p.Numero + S("  "));
            Righe->DalAttrezzatura->SetText(p.Dal);
            Righe->AlAttrezzatura->SetText(p.Al);
        }
    }
    // Called after p has been stored, because it empties the boxes and then reloads the selected
    // tab from ArticoliPrenotati.
    Command7_Click();
    PrenotazioneModificata = true;
}

// Closes the panel and drops what was typed in it. Command2_Click ends here too, once the place is
// stored.
void F_PrenotazioneSpiaggia::Command7_Click()
{
    for (TextBox* t : {AggiungiDal, AggiungiAl, AggiungiCodiceArticolo, AggiungiNumeroArticolo})
        t->SetText(QString());
    AggiungiDescrizioneArticolo->SetText(QString());
    // Status and button are reset after the boxes, since emptying the code box runs the check,
    // which writes its own verdict here.
    StatoArticolo->SetText(S("Stato Articolo ..."));
    StatoArticolo->SetBackColor(colore::SfondoFinestra);
    Command2->SetEnabled(false);
    ModificaArticolo->SetEnabled(true);
    FrameAggiungiArticolo->SetVisible(false);
    // Selecting the adding tab again would reopen the panel just closed, so the first place is
    // shown instead.
    if (TabPiuSelezionato())
        SelezionaTab(1);
    else
        SelezionaTab(TabSelezionato());
}

// Removes a place together with its rows from the window. Places, tabs and the tab number kept in
// each row must stay aligned, so all three are changed in the same pass.
void F_PrenotazioneSpiaggia::CancellaArticolo_Click()
{
    // Nothing to remove on the tab that adds a place.
    const int s = TabSelezionato();
    if (s == 0 || TabPiuSelezionato())
        return;
    // Marks the button area while the question is open; both the refusal and the end of the
    // removal put the resting colour back.
    Shape4->SetBackColor(colore::Shape4Domanda);
    if (MsgBox(S("Attenzione questa operazione rimuoverà l'articolo selezionato. Continuare?"),
               vbYesNo | vbQuestion | vbDefaultButton2)
        != vbYes) {
        Shape4->SetBackColor(colore::Shape4Riposo);
        return;
    }
    std::vector<RigaArticolo> righe = Righe->RigheGriglia();
    std::vector<RigaArticolo> restano;
    for (RigaArticolo& r : righe) {
        // Rows of the removed tab are dropped and those of later tabs move down by one. Removing
        // tab 2 of 3 places drops its rows, turns tab number 3 into 2 and leaves 1 alone.
        const int tab = NumeroIniziale(r[colonna::IndiceTab]);
        if (tab == s)
            continue;
        if (tab > s)
            r[colonna::IndiceTab] = QString::number(tab - 1);
        restano.push_back(r);
    }
    Righe->ImpostaRigheGriglia(restano);
    ArticoliPrenotati.Rimuovi(s);
    TabArticoli->RemoveTab(s);
    Righe->DimensionaGriglia_Click();
    CancellaArticolo->SetEnabled(TabArticoli->TabCount() > 2);
    Shape4->SetBackColor(colore::Shape4Riposo);
    // The selected number may now mean another place or the adding tab, so the first tab is
    // selected and its click reloads the fields.
    SelezionaTab(1);
    MostraPostoSelezionato();
    // The removed rows leave the totals at once, as an added row enters them.
    Righe->CalcolaTotale_Click();
    PrenotazioneModificata = true;
}

}  // namespace booking
