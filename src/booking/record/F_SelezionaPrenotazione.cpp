/*
 * Lets the user pick one of the open bookings that hold a given place in a given period, and
 * passes its index on through core::IndicePrenotazioneDaAprire. The place and the period must be
 * in NumeroArticolo, CodiceArticolo, Dal and Al before Aggiorna_Click runs; it reads the
 * movements, fills the grid and colours each row by payment state. A click on a row copies the
 * booking's index to the hidden Indice box, whose change enables the load button. Loading stores
 * that index, while cancelling or using the close box stores 0.
 */
#include "booking/record/F_SelezionaPrenotazione.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"

namespace booking {

using namespace ui;

namespace {
const QString kArial = QStringLiteral("Arial");
QString S(const char* s) { return QString::fromUtf8(s); }
// Colours are written in the order blue, green, red: 0x00C0FFFF has full green and red and is
// yellow, 0x008080FF has full red and is a light red.
constexpr int kVerde = 0x00C0FFC0;
constexpr int kGiallo = 0x00C0FFFF;
constexpr int kRosso = 0x008080FF;
}  // namespace

// Builds the controls and ties their events to the methods below. Nothing is read from the archive
// here.
F_SelezionaPrenotazione::F_SelezionaPrenotazione() : Form(QStringLiteral("F_SelezionaPrenotazione"))
{
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetCaption(QString());
    SetClientSize(3330, 6480);
    Titolo = AddLabel(S("Titolo"), {60, 60, 3195, 270}, S("PRENOTAZIONI ARTICOLO"),
                      {.font = kArial, .size = 9, .bold = true, .back = 0x00404040, .fore = 0xFFFFFF, .align = vbCenter});
    // One row for the headings and eight columns, the number that Aggiorna_Click fills.
    RigheArt = AddFlexGrid(S("RigheArt"), {60, 330, 3195, 2955}, 1, 8, {.font = kArial, .size = 8});
    RigheArt->SetFixedCols(0);
    const Look leg{.font = kArial, .size = 8};
    SVerde = AddShape(S("SVerde"), {60, 3375, 495, 195}, {.back = kVerde, .backStyle = vbOpaque});
    LVerde = AddLabel(S("LVerde"), {615, 3360, 2640, 225}, S("Prenotazione Saldata"), leg);
    SGiallo = AddShape(S("SGiallo"), {60, 3645, 495, 195}, {.back = kGiallo, .backStyle = vbOpaque});
    LGiallo = AddLabel(S("LGiallo"), {615, 3630, 2640, 225}, S("Prenotazione con Acconto"), leg);
    SRosso = AddShape(S("SRosso"), {60, 3915, 495, 195}, {.back = kRosso, .backStyle = vbOpaque});
    LRosso = AddLabel(S("LRosso"), {615, 3900, 2640, 225}, S("Prenotazione non Saldata"), leg);
    Line1 = AddLine(S("Line1"), 60, 4200, 3255, 4200);
    Label1 = AddLabel(S("Label1"), {60, 4260, 3195, 225}, S("Numero Articolo Selezionato"),
                      {.font = kArial, .size = 8, .bold = true, .align = vbCenter});
    NumeroArticolo = AddTextBox(S("NumeroArticolo"), {60, 4500, 3195, 345}, QString(),
                                {.font = kArial, .size = 12, .bold = true, .back = 0x00C0FFFF, .align = vbCenter,
                                 .enabled = false});
    // This box and the two date boxes after it are never shown; they only carry the search values
    // to Aggiorna_Click.
    CodiceArticolo = AddTextBox(S("CodiceArticolo"), {60, 4500, 100, 100}, QString(),
                                {.visible = false, .enabled = false});
    Dal = AddTextBox(S("Dal"), {60, 4500, 100, 100}, QString(), {.visible = false, .enabled = false});
    Al = AddTextBox(S("Al"), {60, 4500, 100, 100}, QString(), {.visible = false, .enabled = false});
    // Hidden holder of the chosen booking's index. Writing to it is what switches the load button
    // on or off, through Indice_Change.
    Indice = AddComboBox(S("Indice"), {60, 4500, 100, 100}, QString(), {.visible = false});
    Command1 = AddButton(S("Command1"), {60, 4920, 3195, 555}, S("CARICA PRENOTAZIONE"),
                         {.font = kArial, .size = 9, .bold = true, .back = 0x00C8D0D4, .enabled = false});
    Fine = AddButton(S("Fine"), {60, 5520, 3195, 555}, S("ANNULLA"), {.font = kArial, .size = 9, .bold = true});
    Aggiorna = AddButton(S("Aggiorna"), {0, 0, 100, 100}, S("Aggiorna"), {.visible = false});
    DimensionaGriglia = AddButton(S("DimensionaGriglia"), {0, 0, 100, 100}, S("DimensionaGriglia"), {.visible = false});
    Barra = AddShape(S("Barra"), {0, 6120, 3330, 360}, {.back = 0x00808080, .backStyle = vbOpaque});

    Aggiorna->Click = [this] { Aggiorna_Click(); };
    DimensionaGriglia->Click = [this] { DimensionaGriglia_Click(); };
    RigheArt->Click = [this] { RigheArt_Click(); };
    RigheArt->KeyPress = [this](int& k) { RigheArt_KeyPress(k); };
    Indice->Change = [this] { Indice_Change(); };
    Command1->Click = [this] { Command1_Click(); };
    Fine->Click = [this] { Fine_Click(); };
}

void F_SelezionaPrenotazione::Form_Load() { CenterOnScreen(-200); }

// Closing is never prevented. The two buttons set scelta_ before unloading; the close box does
// not, and then the shared index is set to 0 so that no earlier value is taken as a choice.
void F_SelezionaPrenotazione::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Cancel = 0;
    // The close box answers as "ANNULLA".
    if (!scelta_ && UnloadMode == vbFormControlMenu)
        core::IndicePrenotazioneDaAprire = 0;
}

