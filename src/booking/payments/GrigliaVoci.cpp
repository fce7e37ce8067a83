/*
 * Lets the user edit a booking's deposits or expenses in a grid with entry boxes above it; tipo_
 * selects which of the two. ControlliDi finds or creates the controls, the constructor prepares
 * them and connects their events, and Aggiorna or Carica fills the grid. A click copies a row into
 * the boxes and its number into indiceRiga, which Registra_Click uses to choose between replacing
 * that row and adding a new one. Edits stay in the grid and are announced through the callbacks in
 * o_; Voci reads the rows back as plain values.
 */
#include "booking/payments/GrigliaVoci.h"

#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/MovimentiSoldi.h"
#include "core/ImportiAmmessi.h"
#include "core/Numeri.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace booking::payments {

using namespace ui;

namespace {

QString Importo(double v)
{
    return core::FormattaConDecimali(v, 2);
}

// Null gives an empty text; otherwise the time of day is dropped and only the date is formatted.
QString TestoData(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return core::TestoData(v.toDateTime().date());
}

// Null stays an empty text, so it remains distinct from a stored 0, which is formatted like other
// amounts.
QString TestoImporto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return Importo(v.toDouble());
}

void Oggi(ui::TextBox* t)
{
    t->SetText(core::TestoData(ui::Clock::Today()));
}

void SelezionaTutto(ui::TextBox* t)
{
    t->SetSelStart(0);
    t->SetSelLength(static_cast<int>(t->Text().size()));
}

template <class T>
T* Trova(ui::Form& f, const QString& nome)
{
    return f.Ctl<T>(nome);
}

}  // namespace

// Adds the amounts as their texts show them, not the stored numbers behind them. An empty list
// gives 0.
double SommaImporti(const std::vector<Voce>& voci)
{
    double s = 0;
    for (const Voce& v : voci)
        s += core::NumeroDaTesto(v.importo);
    return s;
}

// A sum of 0 gives an empty text, so a booking without deposits and one whose deposits cancel out,
// such as 50 and -50, read the same.
QString TestoTotaleAcconto(double somma)
{
    return somma == 0 ? QString() : Importo(somma);
}

namespace {

// The query must take the booking's index as its one parameter and return date, description and
// amount in that order, followed by the payment type when conTipo is set. Index 0, an archive that
// is not open and a failed query all give an empty list, the same result as a booking without
// entries.
std::vector<Voce> Leggi(const QString& sql, int indice, bool conTipo)
{
    std::vector<Voce> voci;
    if (indice == 0)
        return voci;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return voci;
    db::Recordset rs;
    if (!core::Esegui([&] { rs = a->OpenRecordset(sql, {indice}); }))
        return voci;
    while (!rs.Eof()) {
        Voce v;
        core::Esegui([&] {
            v.data = TestoData(rs.Fields(0));
            v.descrizione = db::toText(db::nz(rs.Fields(1), QString()));
            v.importo = TestoImporto(rs.Fields(2));
            if (conTipo)
                v.tipoPagamento = db::toText(db::nz(rs.Fields(3), QString()));
        });
        voci.push_back(v);
        // After a failed move Eof might never come, so the loop ends here; the rows read so far
        // are still returned.
        if (!core::Esegui([&] { rs.MoveNext(); }))
            break;
    }
    return voci;
}

}  // namespace

// The amount is taken from Dare. The latest date comes first, and within one date the highest
// Indice.
std::vector<Voce> LeggiAcconti(int indice)
{
    return Leggi(QStringLiteral("SELECT Data, Descrizione, Dare, TipoPagamento FROM TabellaMovimentiSpiaggia "
                                "WHERE Tipo = 'Acconto' AND IndicePrenotazioneAssociata = ? "
                                "ORDER BY Data DESC, Indice DESC"),
                 indice, true);
}

std::vector<Voce> LeggiSpese(int indice)
{
    return Leggi(QStringLiteral("SELECT Data, Descrizione, Importo FROM TabellaSpeseAggiuntive "
                                "WHERE IndicePrenotazioneAssociata = ? ORDER BY Data DESC, Descrizione, Indice DESC"),
                 indice, false);
}

