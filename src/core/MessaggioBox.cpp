/*
 * Shows a small message window whose look depends on a type name and which closes on a click or
 * when its time runs out. The constructor builds the controls for all the types at once, with
 * those not always needed parked below the visible area. MostraMessaggio drops any earlier window,
 * fills in the text and the duration, lets one AbilitaMsgbox method bring up the controls of the
 * type, and then shows the window. Form_Activate reads the duration back from Tempo, so it must be
 * set before the window is shown.
 */
#include "core/MessaggioBox.h"

#include "core/Globali.h"

#include <QApplication>
#include <QStyle>

namespace core {

namespace {

// The colours hold blue in the high byte and red in the low one: 0x00FFC0C0 is a pale blue, not a
// pink.
constexpr int Grigio = 0x00C8D0D4;
constexpr int Azzurro = 0x00FFC0C0;
constexpr int GialloChiaro = 0x00C0FFFF;

QPixmap icona(QStyle::StandardPixmap p)
{
    return QApplication::style()->standardIcon(p).pixmap(ui::px(495), ui::px(495));
}

// Runs one step and swallows whatever it throws, so that a failed adjustment does not keep the
// following ones, or the message itself, from going ahead.
template <class F>
void senzaErrori(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

}  // namespace

MessaggioBox::MessaggioBox() : Form(QStringLiteral("MessaggioBox"))
{
    SetCaption(NomeProgramma);
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(3795, 1350);
    const QString arial = QStringLiteral("Arial");
    // From -90 with a height of 1605 the frame reaches 1515, past the client height of 1350, so it
    // covers the whole window and takes the clicks on the bare background.
    Frame1 = AddFrame(QStringLiteral("Frame1"), {0, -90, 3795, 1605}, QString(), {.back = Grigio, .border = 0});
    Scritta = AddTextArea(QStringLiteral("Scritta"), {660, 210, 3015, 735}, QStringLiteral("...............\r\n"),
                          {.in = Frame1, .font = arial, .size = 9, .back = Grigio, .align = ui::vbCenter, .border = 0,
                           .locked = true});
    Shape1 = AddShape(QStringLiteral("Shape1"), {120, 1050, 3555, 165}, {.in = Frame1});
    Shape1->SetFillStyle(ui::vbFSSolid);
    Shape1->SetFillColor(Azzurro);
    Shape1->SetBorderColor(Azzurro);
    auto immagine = [&](const char* nome, const ui::Twips& at, QStyle::StandardPixmap p) {
        ui::Image* i = AddImage(QString::fromLatin1(nome), at, {.back = Grigio, .border = 0, .visible = false});
        i->SetPicture(icona(p));
        return i;
    };
    // The images wait hidden with their tops at 1530 or lower, outside the client height of 1350,
    // until mostraImmagine moves one into view.
    Immagineok = immagine("Immagineok", {30, 2700, 495, 495}, QStyle::SP_DialogApplyButton);
    ImmagineInformazione = immagine("ImmagineInformazione", {540, 2580, 495, 495}, QStyle::SP_MessageBoxInformation);
    ImmagineErrore = immagine("ImmagineErrore", {30, 1530, 495, 495}, QStyle::SP_MessageBoxCritical);
    ImmagineDomanda = immagine("ImmagineDomanda", {30, 2040, 495, 495}, QStyle::SP_MessageBoxQuestion);
    ImmagineAttenzione = immagine("ImmagineAttenzione", {30, 3210, 495, 495}, QStyle::SP_MessageBoxWarning);
    const ui::Look bottone{.font = arial, .size = 9, .bold = true, .visible = false};
    Si = AddButton(QStringLiteral("Si"), {630, 3360, 945, 345}, QStringLiteral("Si"), bottone);
    No = AddButton(QStringLiteral("No"), {1590, 3360, 945, 345}, QStringLiteral("No"), bottone);
    Annulla = AddButton(QStringLiteral("Annulla"), {2550, 3360, 945, 345}, QStringLiteral("Annulla"), bottone);
    Ok = AddButton(QStringLiteral("Ok"), {2520, 3840, 945, 345}, QStringLiteral("Ok"),
                   {.font = arial, .size = 9, .bold = true});
    CampoInput = AddTextBox(QStringLiteral("CampoInput"), {330, 3840, 2025, 345}, QString(), {.visible = false});
    // Tempo is never moved into view: it only carries the duration, as text, from MostraMessaggio
    // to Form_Activate.
    Tempo = AddTextBox(QStringLiteral("Tempo"), {570, 1530, 1215, 285});
    durata = AddTimer(QStringLiteral("durata"), 600, false);

    durata->Tick = [this] { chiudi(); };
    Frame1->Click = [this] { chiudi(); };
    Scritta->Click = [this] { chiudi(); };
    Scritta->MouseDown = [this](int, int, double, double) { chiudi(); };
    for (ui::Image* i : {Immagineok, ImmagineErrore, ImmagineDomanda, ImmagineAttenzione})
        i->Click = [this] { chiudi(); };
    for (ui::CommandButton* b : {Si, No, Annulla, Ok})
        b->Click = [this] { chiudi(); };
}

void MessaggioBox::Form_Load()
{
    senzaErrori([&] { CenterOnScreen(); });
}

// Starts the countdown in milliseconds: "2000" closes the window after two seconds. Text that is
// empty or not a number converts to 0, and like a zero or negative duration it leaves the window
// up until it is closed by hand.
void MessaggioBox::Form_Activate()
{
    const int ms = Tempo->Text().toInt();
    if (ms > 0) {
        durata->SetInterval(ms);
        durata->SetEnabled(true);
    } else {
        durata->SetEnabled(false);
    }
}

void MessaggioBox::Form_Click() { chiudi(); }

// The timer stops before the unload, so that no tick asks to close a window already closing.
void MessaggioBox::chiudi()
{
    durata->SetEnabled(false);
    Unload();
}

// The images are not placed inside Frame1, which covers the client area, so the chosen one must be
// raised to be seen in front of it.
void MessaggioBox::mostraImmagine(ui::Image* immagine)
{
    senzaErrori([&] { immagine->Move(120, 360); });
    senzaErrori([&] { immagine->SetVisible(true); });
    senzaErrori([&] { immagine->raise(); });
}

// The text starts lower but still ends where it did, at 945 (480 + 465, before 210 + 735), clear
// of the bar at 1050.
void MessaggioBox::AbilitaMsgboxConferma()
{
    senzaErrori([&] { Scritta->SetTop(480); });
    senzaErrori([&] { Scritta->SetHeight(465); });
    mostraImmagine(Immagineok);
}

void MessaggioBox::AbilitaMsgboxInformazione()
{
    senzaErrori([&] { Scritta->SetTop(480); });
    senzaErrori([&] { Scritta->SetHeight(465); });
    mostraImmagine(ImmagineInformazione);
}

void MessaggioBox::AbilitaMsgboxErrore()
{
    senzaErrori([&] { Scritta->SetTop(240); });
    senzaErrori([&] { Scritta->SetHeight(735); });
    mostraImmagine(ImmagineErrore);
    senzaErrori([&] { ui::Beep(); });
}

// The three buttons come up from their parked place to one row: each is 945 wide, so steps of 960
// leave a gap of 15, and their bottom at 1305 stays within the client height.
void MessaggioBox::AbilitaMsgboxDomanda()
{
    senzaErrori([&] { Scritta->SetTop(480); });
    senzaErrori([&] { Scritta->SetHeight(465); });
    mostraImmagine(ImmagineDomanda);
    senzaErrori([&] { Si->Move(480, 960); });
    senzaErrori([&] { No->Move(1440, 960); });
    senzaErrori([&] { Annulla->Move(2400, 960); });
    for (ui::CommandButton* b : {Si, No, Annulla})
        senzaErrori([&] { b->SetVisible(true); });
}

// No image is shown for this type, so the text takes the full width from 120 to 3675.
void MessaggioBox::AbilitaMsgboxInputBox()
{
    senzaErrori([&] { Scritta->Move(120, 480, 3555, 465); });
    senzaErrori([&] { CampoInput->Move(390, 960); });
    senzaErrori([&] { Ok->Move(2430, 960); });
    senzaErrori([&] { CampoInput->SetVisible(true); });
    senzaErrori([&] { Ok->SetVisible(true); });
}

// An unknown tipo (the comparison is case-sensitive) shows the text with no image and no extra
// controls. Exceptions end here, so a caller is not told when a message could not be shown.
void MostraMessaggio(const QString& tipo, const QString& testo, int durata, int modale)
{
    try {
        // Each message starts from the window's initial state.
        if (ui::Forms::find<MessaggioBox>())
            ui::Forms::Unload<MessaggioBox>();
        MessaggioBox& m = ui::Forms::get<MessaggioBox>();
        senzaErrori([&] { m.Scritta->SetText(testo); });
        senzaErrori([&] { m.Tempo->SetText(QString::number(durata)); });
        if (tipo == QLatin1String("Conferma")) {
            m.AbilitaMsgboxConferma();
        } else if (tipo == QLatin1String("Informazione")) {
            m.AbilitaMsgboxInformazione();
            senzaErrori([&] { m.Frame1->SetBackColor(GialloChiaro); });
            senzaErrori([&] { m.Scritta->SetBackColor(GialloChiaro); });
        } else if (tipo == QLatin1String("Errore")) {
            m.AbilitaMsgboxErrore();
        } else if (tipo == QLatin1String("Domanda")) {
            m.AbilitaMsgboxDomanda();
        } else if (tipo == QLatin1String("InputBox")) {
            m.AbilitaMsgboxInputBox();
        }
        // Only 1 waits for the window to close; with other values the call returns while the
        // message is still up, and the next message replaces it.
        if (modale == 1) {
            // The window may be destroyed while the modal call runs, so it is looked at again only
            // through a pointer that turns null by itself.
            QPointer<MessaggioBox> guardia(&m);
            m.Show(ui::vbModal);
            if (guardia && guardia->IsLoaded())
                guardia->Unload();  // the call returns once the window has closed
        } else {
            m.Show(ui::vbModeless);
        }
    } catch (...) {
    }
}

}  // namespace core