// Reads the matching movements into memory and closes the archive before filling the grid. Rows
// are coloured once they exist, and the columns are sized last.
void F_SelezionaPrenotazione::Aggiorna_Click()
{
    // Hidden while it is rebuilt, so that the user does not see it half filled.
    RigheArt->SetVisible(false);
    RigheArt->SetRows(1);
    struct Riga {
        int indice, prenotazione;
        QString tipo, numero, codice, dal, al;
    };
    std::vector<Riga> righe;
    const QDate d = core::DataDaTesto(Dal->Text());
    const QDate a = core::DataDaTesto(Al->Text());
    core::Archivio arc = core::Archivio::Apri();
    core::Esegui([&] {
        // Emptied inside the body, so that running it again could not double the rows.
        righe.clear();
        // A movement matches if it covers the first day asked, covers the last day, or lies wholly
        // inside the period, ends included. For 10/07-20/07, 05/07-12/07 matches the first test,
        // 18/07-25/07 the second and 12/07-15/07 the third, while 21/07-25/07 matches none.
        db::Recordset rs = arc->OpenRecordset(
            S("SELECT Indice, IndicePrenotazioneAssociata, Tipo, Numero, CodiceArticolo, Dal, Al "
              "FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo' AND Numero = ? AND CodiceArticolo = ? "
              "AND ((datevalue(Dal) <= datevalue(?) AND datevalue(Al) >= datevalue(?)) "
              "OR (datevalue(Dal) <= datevalue(?) AND datevalue(Al) >= datevalue(?)) "
              "OR (datevalue(Dal) >= datevalue(?) AND datevalue(Al) <= datevalue(?))) "
              "AND Stato = 'Aperto' ORDER BY Dal, Indice"),
            {NumeroArticolo->Text(), CodiceArticolo->Text(), d, d, a, a, d, a});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QDateTime dal = db::toDate(rs.Fields(5));
            const QDateTime al = db::toDate(rs.Fields(6));
            righe.push_back({db::toLong(rs.Fields(0)), db::toLong(rs.Fields(1)), db::toText(rs.Fields(2)),
                             db::toText(rs.Fields(3)), db::toText(rs.Fields(4)), core::TestoData(dal.date()),
                             core::TestoData(al.date())});
        }
    });
    arc.Chiudi();
    const char* titoli[] = {"indice", "indiceprenotazioneassociata", "tipo", "numero", "codicearticolo", "dal", "al", ""};
    // One row more than the movements, for the headings. With no result only the headings remain.
    RigheArt->SetRows(static_cast<int>(righe.size()) + 1);
    for (int c = 0; c < 8; ++c)
        RigheArt->SetTextMatrix(0, c, S(titoli[c]));
    for (size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const Riga& x = righe[i];
        const QString celle[] = {QString::number(x.indice), QString::number(x.prenotazione), x.tipo, x.numero,
                                 x.codice, x.dal, x.al, QString()};
        for (int c = 0; c < 8; ++c)
            RigheArt->SetTextMatrix(r, c, celle[c]);
    }
    // Column 1 is the index of the booking; column 0 is that of the movement and would look up the
    // wrong record.
    for (int r = 1; r < RigheArt->Rows(); ++r)
        ControllaStatoPagamentoPrenotazione(static_cast<int>(core::Val(RigheArt->TextMatrix(r, 1))), r);
    RigheArt->SetVisible(true);
    DimensionaGriglia_Click();
}