// ---------------------------------------------------------------- the component

GrigliaVoci::Controlli GrigliaVoci::ControlliDi(ui::Form& f, TipoVoci tipo, QWidget* contenitore)
{
    // A control already on the form under its name is used as it is; only a missing one is
    // created, inside contenitore. Deposits fill descrizioneLista and tipoPagamento, expenses fill
    // descrizioneTesto, and later methods test these pointers to tell the two kinds apart.
    Controlli c;
    const bool acc = tipo == TipoVoci::Acconti;
    const ui::Look in{.in = contenitore};
    auto testo = [&](const QString& nome, ui::Twips at) {
        auto* t = Trova<ui::TextBox>(f, nome);
        return t ? t : f.AddTextBox(nome, at, QString(), in);
    };
    auto bottone = [&](const QString& nome, ui::Twips at, const QString& cap) {
        auto* b = Trova<ui::CommandButton>(f, nome);
        return b ? b : f.AddButton(nome, at, cap, in);
    };
    auto lista = [&](const QString& nome, ui::Twips at, int stile) {
        auto* b = Trova<ui::ComboBox>(f, nome);
        if (b)
            return b;
        ui::Look l = in;
        l.style = stile;
        return f.AddComboBox(nome, at, QString(), l);
    };
    if (acc) {
        c.data = testo(QStringLiteral("DataAcconto"), {60, 300, 1095, 285});
        c.descrizioneLista = lista(QStringLiteral("DescrizioneAcconto"), {1155, 300, 3195, 285}, vbComboDropdown);
        c.importo = testo(QStringLiteral("ImportoAcconto"), {4350, 300, 1065, 285});
        c.tipoPagamento = lista(QStringLiteral("TipoPagamentoAcconto"), {5415, 300, 1665, 285}, vbComboDropdown);
        c.registra = bottone(QStringLiteral("RegistraAcconto"), {7080, 300, 375, 285}, QStringLiteral("»"));
        c.pulisci = bottone(QStringLiteral("C_GrigliaAcconti"), {7455, 300, 375, 285}, QStringLiteral("C"));
        c.indiceRiga = testo(QStringLiteral("IndiceRigaAcconto"), {6000, 0, 1200, 240});
        c.griglia = Trova<ui::FlexGrid>(f, QStringLiteral("GrigliaAcconto"));
        if (!c.griglia)
            c.griglia = f.AddFlexGrid(QStringLiteral("GrigliaAcconto"), {60, 600, 7845, 1410}, 1, 5, in);
    } else {
        c.data = testo(QStringLiteral("DataSpesa"), {60, 420, 1095, 285});
        c.descrizioneTesto = testo(QStringLiteral("DescrizioneSpesa"), {1155, 420, 4485, 285});
        c.importo = testo(QStringLiteral("ImportoSpesa"), {5640, 420, 1185, 285});
        c.registra = bottone(QStringLiteral("RegistraSpesa"), {6825, 420, 375, 285}, QStringLiteral("»"));
        c.pulisci = bottone(QStringLiteral("C_GrigliaSpese"), {7200, 420, 375, 285}, QStringLiteral("C"));
        c.indiceRiga = testo(QStringLiteral("IndiceRigaSpesa"), {6000, 60, 1200, 240});
        c.griglia = Trova<ui::FlexGrid>(f, QStringLiteral("GrigliaSpesa"));
        if (!c.griglia)
            c.griglia = f.AddFlexGrid(QStringLiteral("GrigliaSpesa"), {60, 720, 7605, 1410}, 1, 4, in);
    }
    return c;
}

