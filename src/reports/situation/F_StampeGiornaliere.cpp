/*
 * Runs two prints for a single day, the beach preparation list and the equipment situation, each
 * from its own window. The common base draws the booking choice and the bottom frame, stores that
 * choice and carries out the print, while each derived window adds its date and boxes and supplies
 * the lines through PreparaStampa. The base handlers use controls made by the derived
 * constructors, so these must create DataGiorno and call CreaScelta and CreaFondo before any
 * handler or Form_Load runs. Settings are read at load and written back at unload, not at each
 * click.
 */
#include "reports/situation/F_StampeGiornaliere.h"

#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "reports/situation/StampaSituazione.h"

#include <cmath>

namespace reports::situation {

namespace {

constexpr int Grigio = 0x00C8D0D4;
constexpr int Azzurro = 0x00FFC0C0;

QString S(const char* s) { return QString::fromUtf8(s); }

ui::Look Grassetto(QWidget* in, std::optional<int> sfondo = {})
{
    return {.in = in, .font = S("Arial"), .size = 9, .bold = true, .back = sfondo};
}

ui::Label* Titolo(ui::Form& f, const ui::Twips& at, const QString& testo, QWidget* in)
{
    return f.AddLabel(S("Label4"), at, testo,
                      {.in = in, .font = S("Arial"), .size = 9.75, .bold = true, .back = 0x00404040, .fore = 0x0000FFFF,
                       .align = ui::vbCenter, .border = 1});
}

// A flat coloured strip behind other controls. Back and fill get the same colour and the border is
// switched off, so no outline shows; a null container puts it on the form itself.
ui::Shape* Banda(ui::Form& f, const QString& nome, const ui::Twips& at, int colore, QWidget* in = nullptr)
{
    ui::Shape* s = f.AddShape(nome, at, {.in = in, .back = colore, .backStyle = ui::vbOpaque});
    s->SetFillStyle(ui::vbFSSolid);
    s->SetFillColor(colore);
    s->SetBorderStyle(0);
    return s;
}

// Reads a stored number as a check state. Rounding guards the conversion, since a plain cast would
// turn 0.9999 into 0 instead of 1.
int Letto(const QString& chiave) { return static_cast<int>(std::lround(core::LeggiVariabileNumerica(chiave))); }

// Prefixes of the stored names. The preparation window uses its own for all its settings; the
// equipment window uses its own only for the booking choice, and keeps its two boxes under
// separate F_SGA_ names.
const QString PrefissoPreparazione = S("F_StampaDettagliataGiornaliera_");
const QString PrefissoAttrezzature = S("F_StampaSituazioneGiornalieraAttrezzatura_");

}  // namespace

// ---- what both windows share ---------------------------------------------------

F_StampaGiornaliera::F_StampaGiornaliera(const QString& nome, const QString& modello, const QString& log,
                                         const QString& chiavi)
    : Form(nome), modello_(modello), log_(log), chiavi_(chiavi)
{
    // Only the template name, log text and key prefix are set at this point. The controls do not
    // exist until the derived constructor's body creates them, so nothing here may touch them.
    SetCaption(QString());
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
}

// Draws the booking choice below yFascia and returns the band, which each window keeps in a
// different member. The positions in xOpzioni are in the order Tutte, SoloAperte, SoloChiuse.
ui::Shape* F_StampaGiornaliera::CreaScelta(const QString& banda, double yFascia, double larghezza,
                                           const double (&xOpzioni)[3], double wSoloChiuse)
{
    Label16 = AddLabel(S("Label16"), {30, yFascia, larghezza, 270}, S("PRENOTAZIONI"),
                       {.font = S("Arial"), .size = 9, .bold = true, .back = 0x00808080, .fore = 0x00FFFFFF,
                        .align = ui::vbCenter, .border = 1});
    // Everything below the heading follows from yFascia: with 1500 the heading ends at 1770, the
    // band runs from 1800 to 2115 and the options start at 1830.
    const double y = yFascia + 300;
    ui::Shape* sfondo = Banda(*this, banda, {30, y, larghezza, 315}, Azzurro);
    Tutte = AddOptionButton(S("Tutte"), {xOpzioni[0], y + 30, 795, 255}, S("Tutte"), Grassetto(nullptr, Azzurro));
    SoloAperte = AddOptionButton(S("SoloAperte"), {xOpzioni[1], y + 30, 1305, 255}, S("Solo Aperte"),
                                 Grassetto(nullptr, Azzurro));
    SoloChiuse = AddOptionButton(S("SoloChiuse"), {xOpzioni[2], y + 30, wSoloChiuse, 255}, S("Solo Chiuse"),
                                 Grassetto(nullptr, Azzurro));
    return sfondo;
}

// Builds the bottom frame, with x moving the PDF box and the buttons together: at 1230 the PDF box
// starts at 1230, the printer button at 2160, Stampa at 2430 and Esci at 3870. Frame2 comes first
// because the others are placed inside it.
void F_StampaGiornaliera::CreaFondo(const ui::Twips& frame, double x)
{
    Frame2 = AddFrame(S("Frame2"), frame, {}, {.back = Grigio});
    Command6 = AddButton(S("Command6"), {x + 930, 150, 285, 795}, S("S"),
                         {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio,
                          .tip = S("SELEZIONA STAMPANTE PREDEFINITA")});
    StampaPdf = AddFrame(S("StampaPdf"), {x, 120, 915, 825}, S("PDF"),
                         {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio, .visible = false});
    // Placed in StampaPdf, as is the icon, so showing or hiding that one frame is enough for both.
    AbilitaStampaPdf = AddCheckBox(S("AbilitaStampaPdf"), {60, 360, 225, 225}, {}, {.in = StampaPdf});
    Picture1 = AddPictureBox(S("Picture1"), {300, 300, 525, 480}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ui::ThemeIcon(S("ondaris-pdf")).pixmap(32, 32));
    Stampa = AddButton(S("Stampa"), {x + 1200, 150, 1455, 795}, S("Stampa"), Grassetto(Frame2, Grigio));
    Fine = AddButton(S("Fine"), {x + 2640, 150, 975, 795}, S("Esci"), Grassetto(Frame2, Grigio));
    Shape3 = Banda(*this, S("Shape3"), {90, 990, 4755, 135}, 0x00808080, Frame2);
    IconaPulsante(Stampa, S("printer"));
    IconaPulsante(Fine, S("application-exit"));

    Command6->Click = [] { SelezionaStampante(); };
    Picture1->Click = [this] { Picture1_Click(); };
    Stampa->Click = [this] { Stampa_Click(); };
    Fine->Click = [this] { Unload(); };
}

// Selects the option whose stored flag is true. If several flags were true, the last in the list
// would stay selected, as option buttons in one group exclude each other.
void F_StampaGiornaliera::RipristinaScelta()
{
    const std::pair<ui::OptionButton*, const char*> scelte[] = {{Tutte, "Tutte"}, {SoloAperte, "SoloAperte"}, {SoloChiuse, "SoloChiuse"}};
    for (const auto& [o, nome] : scelte)
        if (core::LeggiVariabileBoolean(chiavi_ + S(nome)))
            o->SetValue(true);
    // With no flag stored as true, Tutte is selected, so the window does not open without a
    // booking choice.
    if (!Tutte->Value() && !SoloAperte->Value() && !SoloChiuse->Value())
        Tutte->SetValue(true);
}

// Writes all three flags, including the false ones. After a change from Tutte to SoloChiuse the
// stored values are false, false, true; writing only the chosen one would leave the old flag true
// for RipristinaScelta to find.
void F_StampaGiornaliera::SalvaScelta()
{
    core::ScriviVariabileBoolean(chiavi_ + S("Tutte"), Tutte->Value());
    core::ScriviVariabileBoolean(chiavi_ + S("SoloAperte"), SoloAperte->Value());
    core::ScriviVariabileBoolean(chiavi_ + S("SoloChiuse"), SoloChiuse->Value());
}

void F_StampaGiornaliera::oggi_Click() { DataGiorno->SetValue(ui::Clock::Today()); }

void F_StampaGiornaliera::Picture1_Click()
{
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
}

// The tick counts only while the frame is visible, which Form_Load allows only when a PDF printer
// is found.
bool F_StampaGiornaliera::StampaSuPdf() const
{
    return StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
}

// Runs the print for either window: the base supplies the template, the date parameter and the
// destination, and the derived PreparaStampa composes the lines on the connection it is handed.
// The day is read once for both the parameter and the log, and the log line is written only if
// EseguiStampa returns without throwing.
void F_StampaGiornaliera::Stampa_Click()
{
    const QDate giorno = DataGiorno->Value();
    EseguiStampa(stampaGen_, modello_, {ParametroData(S("DataGiorno"), giorno)}, StampaSuPdf(),
                 [this](db::Database& d) { return PreparaStampa(d); });
    core::ScriviLogUtente(log_ + core::TestoData(giorno));
}

// ---- daily preparation ---------------------------------------------------------

F_StampaDettagliataGiornaliera::F_StampaDettagliataGiornaliera()
    : F_StampaGiornaliera(S("F_StampaDettagliataGiornaliera"), S("StampaDettagliataSituazioneSpiaggia.rpt"),
                          S("Stampata dettagliata situazione spiaggia data: "), PrefissoPreparazione)
{
    SetClientSize(4995, 3390);
    SetBackColor(Grigio);
    Frame1 = AddFrame(S("Frame1"), {30, 30, 4935, 1425}, {}, {.back = Grigio});
    Label4 = Titolo(*this, {60, 0, 4815, 300}, S("PREPARAZIONE  GIORNALIERA  SPIAGGIA"), Frame1);
    InApertura = AddCheckBox(S("InApertura"), {90, 360, 4785, 225}, S("Prenotazioni in Apertura / Attrezzature da Aggiugere"),
                             Grassetto(Frame1, Grigio));
    InChiusura = AddCheckBox(S("InChiusura"), {90, 630, 4695, 225}, S("Prenotazioni in Chiusura / Attrezzature da Togliere"),
                             Grassetto(Frame1, Grigio));
    // The base declares no date field of its own making: its today and print handlers work on the
    // one created here, so this line cannot be dropped or moved to another member.
    DataGiorno = AddDatePicker(S("DataGiorno"), {450, 990, 3075, 345}, Grassetto(Frame1));
    oggi = AddButton(S("oggi"), {3540, 990, 1035, 345}, {}, {.in = Frame1, .back = Grigio, .tip = S("IMPOSTA DATA ODIERNA")});
    IconaPulsante(oggi, S("x-office-calendar"), S("Oggi"));
    // In this window the band of the booking choice is Shape2, whereas the equipment window calls
    // it Shape1; that is why CreaScelta takes the name and returns the shape.
    Shape2 = CreaScelta(S("Shape2"), 1500, 4935, {150, 1710, 3450}, 1365);
    CreaFondo({30, 2160, 4935, 1185}, 1230);
    // Connected here because the button is created by this constructor and not by CreaFondo.
    oggi->Click = [this] { oggi_Click(); };
}

// Starts from today's date and the settings saved at the last unload.
void F_StampaDettagliataGiornaliera::Form_Load()
{
    CenterOnScreen(-200);
    DataGiorno->SetValue(ui::Clock::Today());
    InApertura->SetValue(Letto(PrefissoPreparazione + S("InApertura")));
    InChiusura->SetValue(Letto(PrefissoPreparazione + S("InChiusura")));
    RipristinaScelta();
    // If neither part was saved as ticked, both are switched on: stored values 0 and 0 open as 1
    // and 1. The test runs only at load, so the user can still untick both afterwards.
    if (InApertura->Value() != ui::vbChecked && InChiusura->Value() != ui::vbChecked) {
        InApertura->SetValue(ui::vbChecked);
        InChiusura->SetValue(ui::vbChecked);
    }
    StampaPdf->SetVisible(core::TrovaStampantePdf());
}

void F_StampaDettagliataGiornaliera::Form_Activate()
{
    // A Qt widget reports itself visible only when its parents are shown too, so focus is not
    // requested for a button that is not yet on screen.
    if (Stampa->widget()->isVisible())
        Stampa->SetFocus();
}

// Saves the settings under the same names Form_Load reads. The argument is left unnamed and
// untouched, so this method does not influence the closing.
void F_StampaDettagliataGiornaliera::Form_Unload(int&)
{
    core::ScriviVariabileNumerica(PrefissoPreparazione + S("InApertura"), InApertura->Value());
    core::ScriviVariabileNumerica(PrefissoPreparazione + S("InChiusura"), InChiusura->Value());
    SalvaScelta();
}

// Reads the controls when the print asks for the lines, so the list reflects the window at that
// moment.
Righe F_StampaDettagliataGiornaliera::PreparaStampa(db::Database& d) const
{
    return ComponiPreparazione(d, DataGiorno->Value(), InApertura->Value() == ui::vbChecked,
                               InChiusura->Value() == ui::vbChecked, Filtro(Tutte, SoloChiuse));
}

// ---- daily equipment situation -------------------------------------------------

F_StampaSituazioneGiornalieraAttrezzatura::F_StampaSituazioneGiornalieraAttrezzatura()
    : F_StampaGiornaliera(S("F_StampaSituazioneGiornalieraAttrezzatura"), S("StampaSituazioneGiornalieraAttrezzature.rpt"),
                          S("Stampata situazione giornaliera attrezzature del: "), PrefissoAttrezzature)
{
    SetClientSize(4935, 3315);
    Frame1 = AddFrame(S("Frame1"), {30, 30, 4875, 1395}, {}, {.back = Grigio});
    Label4 = Titolo(*this, {60, 0, 4755, 300}, S("SITUAZIONE  GIORNALIERA  ATTREZZATURE"), Frame1);
    DataGiorno = AddDatePicker(S("DataGiorno"), {300, 480, 3075, 345}, Grassetto(Frame1));
    oggi = AddButton(S("oggi"), {3390, 480, 1035, 345}, {}, {.in = Frame1, .back = Grigio, .tip = S("IMPOSTA DATA ODIERNA")});
    IconaPulsante(oggi, S("x-office-calendar"), S("Oggi"));
    // This band lies behind the two inclusion boxes, inside Frame1; the one for the booking choice
    // is made further down as Shape1.
    Shape2 = Banda(*this, S("Shape2"), {270, 960, 4185, 315}, Azzurro, Frame1);
    IncludiPacchetti = AddCheckBox(S("IncludiPacchetti"), {360, 1000, 2115, 225}, S("Includi Pacchetti"),
                                   Grassetto(Frame1, Azzurro));
    IncludiArticoli = AddCheckBox(S("IncludiArticoli"), {2490, 1000, 1935, 225}, S("Includi Articoli"),
                                  Grassetto(Frame1, Azzurro));
    Shape1 = CreaScelta(S("Shape1"), 1470, 4875, {90, 1470, 3180}, 1365);
    CreaFondo({30, 2100, 4875, 1185}, 1200);
    oggi->Click = [this] { oggi_Click(); };
}

// Restores the saved settings with today's date. Unlike the preparation window, there is no
// fallback for the two boxes, so both may open unticked.
void F_StampaSituazioneGiornalieraAttrezzatura::Form_Load()
{
    CenterOnScreen(-200);
    DataGiorno->SetValue(ui::Clock::Today());
    IncludiPacchetti->SetValue(Letto(S("F_SGA_IncludiPacchetti")));
    IncludiArticoli->SetValue(Letto(S("F_SGA_IncludiArticoli")));
    RipristinaScelta();
    StampaPdf->SetVisible(core::TrovaStampantePdf());
}

// Saves each box as 1 or 0, so any state other than ticked is stored as 0. The names must stay
// equal to those in Form_Load, or the boxes would no longer be restored.
void F_StampaSituazioneGiornalieraAttrezzatura::Form_Unload(int&)
{
    core::ScriviVariabileNumerica(S("F_SGA_IncludiPacchetti"), IncludiPacchetti->Value() == ui::vbChecked ? 1 : 0);
    core::ScriviVariabileNumerica(S("F_SGA_IncludiArticoli"), IncludiArticoli->Value() == ui::vbChecked ? 1 : 0);
    SalvaScelta();
}

// Passes the two inclusion boxes as separate flags, so packages and articles can be asked for
// independently, together with the booking choice.
Righe F_StampaSituazioneGiornalieraAttrezzatura::PreparaStampa(db::Database& d) const
{
    return ComponiAttrezzatureGiornaliere(d, DataGiorno->Value(), IncludiPacchetti->Value() == ui::vbChecked,
                                          IncludiArticoli->Value() == ui::vbChecked, Filtro(Tutte, SoloChiuse));
}

}  // namespace reports::situation