// Looks up the booking of a row and colours the row by what has been paid. A booking not found, or
// with no value in Saldato, leaves the row without colour.
void F_SelezionaPrenotazione::ControllaStatoPagamentoPrenotazione(int indice, int riga)
{
    db::Value saldato, acconto;
    bool trovata = false;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            S("SELECT Saldato, TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
        trovata = !rs.Eof();
        if (trovata) {
            saldato = rs.Fields(0);
            acconto = rs.Fields(1);
        }
    });
    a.Chiudi();
    if (!trovata || saldato.isNull() || !saldato.isValid())
        return;
    // 1 is settled and gives green whatever the deposit. With 0, a deposit of 50 gives yellow and
    // one of 0 gives red; a null deposit gives no colour, as it is not taken for zero.
    const int s = db::toLong(saldato);
    const bool conAcconto = !acconto.isNull() && acconto.isValid();
    if (s == 1)
        ColoraRiga(riga, S("verde"));
    else if (s == 0 && conAcconto && db::toDouble(acconto) != 0)
        ColoraRiga(riga, S("giallo"));
    else if (s == 0 && conAcconto && db::toDouble(acconto) == 0)
        ColoraRiga(riga, S("rosso"));
}

// Paints the whole row, hidden columns included. The heading row, a row beyond the grid and an
// unknown colour name are ignored.
void F_SelezionaPrenotazione::ColoraRiga(int riga, const QString& colore)
{
    if (riga <= 0 || riga >= RigheArt->Rows())
        return;
    int c = 0;
    if (colore == QLatin1String("verde"))
        c = kVerde;
    else if (colore == QLatin1String("giallo"))
        c = kGiallo;
    else if (colore == QLatin1String("rosso"))
        c = kRosso;
    else
        return;
    for (int col = 0; col < RigheArt->Cols(); ++col)
        RigheArt->SetCellBackColorAt(riga, col, c);
}

// Columns 0 to 4 get no width but keep their text, and RigheArt_Click still reads the booking
// index from column 1. The visible ones take 1200 + 1200 + 450 = 2850 of the grid's 3195.
void F_SelezionaPrenotazione::DimensionaGriglia_Click()
{
    RigheArt->SetVisible(false);
    for (int c = 0; c <= 4; ++c)
        RigheArt->SetColWidth(c, 0);
    // Replaces the plain heading written by Aggiorna_Click, so this method has to run after the
    // fill.
    RigheArt->SetTextMatrix(0, 5, S("Dal"));
    RigheArt->SetColWidth(5, 1200);
    RigheArt->SetTextMatrix(0, 6, S("Al"));
    RigheArt->SetColWidth(6, 1200);
    RigheArt->SetTextMatrix(0, 7, S(" X "));
    RigheArt->SetColAlignment(7, flexAlignCenterCenter);
    RigheArt->SetColWidth(7, 450);
    RigheArt->SetVisible(true);
}

// Chooses the booking of the clicked row; a click on the headings does nothing.
void F_SelezionaPrenotazione::RigheArt_Click()
{
    const int r = RigheArt->Row();
    if (r <= 0 || r >= RigheArt->Rows())
        return;
    Indice->SetText(RigheArt->TextMatrix(r, 1));
    // The old marks go before the new one is set, so that only one row carries the X.
    PulisciGriglia();
    RigheArt->SetTextMatrix(r, 7, S(" X "));
}

// Escape withdraws the choice: the mark goes, and the emptied index disables the load button
// through Indice_Change.
void F_SelezionaPrenotazione::RigheArt_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) {
        PulisciGriglia();
        PulisciCampi();
    }
}

void F_SelezionaPrenotazione::PulisciGriglia()
{
    for (int r = 1; r < RigheArt->Rows(); ++r)
        RigheArt->SetTextMatrix(r, 7, QString());
}

void F_SelezionaPrenotazione::PulisciCampi() { Indice->SetText(QString()); }

// Empty text counts as 0, so the button is enabled and turns green only while a booking is chosen.
void F_SelezionaPrenotazione::Indice_Change()
{
    const bool scelta = core::Val(Indice->Text()) != 0;
    Command1->SetEnabled(scelta);
    Command1->SetBackColor(scelta ? 0x00C0FFC0 : 0x00C8D0D4);
}

void F_SelezionaPrenotazione::Command1_Click()
{
    core::IndicePrenotazioneDaAprire = static_cast<int>(core::Val(Indice->Text()));
    // Set before Unload, because Form_QueryUnload reads it to tell a button from the close box.
    scelta_ = true;
    Unload();
}

void F_SelezionaPrenotazione::Fine_Click()
{
    // 0 tells whoever reads the shared index that no booking is to be opened.
    core::IndicePrenotazioneDaAprire = 0;
    scelta_ = true;
    Unload();
}

}  // namespace booking