GrigliaVoci::GrigliaVoci(TipoVoci tipo, Controlli controlli, Ospite ospite)
    : tipo_(tipo), c_(controlli), o_(std::move(ospite))
{
    const bool acc = tipo_ == TipoVoci::Acconti;
    c_.griglia->SetFixedRows(1);
    c_.griglia->SetFixedCols(0);
    // Deposits have date, description, amount, payment type and the "-" marker; expenses have no
    // payment type. The count must be set before impostaColonne writes the headings.
    c_.griglia->SetCols(acc ? 5 : 4);
    if (c_.griglia->Rows() < 1)
        c_.griglia->SetRows(1);
    // The index of the row being edited is the component's state, never shown.
    c_.indiceRiga->SetEnabled(false);
    c_.indiceRiga->SetVisible(false);
    c_.indiceRiga->SetTabStop(false);
    if (acc) {
        c_.indiceRiga->SetText(QStringLiteral("IndiceAcconto"));
        c_.indiceRiga->SetBackColor(0x404040);
        c_.importo->SetAlignment(vbRightJustify);
        // Filled only when empty, so a list that already has entries does not get them twice.
        if (c_.descrizioneLista->ListCount() == 0) {
            c_.descrizioneLista->AddItem(QStringLiteral("Acconto"));
            c_.descrizioneLista->AddItem(QStringLiteral("Saldo"));
        }
        if (c_.tipoPagamento->ListCount() == 0) {
            for (const char* t : {"Scontrino", "Fattura", "Ricevuta", "Ricevuta Fiscale", "Altro"})
                c_.tipoPagamento->AddItem(QString::fromUtf8(t));
        }
        c_.registra->SetToolTipText(QStringLiteral("INSERISCI  ACCONTO"));
        c_.pulisci->SetToolTipText(QStringLiteral("ANNULLA SELEZIONE / PULISCI CAMPI"));
    } else {
        c_.indiceRiga->SetText(QStringLiteral("IndiceSpesa"));
        c_.data->SetMaxLength(10);
        c_.descrizioneTesto->SetMaxLength(60);
        c_.importo->SetMaxLength(12);
        c_.importo->SetAlignment(vbRightJustify);
    }
    c_.pulisci->SetBackColor(0xC0C0FF);
    impostaColonne();
    // Connected last, so that the texts set above do not reach indiceRigaCambiato as if a row had
    // been selected.
    collega();
}

QString GrigliaVoci::Descrizione() const
{
    return c_.descrizioneLista ? c_.descrizioneLista->Text() : c_.descrizioneTesto->Text();
}

void GrigliaVoci::SetDescrizione(const QString& t)
{
    if (c_.descrizioneLista)
        c_.descrizioneLista->SetText(t);
    else
        c_.descrizioneTesto->SetText(t);
}

void GrigliaVoci::impostaColonne()
{
    ui::FlexGrid* g = c_.griglia;
    const bool acc = tipo_ == TipoVoci::Acconti;
    g->SetTextMatrix(0, 0, QStringLiteral("Data"));
    g->SetTextMatrix(0, 1, QStringLiteral("Descrizione"));
    g->SetTextMatrix(0, 2, QStringLiteral("Importo"));
    // The widths follow the entry boxes so that each box stands over its column: the date box
    // created at 60 is 1095 wide, and the description box starts at 1155.
    g->SetColWidth(0, c_.data->Width());
    g->SetColWidth(2, c_.importo->Width());
    g->SetColAlignment(2, flexAlignGeneral);
    if (acc) {
        g->SetTextMatrix(0, 3, QStringLiteral("Tipo Pagamento"));
        g->SetTextMatrix(0, 4, QString());
        g->SetColWidth(1, c_.descrizioneLista->Width());
        g->SetColWidth(3, c_.tipoPagamento->Width());
    } else {
        g->SetTextMatrix(0, 3, QString());
        g->SetColWidth(1, c_.descrizioneTesto->Width() + 50);
    }
    g->SetColWidth(colonnaMarcatore(), 250);
    g->SetColAlignment(colonnaMarcatore(), flexAlignCenterBottom);
}

