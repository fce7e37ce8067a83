/*
 * Builds the document statistics window and keeps its grid, totals and printout in step with the
 * chosen types, customer, period and grouping. Almost every control ends in Aggiorna_Click, which
 * turns the controls into a filter, has the rows read, fills the one result grid and lets a layout
 * function set its captions and widths. Form_Load must fill the lists before the saved settings
 * are applied, because the marks are set on rows that already exist. Three members steer this
 * flow: one flag holds back refreshes while settings load, another stops the customer proposals
 * from calling themselves, and righe_ carries one combined read to two fill steps. The widths last
 * set are kept for the print, and the settings are written back when the window closes.
 */
#include "reports/statistics/StatisticheVendita.h"

#include "core/Archivio.h"
#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/StampaGenerica.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "documents/model/Consegna.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "reports/statistics/StampeStatistiche.h"
#include "reports/statistics/StatisticheDocumenti.h"

#include <algorithm>

namespace reports::statistics {

namespace {

constexpr int Grigio = 0x00C8D0D4;
constexpr int Segnata = 0x00C0C0FF;
constexpr int GrigioScuro = 0x00404040;
constexpr int Giallo = 0x0000FFFF;

// The function object is created on the first call, so it can be set at any moment of the
// start-up. It is returned by reference: the setter and the double click on a document work on the
// same object, which stays empty until ImpostaAperturaDocumento has run.
std::function<void(const QString&, const QString&, const QString&)>& apertura()
{
    static std::function<void(const QString&, const QString&, const QString&)> f;
    return f;
}

QString K(const char* k) { return QString::fromLatin1(k); }

// A control inside a frame names that frame as its parent and is placed relative to it; one that
// stands on the form itself passes nullptr.
ui::Look Testo(QWidget* in, bool grassetto = true)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = grassetto};
}

ui::Look Pulsante(QWidget* in = nullptr)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Grigio};
}

ui::Look Totale()
{
    return {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = ui::vbRightJustify};
}

// The order is part of the meaning: the position in this list plus 1 is the month number, both for
// the entries of the Mese box and for the name looked up when a year is picked.
const QStringList& NomiMesi()
{
    static const QStringList m = {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
                                  QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
                                  QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
                                  QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    return m;
}

}  // namespace

void ImpostaAperturaDocumento(std::function<void(const QString&, const QString&, const QString&)> apri)
{
    apertura() = std::move(apri);
}

// Sets two links between the windows: what a double click on a document line calls, and how the
// documents' side shows this form. Without this call the double click still asks its question, but
// opens nothing.
void RegistraApertureStatistiche()
{
    ImpostaAperturaDocumento([](const QString& tipo, const QString& data, const QString& numero) {
        documents::MostraDocumento(tipo, data, numero, false, tipo);
    });
    documents::window::ApriStatisticheVendita = [] { ui::Forms::get<StatisticheVendita>().Show(); };
}