// The handlers capture this, so the object must keep its address and live as long as the controls
// can raise events.
void GrigliaVoci::collega()
{
    const bool acc = tipo_ == TipoVoci::Acconti;
    c_.registra->Click = [this] { Registra_Click(); };
    c_.pulisci->Click = [this] { C_Click(); };
    c_.griglia->Click = [this] { Griglia_Click(); };
    c_.griglia->KeyPress = [this](int& k) {
        if (k == vbKeyEscape)
            C_Click();
    };
    c_.indiceRiga->Change = [this] {
        if (o_.indiceRigaCambiato)
            o_.indiceRigaCambiato();
    };

    ui::TextBox* data = c_.data;
    // An empty box proposes today's date; with the whole text selected, typing replaces it.
    data->GotFocus = [data] {
        if (data->Text().isEmpty())
            Oggi(data);
        SelezionaTutto(data);
    };
    data->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) {
            if (c_.descrizioneLista)
                c_.descrizioneLista->SetFocus();
            else
                c_.descrizioneTesto->SetFocus();
        }
    };
    data->DblClick = [data] {
        // The calendar is modal, so its choice is in the shared variable once Show returns. An
        // empty choice leaves the box unchanged.
        ui::Forms::get<core::F_Calendario>().Show(vbModal);
        if (!core::DataSelezionataCalendario.isEmpty())
            data->SetText(core::DataSelezionataCalendario);
    };
    // The check works on a copy of the text. If that is still no date, today replaces it;
    // otherwise the box is written only when the check has changed the text.
    data->LostFocus = [data] {
        QString t = data->Text();
        core::ControllaData(t);
        if (!core::EData(t))
            Oggi(data);
        else if (t != data->Text())
            data->SetText(t);
    };

    if (acc) {
        ui::ComboBox* d = c_.descrizioneLista;
        d->GotFocus = [this, d] {
            scorciatoia_ = true;
            if (d->Text().isEmpty()) {
                // When the host supplies a proposal, ultimaDescrizione_ is not consulted, even if
                // the proposal is empty; an empty one becomes "Acconto".
                const QString proposta = o_.descrizioneProposta ? o_.descrizioneProposta() : ultimaDescrizione_;
                d->SetText(proposta.isEmpty() ? QStringLiteral("Acconto") : proposta);
            }
            d->SetSelStart(0);
            d->SetSelLength(static_cast<int>(d->Text().size()));
        };
        d->KeyUp = [this, d](int&, int) {
            const QString t = d->Text();
            if (t.isEmpty()) {
                scorciatoia_ = true;
                return;
            }
            if (!scorciatoia_)
                return;
            const QString u = t.toUpper();
            QString pieno;
            if (u == QStringLiteral("C"))
                pieno = QStringLiteral("Caparra");
            else if (u == QStringLiteral("A"))
                pieno = QStringLiteral("Acconto");
            else if (u == QStringLiteral("S"))
                pieno = QStringLiteral("Saldo");
            if (pieno.isEmpty())
                return;
            // Typing "a" gives "Acconto" with "cconto" selected, so the next letter overwrites the
            // completion.
            d->SetText(pieno);
            d->SetSelStart(1);
            d->SetSelLength(6);
            // Off until the box is emptied or gets the focus again; otherwise deleting back to the
            // single letter would complete the word once more.
            scorciatoia_ = false;
        };
        d->KeyPress = [this](int& k) {
            if (k == vbKeyReturn)
                c_.importo->SetFocus();
        };
        d->LostFocus = [this, d] {
            ultimaDescrizione_ = d->Text();
            if (o_.ricordaDescrizione)
                o_.ricordaDescrizione(ultimaDescrizione_);
        };

        ui::TextBox* imp = c_.importo;
        imp->GotFocus = [imp] { SelezionaTutto(imp); };
        // The key arrives by reference, so changing k turns a typed point into a comma.
        imp->KeyPress = [this](int& k) {
            if (k == vbKeyReturn)
                c_.tipoPagamento->SetFocus();
            else if (k == '.')
                k = ',';
        };
        imp->LostFocus = [imp] { imp->SetText(Importo(core::NumeroDaTesto(imp->Text()))); };

        ui::ComboBox* tp = c_.tipoPagamento;
        tp->KeyPress = [this, tp](int& k) {
            if (k == vbKeyBack)
                tp->SetText(QString());
            else if (k == vbKeyReturn)
                Registra_Click();
            // Cancels the typed key, so that the text comes from the list: Backspace clears the
            // whole choice and Return records the deposit.
            k = 0;
        };
    } else {
        ui::TextBox* d = c_.descrizioneTesto;
        d->KeyPress = [this](int& k) {
            if (k == vbKeyReturn)
                c_.importo->SetFocus();
        };
        ui::TextBox* imp = c_.importo;
        imp->GotFocus = [imp] { SelezionaTutto(imp); };
        imp->KeyPress = [this](int& k) {
            if (k == vbKeyReturn)
                Registra_Click();
            else if (k == '.')
                k = ',';
        };
    }
}