// The constructor only lays out the controls and ties the events to them; the archive is first
// read in Form_Load.
StatisticheVendita::StatisticheVendita() : Form(QStringLiteral("StatisticheVendita"))
{
    SetCaption(QStringLiteral("Statistiche Documenti"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(15330, 10740);
    SetBackColor(Grigio);

    Frame1 = AddFrame(QStringLiteral("Frame1"), {120, 120, 3000, 4260}, QStringLiteral("PARAMETRI  DI  SELEZIONE   "),
                      Testo(nullptr));
    ListaDocumenti = AddFlexGrid(QStringLiteral("ListaDocumenti"), {120, 300, 2760, 3300}, 0, 2,
                                 {.in = Frame1, .font = QStringLiteral("Arial"), .size = 9});
    // This grid has no caption row, so row 0 is already a type and the loops over it start at 0.
    // The result grid TestateFatt keeps row 0 for its captions, and its data start at row 1.
    ListaDocumenti->SetFixedRows(0);
    ListaDocumenti->SetFixedCols(0);
    TuttiDoc = AddButton(QStringLiteral("TuttiDoc"), {120, 3720, 1320, 375}, QStringLiteral("<       tutti"), Pulsante(Frame1));
    NessunoDoc = AddButton(QStringLiteral("NessunoDoc"), {1560, 3720, 1320, 375}, QStringLiteral("< nessuno"), Pulsante(Frame1));

    AddLabel(QStringLiteral("Label1"), {120, 4500, 1200, 255}, QStringLiteral("Cliente:"), Testo(nullptr));
    RagSociale = AddComboBox(QStringLiteral("RagSociale"), {120, 4800, 2220, 315}, {}, Testo(nullptr, false));
    Command1 = AddButton(QStringLiteral("Command1"), {2400, 4770, 720, 375}, QStringLiteral("<Tutti"), Pulsante());
    AddLabel(QStringLiteral("Label2"), {120, 5280, 3000, 255}, QStringLiteral("Selezione Rapida Data"), Testo(nullptr));
    AnnoRiferimento = AddComboBox(QStringLiteral("AnnoRiferimento"), {120, 5580, 1260, 315}, {}, Testo(nullptr, false));
    Mese = AddComboBox(QStringLiteral("Mese"), {1440, 5580, 1680, 315}, {}, Testo(nullptr, false));
    for (const QString& m : NomiMesi())
        Mese->AddItem(m);
    AddLabel(QStringLiteral("Label3"), {120, 6030, 900, 255}, QStringLiteral("da Data:"), Testo(nullptr));
    daDataDoc = AddTextBox(QStringLiteral("daDataDoc"), {1080, 6000, 1260, 315}, {}, Testo(nullptr, false));
    AddLabel(QStringLiteral("Label4"), {120, 6420, 900, 255}, QStringLiteral("a:"), Testo(nullptr));
    aDataDoc = AddTextBox(QStringLiteral("aDataDoc"), {1080, 6390, 1260, 315}, {}, Testo(nullptr, false));
    Command2 = AddButton(QStringLiteral("Command2"), {2400, 6180, 720, 375}, QStringLiteral("<Tutti"), Pulsante());
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {120, 6840, 3000, 420}, QStringLiteral("Aggiorna Statistiche"),
                         Pulsante());

    Frame2 = AddFrame(QStringLiteral("Frame2"), {120, 7380, 3000, 2280}, QStringLiteral("CRITERI  DI  VISUALIZZAZIONE"),
                      Testo(nullptr));
    VisTotali = AddCheckBox(QStringLiteral("VisTotali"), {120, 300, 2760, 255}, QStringLiteral("Visualizza Totali"), Testo(Frame2));
    TotPerCliente = AddCheckBox(QStringLiteral("TotPerCliente"), {120, 600, 2760, 255},
                                QStringLiteral("Dividi i Totali per Cliente"), Testo(Frame2));
    PrezzoZero = AddCheckBox(QStringLiteral("PrezzoZero"), {120, 900, 2760, 255}, QStringLiteral("No Prezzo=0 e Descrizioni"),
                             Testo(Frame2));
    RaggruppaFatture = AddOptionButton(QStringLiteral("RaggruppaFatture"), {120, 1260, 2760, 255},
                                       QStringLiteral("Lista Documenti"), Testo(Frame2));
    RaggruppaArticoli = AddOptionButton(QStringLiteral("RaggruppaArticoli"), {120, 1560, 2760, 255},
                                        QStringLiteral("Raggruppa per Articolo"), Testo(Frame2));
    RaggruppaPerIva = AddOptionButton(QStringLiteral("RaggruppaPerIva"), {120, 1860, 2760, 255},
                                      QStringLiteral("Raggruppa per Iva"), Testo(Frame2));

    Label5 = AddLabel(QStringLiteral("Label5"), {3240, 120, 11970, 285}, QStringLiteral("STATISTICHE"),
                      {.font = QStringLiteral("Arial"), .size = 9.75, .bold = true, .back = GrigioScuro, .fore = Giallo,
                       .align = ui::vbCenter});
    TestateFatt = AddFlexGrid(QStringLiteral("TestateFatt"), {3240, 420, 11970, 7440}, 1, 8,
                              {.font = QStringLiteral("Arial"), .size = 9});
    TestateFatt->SetFixedRows(1);
    TestateFatt->SetFixedCols(0);
    TestateFatt->SetSelectionMode(ui::flexSelectionByRow);

    AddLabel(QStringLiteral("Label6"), {3240, 8070, 1380, 255}, QStringLiteral("Imponibile:"), Testo(nullptr));
    ImponibileTot = AddTextBox(QStringLiteral("ImponibileTot"), {4680, 8040, 1560, 315}, {}, Totale());
    AddLabel(QStringLiteral("Label7"), {6360, 8070, 1500, 255}, QStringLiteral("Totale:"), Testo(nullptr));
    TotaleTot = AddTextBox(QStringLiteral("TotaleTot"), {7920, 8040, 1560, 315}, {}, Totale());
    AddLabel(QStringLiteral("Label8"), {3180, 8490, 1500, 255}, QStringLiteral("Imponibile Netto:"), Testo(nullptr));
    ImponibileTotNetto = AddTextBox(QStringLiteral("ImponibileTotNetto"), {4680, 8460, 1560, 315}, {}, Totale());
    AddLabel(QStringLiteral("Label9"), {6360, 8490, 1500, 255}, QStringLiteral("Totale Netto:"), Testo(nullptr));
    TotaleTotNetto = AddTextBox(QStringLiteral("TotaleTotNetto"), {7920, 8460, 1560, 315}, {}, Totale());
    AddLabel(QStringLiteral("Label10"), {9720, 7980, 3120, 255}, QStringLiteral(" Sconto Doc %     Sconto Merc"),
             Testo(nullptr));
    TotSconto = AddTextBox(QStringLiteral("TotSconto"), {9720, 8280, 1500, 315}, {}, Totale());
    TotScontoMerceVal = AddTextBox(QStringLiteral("TotScontoMerceVal"), {11340, 8280, 1500, 315}, {}, Totale());
    CSconto = AddCheckBox(QStringLiteral("CSconto"), {9720, 8640, 1500, 255}, QStringLiteral("Visual. in griglia"),
                          {.font = QStringLiteral("Arial"), .size = 8});
    CScontoVal = AddCheckBox(QStringLiteral("CScontoVal"), {11340, 8640, 1500, 255}, QStringLiteral("Visual. in griglia"),
                             {.font = QStringLiteral("Arial"), .size = 8});
    // The totals are results of the refresh, so they are locked against typing.
    for (ui::TextBox* t : {ImponibileTot, TotaleTot, ImponibileTotNetto, TotaleTotNetto, TotSconto, TotScontoMerceVal})
        t->SetLocked(true);

    // The frame's title stands above its border: the box is tall enough for
    // the picture and the tick box inside the border, centred on the buttons.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {3240, 9480, 900, 840}, QStringLiteral("PDF"),
                         {.font = QStringLiteral("Arial"), .size = 8, .bold = true, .back = Grigio, .visible = false});
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {60, 405, 255, 255}, {}, {.in = StampaPdf});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {390, 300, 450, 450},
                             {.in = StampaPdf, .border = 0, .stretch = true});
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(48, 48));
    Command6 = AddButton(QStringLiteral("Command6"), {4260, 9840, 420, 420}, QStringLiteral("S"),
                         {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Grigio,
                          .tip = QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA")});
    Stampa = AddButton(QStringLiteral("Stampa"), {4800, 9840, 2400, 420}, QStringLiteral("Stampa Visualizzati"), Pulsante());
    Esci = AddButton(QStringLiteral("Esci"), {13680, 9840, 1530, 420}, QStringLiteral("Esci"), Pulsante());

    // Events.
    ListaDocumenti->Click = [this] {
        const int r = ListaDocumenti->Row();
        // A click can come while the grid is empty or no row is current; without this test a row
        // that does not exist would be marked.
        if (ListaDocumenti->Rows() == 0 || r < 0 || r >= ListaDocumenti->Rows())
            return;
        SegnaRiga(r, !TipoSegnato(r));
        Aggiorna_Click();
    };
    // The types are read again from the archive, so the grid is rebuilt with every row marked and
    // the earlier choice is lost. NessunoDoc does the same with no row marked.
    TuttiDoc->Click = [this] {
        CaricaTipiDocumento(true);
        Aggiorna_Click();
    };
    NessunoDoc->Click = [this] {
        CaricaTipiDocumento(false);
        Aggiorna_Click();
    };
    // Typing in the box only renews the proposed names; the statistics follow when a name is
    // picked from the list or another control refreshes them.
    RagSociale->Change = [this] { CaricaProposteClienti(); };
    RagSociale->Click = [this] { Aggiorna_Click(); };
    Command1->Click = [this] {
        RagSociale->SetText(QString());
        Aggiorna_Click();
    };
    AnnoRiferimento->Click = [this] {
        if (!AnnoDelPeriodo())
            return;
        // When the month box holds no month name, such as "<mese>", indexOf gives -1 and the sum
        // is 0, which ImpostaPeriodo takes as the whole year. With "Marzo" it is 2 + 1 = 3.
        ImpostaPeriodo(static_cast<int>(NomiMesi().indexOf(Mese->Text())) + 1, AnnoRiferimento->Text());
        Aggiorna_Click();
    };
    Mese->Click = [this] {
        // A month needs a year to form a period, so the current one is filled in when the box
        // still shows "<anno>" or another text without a number. A text that starts with a number
        // is left for AnnoDelPeriodo to judge.
        if (core::Val(AnnoRiferimento->Text()) == 0)
            AnnoRiferimento->SetText(QString::number(ui::Clock::Today().year()));
        if (!AnnoDelPeriodo())
            return;
        ImpostaPeriodo(Mese->ListIndex() + 1, AnnoRiferimento->Text());
        Aggiorna_Click();
    };
    // Clearing the period also stores it at once, placeholders included, while the other settings
    // wait for the window to close.
    Command2->Click = [this] {
        daDataDoc->SetText(QString());
        aDataDoc->SetText(QString());
        AnnoRiferimento->SetText(QStringLiteral("<anno>"));
        Mese->SetText(QStringLiteral("<mese>"));
        core::ScriviVariabileStringa(K("Statistiche_daDataDoc"), QString());
        core::ScriviVariabileStringa(K("Statistiche_aDataDoc"), QString());
        core::ScriviVariabileStringa(K("Statistiche_AnnoRiferimento"), AnnoRiferimento->Text());
        core::ScriviVariabileStringa(K("Statistiche_Mese"), Mese->Text());
        Aggiorna_Click();
    };
    for (ui::TextBox* t : {daDataDoc, aDataDoc}) {
        t->GotFocus = [this, t] { DataGotFocus(t); };
        t->LostFocus = [this, t] { DataLostFocus(t); };
        t->DblClick = [this, t] { DataDblClick(t); };
        t->KeyPress = [this](int& KeyAscii) {
            if (KeyAscii == ui::vbKeyReturn) {
                // Setting the key to 0 consumes Enter. The refresh then runs on the text as typed,
                // before DataLostFocus has checked it.
                KeyAscii = 0;
                Aggiorna_Click();
            }
        };
    }
    Aggiorna->Click = [this] { Aggiorna_Click(); };
    for (ui::OptionButton* o : {RaggruppaFatture, RaggruppaArticoli, RaggruppaPerIva})
        o->MouseUp = [this](int, int, double, double) {
            // The options available depend on the grouping, so they are set before the refresh.
            // Since this hangs on the mouse event, a grouping chosen in code does not pass here,
            // and Caricaimpostazioni_Click makes the same call itself.
            ApplicaRaggruppamento();
            Aggiorna_Click();
        };
    TotPerCliente->MouseUp = [this](int, int, double, double) {
        // A division by customer applies to sums only, so ticking it ticks the totals too. Taking
        // the tick away leaves the totals on.
        if (TotPerCliente->Value() == ui::vbChecked)
            VisTotali->SetValue(ui::vbChecked);
        Aggiorna_Click();
    };
    VisTotali->MouseUp = [this](int, int, double, double) { Aggiorna_Click(); };
    PrezzoZero->MouseUp = [this](int, int, double, double) { Aggiorna_Click(); };
    // The two discount ticks change nothing in the filter, only the widths of two columns. They go
    // through the refresh because that is what leads to DimensionaGriglia_Click.
    CSconto->Click = [this] { Aggiorna_Click(); };
    CScontoVal->Click = [this] { Aggiorna_Click(); };
    TestateFatt->DblClick = [this] { TestateFatt_DblClick(); };
    // A click on the picture flips the tick box beside it, so the whole frame content acts as the
    // switch.
    Picture1->Click = [this] {
        AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
    };
    Command6->Click = [] { ui::Forms::get<core::F_SelezioneStampante>().Show(ui::vbModal); };
    Stampa->Click = [this] { Stampa_Click(); };
    Esci->Click = [this] { Unload(); };
}

StatisticheVendita::~StatisticheVendita() = default;

void StatisticheVendita::Form_Load()
{
    CenterOnScreen(-200);
    // The PDF frame was created hidden and appears only when a PDF printer is found; Stampa_Click
    // takes its visibility as the condition for printing to PDF.
    if (core::TrovaStampantePdf())
        StampaPdf->SetVisible(true);
    try {
        // A failure here is reported and the window goes on loading. The refreshes do not depend
        // on archivio_: each read below uses an ArchivioLettura of its own.
        archivio_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Attenzione, impossibile aprire l'archivio: ") + e.description(), ui::vbExclamation);
    }
    RaggruppaFatture->SetValue(true);
    // The types start unmarked because Caricaimpostazioni_Click only adds marks and never removes
    // one. It has to come last: it needs the filled grid, and it ends with the first refresh.
    CaricaTipiDocumento(false);
    CaricaProposteClienti();
    CaricaDataRif();
    Caricaimpostazioni_Click();
}

void StatisticheVendita::Form_Unload(int&)
{
    SalvaImpostazioni();
    // An error while closing is swallowed, so that it cannot keep the window from unloading; the
    // settings have been saved by then.
    try {
        archivio_.Close();
    } catch (const db::DbError&) {
    }
}

// ---- the types grid and the filter ---------------------------------------------

void StatisticheVendita::SegnaRiga(int riga, bool segnata)
{
    // The "X" in column 0 is the mark itself, which TipoSegnato reads back; the colour only makes
    // it visible and is never tested.
    ListaDocumenti->SetTextMatrix(riga, 0, segnata ? QStringLiteral("X") : QString());
    for (int c = 0; c < 2; ++c)
        ListaDocumenti->SetCellBackColorAt(riga, c, segnata ? Segnata : ui::vbWindowBackground);
}

bool StatisticheVendita::TipoSegnato(int riga) const { return !ListaDocumenti->TextMatrix(riga, 0).isEmpty(); }

void StatisticheVendita::CaricaTipiDocumento(bool tutti)
{
    ListaDocumenti->SetCols(0);
    ListaDocumenti->SetCols(2);
    // Dropping all rows first clears the old marks and colours, so each row is set afresh below.
    ListaDocumenti->SetRows(0);
    QStringList tipi;
    core::ArchivioLettura a;
    // If the read fails, the list is still empty and the grid ends up without rows; Filtro then
    // excludes no type.
    core::Esegui([&] { tipi = TipiDocumento(*a); });
    a.Chiudi();
    ListaDocumenti->SetRows(static_cast<int>(tipi.size()));
    for (int r = 0; r < tipi.size(); ++r) {
        ListaDocumenti->SetTextMatrix(r, 1, tipi[r]);
        SegnaRiga(r, tutti);
    }
    ListaDocumenti->SetColWidth(0, 200);
    ListaDocumenti->SetColWidth(1, 1600);
}

// The filter names the types to leave out, not those to keep. With the types A, B and C in the
// grid and only B marked, tipiEsclusi holds A and C, while a type that entered the archive after
// the grid was filled is not excluded.
FiltroDocumenti StatisticheVendita::Filtro() const
{
    FiltroDocumenti f;
    for (int r = 0; r < ListaDocumenti->Rows(); ++r)
        if (!TipoSegnato(r))
            f.tipiEsclusi << ListaDocumenti->TextMatrix(r, 1);
    f.ragSociale = RagSociale->Text();
    // An empty box, or a text that forms no date, gives an invalid date, and the filter takes that
    // as no bound on this side.
    f.daData = core::DataDaTesto(daDataDoc->Text());
    f.aData = core::DataDaTesto(aDataDoc->Text());
    f.prezzoZero = PrezzoZero->Value() == ui::vbChecked;
    return f;
}

// ---- the refresh -----------------------------------------------------------------

void StatisticheVendita::Aggiorna_Click()
{
    // Loading the settings changes many controls, and their events may call this method each time
    // with half the settings in place. The flag turns those calls away, and
    // Caricaimpostazioni_Click refreshes once at the end.
    if (caricamentoImpostazioni_)
        return;
    TestateFatt->SetVisible(false);
    // All six boxes are emptied first because no branch is sure to fill them: ImponibileTot and
    // TotaleTot come from the VAT step only, and a failed read or a login without full access
    // fills none. Old sums would otherwise stand beside new lines.
    for (ui::TextBox* t : {ImponibileTot, TotaleTot, ImponibileTotNetto, TotaleTotNetto, TotSconto, TotScontoMerceVal})
        t->SetText(QString());
    // In the two row groupings the list's own lines would be replaced, unseen,
    // by the grouping's: only its totals are read.
    if (RaggruppaFatture->Value()) {
        AggiornaPerFattue(true);
    } else if (RaggruppaArticoli->Value()) {
        AggiornaPerFattue(false);
        {
            const FiltroDocumenti f = Filtro();
            core::ArchivioLettura a;
            // One pass over the rows serves both fill steps below. If it fails, righe_ stays empty
            // and each step runs its own query instead.
            core::Esegui([&] { righe_ = std::make_unique<RigheRaggruppate>(LeggiRigheRaggruppate(*a, f)); });
            a.Chiudi();
        }
        // The VAT step comes first and is wanted for its two sums, ImponibileTot and TotaleTot.
        // The article step then replaces the grid's content and layout; in the reverse order the
        // user would see the VAT lines.
        AggiornaPerIva_Click();
        AggiornaPerArticoli_Click();
        // Both halves have been moved out by now. Unless the pointer is cleared, the next refresh
        // by VAT would take the emptied data for a fresh read.
        righe_.reset();
    } else if (RaggruppaPerIva->Value()) {
        AggiornaPerFattue(false);
        AggiornaPerIva_Click();
    }
    TestateFatt->SetVisible(true);
}

void StatisticheVendita::RiempiGriglia(const std::vector<QStringList>& celle, int colonne)
{
    // Cutting the grid down to its caption row before it grows again keeps texts of the previous
    // result from staying in cells that the new lines do not fill.
    TestateFatt->SetRows(1);
    TestateFatt->SetCols(colonne);
    TestateFatt->SetRows(1 + static_cast<int>(celle.size()));
    for (int r = 0; r < static_cast<int>(celle.size()); ++r)
        for (int c = 0; c < colonne && c < celle[static_cast<size_t>(r)].size(); ++c)
            TestateFatt->SetTextMatrix(r + 1, c, celle[static_cast<size_t>(r)][c]);
}

namespace {

// The documents' lines as the grid asks for their texts.
class TestiLista : public ui::GridTexts {
public:
    // The list is moved in and belongs to this object, which the grid holds through a shared
    // pointer; the texts can thus be asked for long after AggiornaPerFattue has returned.
    explicit TestiLista(ElencoDocumenti lista) : lista_(std::move(lista)) {}
    QString text(int riga, int colonna) const override { return lista_.Testo(riga, colonna); }

private:
    const ElencoDocumenti lista_;
};

}  // namespace

void StatisticheVendita::AggiornaPerFattue_Click() { AggiornaPerFattue(true); }

// Always reads the document totals, and the lines only with conLista. The two reads are run apart,
// so when one fails the other can still be shown.
void StatisticheVendita::AggiornaPerFattue(bool conLista)
{
    const FiltroDocumenti f = Filtro();
    TotaliDocumenti t;
    ElencoDocumenti lista;
    bool letto = false;
    core::ArchivioLettura a;
    if (core::Esegui([&] { t = LeggiTotaliDocumenti(*a, f); })) {
        // Takings are shown only to a login with full access.
        if (core::AccessoCompleto) {
            ImponibileTotNetto->SetText(t.imponibileNetto);
            TotaleTotNetto->SetText(t.totaleNetto);
            TotSconto->SetText(t.sconto);
            TotScontoMerceVal->SetText(t.scontoMerce);
        }
    }
    if (conLista)
        letto = core::Esegui([&] {
            lista = LeggiListaDocumentiValori(*a, f, VisTotali->Value() == ui::vbChecked,
                                              TotPerCliente->Value() == ui::vbChecked);
        });
    a.Chiudi();
    if (letto) {
        // The grid makes the texts of the lines it shows.
        TestateFatt->SetRows(1);
        TestateFatt->SetCols(8);
        // The count must be taken before the list is moved: arguments of one call have no fixed
        // order, so lista.Righe() written inside it could run on a list already emptied.
        const int righe = lista.Righe();
        TestateFatt->BindTexts(1, righe, std::make_shared<TestiLista>(std::move(lista)));
    }
    // The layout is applied even when no lines were read. In the row groupings it is provisional,
    // and the grouping's own layout function replaces it afterwards.
    DimensionaGriglia_Click();
}

void StatisticheVendita::AggiornaPerArticoli_Click()
{
    Celle celle;
    bool letto = false;
    // During a refresh by article the lines are already in righe_ and are moved out, so they can
    // be used once. In other cases the method reads them itself.
    if (righe_) {
        celle = std::move(righe_->perArticolo);
        letto = true;
    } else {
        const FiltroDocumenti f = Filtro();
        core::ArchivioLettura a;
        letto = core::Esegui([&] { celle = LeggiPerArticolo(*a, f); });
        a.Chiudi();
    }
    if (letto)
        RiempiGriglia(celle, 9);
    DimensioneGrigliaArticoli_Click();
}

void StatisticheVendita::AggiornaPerIva_Click()
{
    RisultatoPerIva r;
    bool letto = false;
    if (righe_) {
        r = std::move(righe_->perIva);
        letto = true;
    } else {
        const FiltroDocumenti f = Filtro();
        core::ArchivioLettura a;
        letto = core::Esegui([&] { r = LeggiPerIva(*a, f); });
        a.Chiudi();
    }
    if (letto) {
        RiempiGriglia(r.celle, 11);
        // The VAT lines go into the grid in either case, but the sums are shown only with full
        // access; the amount columns are closed by the layout.
        if (core::AccessoCompleto) {
            ImponibileTot->SetText(r.imponibile);
            TotaleTot->SetText(r.totale);
        }
    }
    DimensioneGrigliaIva_Click();
}

namespace {

// A column's place in the list is its index in the grid, so the entries must stand in the order of
// the cells. A larghezza of 0 keeps the column and its text but hides it.
struct Colonna {
    const char* titolo;
    double larghezza;
    bool importo;  // an amount: hidden without full access
};

// Writes the captions and sets the widths of the layout (an amount's column
// hidden without full access); a layout wider than the grid scrolls sideways,
// every column keeping its width. Returns the widths, which decide what the
// print shows.
std::vector<double> Dimensiona(ui::FlexGrid* g, const std::vector<Colonna>& colonne)
{
    g->SetCols(static_cast<int>(colonne.size()));
    std::vector<double> larghezze;
    for (int c = 0; c < static_cast<int>(colonne.size()); ++c) {
        const Colonna& k = colonne[static_cast<size_t>(c)];
        g->SetTextMatrix(0, c, QString::fromUtf8(k.titolo));
        // An amount column of 1200 becomes 0 without full access. The 0 goes into the returned
        // list as well, so the print receives the same restriction as the screen.
        larghezze.push_back(k.importo && !core::AccessoCompleto ? 0 : k.larghezza);
        g->SetColWidth(c, larghezze.back());
    }
    return larghezze;
}

}  // namespace

void StatisticheVendita::DimensionaGriglia_Click()
{
    // A sum belongs to no single document, so with VisTotali the type, date and number columns
    // close, and the customer stays only when the sums are split by customer. Without VisTotali
    // all four are open, whatever TotPerCliente says. The discount columns follow their own ticks.
    const bool totali = VisTotali->Value() == ui::vbChecked;
    const bool perCliente = TotPerCliente->Value() == ui::vbChecked;
    larghezzeLayout_ = Dimensiona(TestateFatt,
                                  {{"Tipo Doc", totali ? 0.0 : 1400, false},
                                   {"Data Doc", totali ? 0.0 : 1400, false},
                                   {"N.roDoc", totali ? 0.0 : 1100, false},
                                   {"Ragione Sociale", totali && !perCliente ? 0.0 : 6000, false},
                                   {"Imponibile", 1200, true},
                                   {"Totale", 1200, true},
                                   {"Sconto %", CSconto->Value() == ui::vbChecked ? 1100.0 : 0, true},
                                   {"Sconto M.", CScontoVal->Value() == ui::vbChecked ? 1100.0 : 0, true}});
}

void StatisticheVendita::DimensioneGrigliaArticoli_Click()
{
    // The first four columns have no width but still count: the description is column 4 and the
    // quantity column 5, the same places as in the VAT layout.
    larghezzeLayout_ = Dimensiona(TestateFatt,
                                  {{"Cliente", 0, false},
                                   {"Tipo Doc", 0, false},
                                   {"N.ro Doc", 0, false},
                                   {"Data Doc", 0, false},
                                   {"Descrizione Articolo", 5900, false},
                                   {"Q.ta", 1200, false},
                                   {"Prezzo M.(Imp.)", 1800, true},
                                   {"Iva", 400, false},
                                   {"Tot.(Imponibile)", 1800, true}});
}

void StatisticheVendita::DimensioneGrigliaIva_Click()
{
    larghezzeLayout_ = Dimensiona(TestateFatt,
                                  {{"Cliente", 0, false},
                                   {"Tipo Doc", 0, false},
                                   {"N.ro Doc", 0, false},
                                   {"Data Doc", 0, false},
                                   {"Descrizione Articolo", 0, false},
                                   {"Q.ta", 1200, false},
                                   {"Primo Prezzo", 0, false},
                                   {"% Iva", 800, false},
                                   {"Tot. Imponibile", 1600, true},
                                   {"Totale", 1600, true},
                                   {"Iva", 1400, true}});
    // Column 10 is the last of the eleven, the VAT amount.
    TestateFatt->SetColAlignment(10, ui::flexAlignRightCenter);
    TestateFatt->SetVisible(true);
}

// ---- customer, period, settings ------------------------------------------------

void StatisticheVendita::CaricaProposteClienti()
{
    // Clearing, refilling and setting the box below can raise its Change event, which calls this
    // method again. The flag ends such a call at once.
    if (inProposte_)
        return;
    inProposte_ = true;
    const QString testo = RagSociale->Text();
    QStringList nomi;
    core::ArchivioLettura a;
    core::Esegui([&] {
        nomi = db::namesFrom(*a, QStringLiteral("Testate"), QStringLiteral("RagSociale"),
                             QStringLiteral("RagSocialeChiave"), testo, 99);
    });
    a.Chiudi();
    // With no match the box keeps its earlier proposals. Otherwise the list is rebuilt and the
    // text saved at the start is put back, since clearing and refilling could lose what the user
    // has typed.
    if (!nomi.isEmpty()) {
        RagSociale->Clear();
        for (const QString& n : nomi)
            RagSociale->AddItem(n);
        RagSociale->SetText(testo);
    }
    inProposte_ = false;
}

void StatisticheVendita::CaricaDataRif()
{
    AnnoRiferimento->Clear();
    const int anno = ui::Clock::Today().year();
    // Eleven years are offered, the current one last: in 2024 the list runs from 2014 to 2024.
    for (int a = anno - 10; a <= anno; ++a)
        AnnoRiferimento->AddItem(QString::number(a));
    AnnoRiferimento->SetText(QStringLiteral("<anno>"));
}

bool StatisticheVendita::AnnoDelPeriodo()
{
    // The period is built from the year as typed: a text that is no year of
    // four digits' reach ("2017x", "20170", "17") is refused, never read as
    // another year.
    if (core::InteroAmmesso(AnnoRiferimento->Text(), 100, 9999))
        return true;
    ui::MsgBox(MessaggioAnnoNonValido, ui::vbCritical);
    // The focus goes back to the year for correction, but only when the box can be seen.
    if (AnnoRiferimento->Visible())
        AnnoRiferimento->SetFocus();
    return false;
}

// Fills both date boxes with a month, or with the whole year when mese is not between 1 and 12.
// The boxes are written only after the first day has proved to be a date, so they change together
// or not at all.
void StatisticheVendita::ImpostaPeriodo(int mese, const QString& anno)
{
    if (mese >= 1 && mese <= 12) {
        const QString da = QStringLiteral("01/%1/%2").arg(mese).arg(anno);
        const QDate primo = core::DataDaTesto(da);
        if (!primo.isValid())
            return;  // a year that forms no date with the month leaves the period as it was
        QDate ultimo = primo;
        // Steps forward until the next day would fall in another month: from 1 February 2024 it
        // stops at the 29th, because one day more is 1 March.
        while (ultimo.addDays(1).month() == primo.month())
            ultimo = ultimo.addDays(1);
        // The start is written as composed, without a leading zero for the month ("01/2/2024"),
        // while the end gets the form of TestoData. Both are read back through DataDaTesto.
        daDataDoc->SetText(da);
        aDataDoc->SetText(core::TestoData(ultimo));
    } else {
        if (!core::DataDaTesto(QStringLiteral("01/01/") + anno).isValid())
            return;
        daDataDoc->SetText(QStringLiteral("01/01/") + anno);
        aDataDoc->SetText(QStringLiteral("31/12/") + anno);
    }
}

void StatisticheVendita::DataGotFocus(ui::TextBox* t)
{
    // An empty box proposes today's date on entry. Unless it is deleted it becomes a bound, since
    // leaving the box refreshes. The whole text is then selected, so that typing replaces it.
    if (t->Text().isEmpty())
        t->SetText(core::TestoData(ui::Clock::Today()));
    t->SetSelStart(0);
    t->SetSelLength(static_cast<int>(t->Text().size()));
}

void StatisticheVendita::DataLostFocus(ui::TextBox* t)
{
    QString testo = t->Text();
    // ControllaData takes the text by reference and can rewrite it, so the test that follows looks
    // at the result. A text that is still no date becomes today; an empty one stays empty and
    // means no bound.
    core::ControllaData(testo);
    if (!testo.isEmpty() && !core::EData(testo))
        testo = core::TestoData(ui::Clock::Today());
    t->SetText(testo);
    Aggiorna_Click();
}

void StatisticheVendita::DataDblClick(ui::TextBox* t)
{
    // The calendar hands its choice back through this shared text. It is emptied before the window
    // opens, so that closing it without a choice is not mistaken for an earlier date, and emptied
    // again after use.
    core::DataSelezionataCalendario.clear();
    ui::Forms::get<core::F_Calendario>().Show(ui::vbModal);
    if (!core::DataSelezionataCalendario.isEmpty()) {
        t->SetText(core::DataSelezionataCalendario);
        core::DataSelezionataCalendario.clear();
        Aggiorna_Click();
    }
}

void StatisticheVendita::ApplicaRaggruppamento()
{
    // Totals and discount columns belong to the document list, the zero-price option to the two
    // row groupings. Only the access to the controls changes: a disabled tick keeps its value and
    // is still saved.
    const bool lista = RaggruppaFatture->Value();
    VisTotali->SetEnabled(lista);
    TotPerCliente->SetEnabled(lista);
    PrezzoZero->SetEnabled(!lista);
    CSconto->SetVisible(lista);
    CScontoVal->SetVisible(lista);
}

void StatisticheVendita::Caricaimpostazioni_Click()
{
    caricamentoImpostazioni_ = true;
    RagSociale->SetText(core::LeggiVariabileStringa(K("Statistiche_RagSociale")));
    AnnoRiferimento->SetText(core::LeggiVariabileStringa(K("Statistiche_AnnoRiferimento")));
    Mese->SetText(core::LeggiVariabileStringa(K("Statistiche_Mese")));
    daDataDoc->SetText(core::LeggiVariabileStringa(K("Statistiche_daDataDoc")));
    aDataDoc->SetText(core::LeggiVariabileStringa(K("Statistiche_aDataDoc")));
    // Only a stored 1 ticks a box; any other number leaves it clear.
    const auto spunta = [](const char* chiave) {
        return core::LeggiVariabileNumerica(K(chiave)) == 1 ? ui::vbChecked : ui::vbUnchecked;
    };
    VisTotali->SetValue(spunta("Statistiche_VisTotali"));
    TotPerCliente->SetValue(spunta("Statistiche_TotPerCliente"));
    PrezzoZero->SetValue(spunta("Statistiche_PrezzoZero"));
    for (int r = 0; r < ListaDocumenti->Rows(); ++r) {
        const QString chiave = ChiaveTipoDocumento(ListaDocumenti->TextMatrix(r, 1));
        // The stored text only has to be non-empty to mark the row. A type whose key is empty has
        // no stored mark and stays unmarked.
        if (!chiave.isEmpty() && !core::LeggiVariabileStringa(chiave).isEmpty())
            SegnaRiga(r, true);
    }
    // Any text other than the two row groupings, an empty one included, selects the document list.
    const QString per = core::LeggiVariabileStringa(K("Statistiche_RaggruppaPer"));
    if (per == QStringLiteral("Articolo"))
        RaggruppaArticoli->SetValue(true);
    else if (per == QStringLiteral("Iva"))
        RaggruppaPerIva->SetValue(true);
    else
        RaggruppaFatture->SetValue(true);
    ApplicaRaggruppamento();
    // The flag has to be lowered before the refresh, which would otherwise return at once and
    // leave the window empty.
    caricamentoImpostazioni_ = false;
    Aggiorna_Click();
}

void StatisticheVendita::SalvaImpostazioni()
{
    const auto testo = [](const char* chiave, const QString& v) { return core::ScriviVariabileStringa(K(chiave), v); };
    const auto numero = [](const char* chiave, const ui::CheckBox* c) {
        return core::ScriviVariabileNumerica(K(chiave), c->Value() == ui::vbChecked ? 1 : 0);
    };
    const QString per = RaggruppaArticoli->Value() ? QStringLiteral("Articolo")
                        : RaggruppaPerIva->Value() ? QStringLiteral("Iva")
                                                   : QStringLiteral("Fatture");
    // The writes are chained, so the first one that fails ends the saving: the later settings and
    // all the type marks then keep their stored values. The two discount ticks are not among the
    // saved settings.
    if (!(testo("Statistiche_RagSociale", RagSociale->Text()) && testo("Statistiche_daDataDoc", daDataDoc->Text())
          && testo("Statistiche_aDataDoc", aDataDoc->Text()) && testo("Statistiche_Mese", Mese->Text())
          && testo("Statistiche_AnnoRiferimento", AnnoRiferimento->Text()) && testo("Statistiche_RaggruppaPer", per)
          && testo("Statistiche_daDocumentoMagazzino", QStringLiteral("Documento"))
          && testo("Statistiche_TipoArt", QString()) && numero("Statistiche_VisTotali", VisTotali)
          && numero("Statistiche_TotPerCliente", TotPerCliente) && numero("Statistiche_PrezzoZero", PrezzoZero)))
        return;
    // A type whose key would be too long loses only its own mark.
    for (int r = 0; r < ListaDocumenti->Rows(); ++r) {
        const QString tipo = ListaDocumenti->TextMatrix(r, 1);
        const QString chiave = ChiaveTipoDocumento(tipo);
        if (chiave.isEmpty())
            continue;
        // A marked type stores its own name and an unmarked one an empty text, which overwrites a
        // mark from an earlier session. Here too a failed write ends the loop.
        if (!core::ScriviVariabileStringa(chiave, TipoSegnato(r) ? tipo : QString()))
            return;
    }
}

// ---- print and opening a document ----------------------------------------------

QStringList StatisticheVendita::RigheStampa() const
{
    IntestazioneVendita h;
    // The print is built from what the window holds at this moment, not from a new query. Sums
    // left empty on the screen, as without full access, are therefore empty here too.
    h.perArticoliOIva = RaggruppaArticoli->Value() || RaggruppaPerIva->Value();
    h.daData = daDataDoc->Text();
    h.aData = aDataDoc->Text();
    h.ragSociale = RagSociale->Text();
    h.visTotali = VisTotali->Value() == ui::vbChecked;
    h.totPerCliente = TotPerCliente->Value() == ui::vbChecked;
    h.imponibileTot = ImponibileTot->Text();
    h.totaleTot = TotaleTot->Text();
    h.imponibileTotNetto = ImponibileTotNetto->Text();
    h.totaleTotNetto = TotaleTotNetto->Text();
    h.totSconto = TotSconto->Text();
    h.totScontoMerceVal = TotScontoMerceVal->Text();
    GrigliaStampa g;
    // The loop starts at row 0, so the captions are the first line handed to the print. Hidden
    // columns are passed on as well, with their width of 0.
    for (int r = 0; r < TestateFatt->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < TestateFatt->Cols(); ++c)
            celle << TestateFatt->TextMatrix(r, c);
        g.righe.push_back(celle);
    }
    // The print takes the layout's widths.
    for (int c = 0; c < TestateFatt->Cols(); ++c)
        g.larghezze.push_back(c < static_cast<int>(larghezzeLayout_.size()) ? larghezzeLayout_[static_cast<size_t>(c)]
                                                                           : TestateFatt->ColWidth(c));
    return RigheStampaVendita(ui::Clock::Today(), h, g);
}