// Stops before the last column so that the marker keeps its own colour: with 5 columns it paints 0
// to 3.
void GrigliaVoci::coloraRiga(int riga, int colore)
{
    for (int c = 0; c <= c_.griglia->Cols() - 2; ++c)
        c_.griglia->SetCellBackColorAt(riga, c, colore);
}

// Emptying indiceRiga also ends the editing of a row: the next Registra_Click adds a row instead
// of replacing one.
void GrigliaVoci::PulisciCampi()
{
    c_.indiceRiga->SetText(QString());
    c_.data->SetText(QString());
    SetDescrizione(QString());
    c_.importo->SetText(QString());
    if (c_.tipoPagamento)
        c_.tipoPagamento->SetText(QString());
}

// Index 0 reads nothing, so it leaves the grid with its heading alone.
void GrigliaVoci::Aggiorna(int indicePrenotazione)
{
    Carica(tipo_ == TipoVoci::Acconti ? LeggiAcconti(indicePrenotazione) : LeggiSpese(indicePrenotazione));
}

// Replaces the rows without calling calcolaAcconto, calcolaTotale or modificata, since loading is
// not an edit; refreshing the totals is left to the caller. The grid is hidden meanwhile to avoid
// redrawing it for each row.
void GrigliaVoci::Carica(const std::vector<Voce>& voci)
{
    PulisciCampi();
    ui::FlexGrid* g = c_.griglia;
    g->SetVisible(false);
    g->SetRows(1);
    for (const Voce& v : voci)
        Inserisci(g->Rows(), v, true);
    impostaColonne();
    g->SetVisible(true);
}

// The cells are joined with tabs, the separator AddItem expects, in the order of the columns.
void GrigliaVoci::Inserisci(int posizione, const Voce& v, bool colora)
{
    QStringList celle{v.data, v.descrizione, v.importo};
    if (tipo_ == TipoVoci::Acconti)
        celle << v.tipoPagamento;
    celle << QStringLiteral("-");
    c_.griglia->AddItem(celle.join(QLatin1Char('\t')), posizione);
    if (colora)
        c_.griglia->SetCellBackColorAt(posizione, colonnaMarcatore(), ColoreMarcatore);
}

void GrigliaVoci::SostituisciRiga(const QString& descrizione, const Voce& voce)
{
    ui::FlexGrid* g = c_.griglia;
    // Runs from the bottom up because removing a row moves those below it up by one, and a
    // downward loop would skip the next. Every row with this description goes, whatever its case,
    // before the new one takes row 1.
    for (int r = g->Rows() - 1; r >= 1; --r) {
        if (g->TextMatrix(r, 1).compare(descrizione, Qt::CaseInsensitive) != 0)
            continue;
        // With 2 rows, the heading and this one, the count is cut instead: the classic FlexGrid
        // refuses to remove its last non-fixed row.
        if (g->Rows() == 2)
            g->SetRows(1);
        else
            g->RemoveItem(r);
    }
    Inserisci(1, voce, false);
}

void GrigliaVoci::Svuota()
{
    c_.griglia->SetRows(1);
}

// Starts below the heading and leaves out the marker. The texts are returned as displayed, in grid
// order.
std::vector<Voce> GrigliaVoci::Voci() const
{
    std::vector<Voce> voci;
    const ui::FlexGrid* g = c_.griglia;
    for (int r = 1; r < g->Rows(); ++r) {
        Voce v;
        v.data = g->TextMatrix(r, 0);
        v.descrizione = g->TextMatrix(r, 1);
        v.importo = g->TextMatrix(r, 2);
        if (tipo_ == TipoVoci::Acconti)
            v.tipoPagamento = g->TextMatrix(r, 3);
        voci.push_back(v);
    }
    return voci;
}

void GrigliaVoci::Griglia_Click()
{
    ui::FlexGrid* g = c_.griglia;
    const int riga = g->Row();
    if (riga <= 0 || riga >= g->Rows())
        return;
    // Column and scroll position are noted before anything changes and restored at the end.
    const int colonna = g->Col();
    const int primaVisibile = g->TopRow();
    // The row highlighted earlier may be gone by now, hence the range check. It is reset before
    // the new one is painted, so a second click on the same row leaves it highlighted.
    if (rigaEvidenziata_ > 0 && rigaEvidenziata_ < g->Rows())
        coloraRiga(rigaEvidenziata_, vbWindowBackground);
    coloraRiga(riga, ColoreSelezione);
    rigaEvidenziata_ = riga;
    c_.data->SetText(g->TextMatrix(riga, 0));
    SetDescrizione(g->TextMatrix(riga, 1));
    c_.importo->SetText(g->TextMatrix(riga, 2));
    if (c_.tipoPagamento)
        c_.tipoPagamento->SetText(g->TextMatrix(riga, 3));
    // Must be set before Cancella_Click, which refuses to delete while this number is 0.
    c_.indiceRiga->SetText(QString::number(riga));
    if (colonna == colonnaMarcatore())
        Cancella_Click();
    if (g->Rows() > 1) {
        g->SetCol(std::min(colonna, g->Cols() - 1));
        // Limited to the rows still there: if a deletion leaves 4 rows in all and the first
        // visible one was 4, it becomes 3.
        g->SetTopRow(std::min(primaVisibile, g->Rows() - 1));
    }
}

QString GrigliaVoci::testoRiga() const
{
    QStringList celle{c_.data->Text(), Descrizione(), c_.importo->Text()};
    if (c_.tipoPagamento)
        celle << c_.tipoPagamento->Text();
    celle << QStringLiteral("-");
    return celle.join(QLatin1Char('\t'));
}

void GrigliaVoci::Registra_Click()
{
    const bool acc = tipo_ == TipoVoci::Acconti;
    // A missing callback counts differently for the two kinds: without accessoCompleto no deposit
    // can be recorded, without saldato the expenses stay open.
    if (acc && !(o_.accessoCompleto && o_.accessoCompleto()))
        return;
    if (!acc && o_.saldato && o_.saldato()) {
        if (o_.messaggioBloccoSaldati)
            o_.messaggioBloccoSaldati();
        return;
    }
    if (!core::EData(c_.data->Text())) {
        ui::MsgBox(acc ? QStringLiteral("Attenzione, inserire correttamente una data!")
                       : QStringLiteral("Attenzione, inserire correttamente la data!"),
                   vbCritical | vbOKOnly);
        c_.data->SetFocus();
        return;
    }
    // The deposit's box formats its amount when it loses the focus. The expense box has no such
    // handler, so its text is formatted here before it is checked and copied into the row.
    if (!acc)
        c_.importo->SetText(Importo(core::NumeroDaTesto(c_.importo->Text())));
    if (core::NumeroDaTesto(c_.importo->Text()) == 0 || !core::ImportoAmmesso(c_.importo->Text())) {
        ui::MsgBox(QStringLiteral("Attenzione, valorizzare l'importo!"), vbCritical | vbOKOnly);
        c_.importo->SetFocus();
        return;
    }
    ui::FlexGrid* g = c_.griglia;
    const QString riga = testoRiga();
    const int n = core::NumeroDaTesto(c_.indiceRiga->Text()) == 0
                      ? 0
                      : static_cast<int>(core::NumeroDaTesto(c_.indiceRiga->Text()));
    int corrente;
    // With a heading and 3 rows, Rows() is 4: n = 2 replaces row 2 in its place, while 0 or a
    // number from 4 up adds a row, last for deposits and first for expenses.
    if (n > 0 && n < g->Rows()) {
        if (g->Rows() == 2)
            g->SetRows(1);
        else
            g->RemoveItem(n);
        g->AddItem(riga, n);
        corrente = n;
    } else if (acc) {
        g->AddItem(riga, g->Rows());
        corrente = g->Rows() - 1;
    } else {
        g->AddItem(riga, 1);
        corrente = 1;
    }
    g->SetRow(corrente);
    g->SetCellBackColorAt(corrente, colonnaMarcatore(), ColoreMarcatore);
    // Cleared only now, since the row's text and number came from these boxes. The callbacks
    // follow, so the host finds the grid already updated.
    PulisciCampi();
    if (acc) {
        if (o_.calcolaAcconto)
            o_.calcolaAcconto();
    } else if (o_.calcolaTotale) {
        o_.calcolaTotale();
    }
    if (o_.modificata)
        o_.modificata();
    if (acc && o_.annullaPannello)
        o_.annullaPannello();
    // The boxes were just emptied, so today's date is put back, ready for the next entry.
    Oggi(c_.data);
    c_.data->SetFocus();
    SelezionaTutto(c_.data);
}