void StatisticheVendita::Stampa_Click()
{
    // The tick counts only while the PDF frame is shown, that is, when a PDF printer was found on
    // loading.
    const bool pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
    const QStringList righe = RigheStampa();
    repFattura_.setDataFiles(0, core::FileArchivio(core::PercorsoDatabase));
    // The printer is set before the destination, so the preview chosen on the next line has the
    // last word.
    core::ImpostaStampante(repFattura_, pdf);
    repFattura_.setDestination(report::Destination::Preview);  // always shown first
    repFattura_.setReportFileName(QStringLiteral("Statistiche.rpt"));
    // The lines were gathered before the run and are written into the database that the report
    // hands to this function.
    repFattura_.run([&](db::Database& d) { core::ScriviRigheStampa(d, righe); });
    core::ScriviLogUtente(QStringLiteral("Stampate statistiche di vendita"));
}

void StatisticheVendita::TestateFatt_DblClick()
{
    // Only the document list has lines that stand for one document; a line grouped by article or
    // by rate has none to open.
    if (!RaggruppaFatture->Value())
        return;
    const int r = TestateFatt->Row();
    // Row 0 holds the captions, and the current row may lie beyond the last line.
    if (r < 1 || r >= TestateFatt->Rows())
        return;
    // A document is looked up by its date too, so a line without a valid date in column 1 is
    // passed over before any question is asked.
    if (!core::EData(TestateFatt->TextMatrix(r, 1)))
        return;
    if (ui::MsgBox(QStringLiteral("Carico il Documento a cui fa riferimento il movimento?"), ui::vbYesNo) != ui::vbYes)
        return;
    // Type, date and number go out as the texts of columns 0, 1 and 2, in the order the registered
    // function expects.
    if (apertura())
        apertura()(TestateFatt->TextMatrix(r, 0), TestateFatt->TextMatrix(r, 1), TestateFatt->TextMatrix(r, 2));
}

}  // namespace reports::statistics