void GrigliaVoci::Cancella_Click()
{
    const bool acc = tipo_ == TipoVoci::Acconti;
    if (!acc && o_.saldato && o_.saldato()) {
        if (o_.messaggioBloccoSaldati)
            o_.messaggioBloccoSaldati();
        return;
    }
    if (core::NumeroDaTesto(c_.indiceRiga->Text()) == 0) {
        ui::MsgBox(acc ? QStringLiteral("Attenzione, selezionare il movimento da cancellare!")
                       : QStringLiteral("Attenzione, selezionare la spesa da cancellare!"),
                   vbCritical | vbOKOnly);
        return;
    }
    ui::FlexGrid* g = c_.griglia;
    // indiceRiga only shows that a selection exists; the row to delete is the grid's current one.
    // After Griglia_Click the two are the same.
    const int riga = g->Row();
    if (riga <= 0 || riga >= g->Rows())
        return;
    int ricordato = 0;
    for (int c = 0; c <= g->Cols() - 2; ++c) {
        // Ends up holding the colour of the last cell before the marker, which a refusal gives
        // back to the whole row. After a click that is ColoreSelezione, so the row stays
        // highlighted.
        ricordato = g->CellBackColorAt(riga, c);
        g->SetCellBackColorAt(riga, c, ColoreCancellazione);
    }
    const int risposta = ui::MsgBox(acc ? QStringLiteral("Attenzione, cancellare l'acconto selezionato?")
                                        : QStringLiteral("Attenzione, cancellare la spesa selezionata?"),
                                    vbExclamation | vbYesNo);
    if (risposta != vbYes) {
        coloraRiga(riga, ricordato);
        return;
    }
    if (g->Rows() == 2)
        g->SetRows(1);
    else
        g->RemoveItem(riga);
    PulisciCampi();
    if (o_.calcolaAcconto)
        o_.calcolaAcconto();
    if (o_.modificata)
        o_.modificata();
    if (o_.annullaPannello)
        o_.annullaPannello();
}

void GrigliaVoci::C_Click()
{
    ui::FlexGrid* g = c_.griglia;
    const int primaVisibile = g->TopRow();
    // Read before PulisciCampi empties the box. The row loses its highlight only if it still
    // exists; no row is changed or removed, and the scroll position is kept.
    const int n = static_cast<int>(core::NumeroDaTesto(c_.indiceRiga->Text()));
    if (n > 0 && n < g->Rows()) {
        coloraRiga(n, vbWindowBackground);
        c_.indiceRiga->SetText(QString());
    }
    PulisciCampi();
    if (g->Rows() > 1)
        g->SetTopRow(std::min(primaVisibile, g->Rows() - 1));
}

}  // namespace booking::payments
