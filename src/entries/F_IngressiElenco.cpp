// The list of F_Ingressi: the entries of a period with their summary, the
// selection of an entry, its deletion and the print of the list.

#include "entries/F_Ingressi.h"

#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "entries/CampiIngresso.h"
#include "entries/ElencoIngressi.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

#include <optional>

namespace entries {

using namespace ui;

namespace {
constexpr int ColoreCancella = 0x8080FF;
constexpr int ColoreEvidenziata = 0xFFC0C0;
constexpr int ColoreDaCancellare = 0x80FFFF;
}  // namespace

std::vector<QString>::size_type TestiGrigliaIngressi::Posto(int riga, int col)
{
    return static_cast<size_t>(riga) * colonna::Numero_ + static_cast<size_t>(col);
}

QString TestiGrigliaIngressi::text(int riga, int col) const
{
    // Without full access the amounts are not shown, nor printed.
    if (col < 0 || col >= colonna::Numero_ || (!importi && (col == colonna::Prezzo || col == colonna::Totale)))
        return {};
    const size_t i = Posto(riga, col);
    return i < testi.size() ? testi[i] : QString();
}

void F_Ingressi::CollegaElenco()
{
    AggiornaGriglia->Click = [this] { AggiornaGriglia_Click(); };
    CancellaRiga->Click = [this] { CancellaRiga_Click(); };
    Stagione->Click = [this] { Stagione_Click(); };
    Stampa->Click = [this] { Stampa_Click(); };
    for (TextBox* campo : {DaData, AData}) {
        campo->DblClick = [this, campo] {
            core::DataSelezionataCalendario.clear();
            Forms::get<core::F_Calendario>().Show(vbModal);
            if (!core::DataSelezionataCalendario.isEmpty()) {
                campo->SetText(core::DataSelezionataCalendario);
                AggiornaGriglia_Click();
            }
        };
        campo->LostFocus = [this, campo] {
            QString testo = campo->Text();
            core::ControllaData(testo);
            campo->SetText(testo);
            AggiornaGriglia_Click();
        };
    }
    Griglia->Click = [this] { Griglia_Click(); };
    // A click moves the selection before its Click: the click steps run once,
    // from the Click; the keyboard's moves run them from here.
    Griglia->MouseDown = [this](int, int, double, double) { inClick_ = true; };
    Griglia->MouseUp = [this](int, int, double, double) { inClick_ = false; };
    Griglia->SelChange = [this] {
        if (ignoraCambioSelezione_) {
            ignoraCambioSelezione_ = false;
            return;
        }
        if (!inClick_)
            Griglia_Click();
    };
    Griglia->KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDelete) {
            KeyCode = 0;
            CancellaRiga_Click();
            Griglia_Click();
        }
    };
    Griglia->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyEscape) {
            KeyAscii = 0;
            Nuovo_Click();
        }
    };
}

void F_Ingressi::AggiornaGriglia_Click()
{
    // A list that cannot be read is told once it is shown (by the caller,
    // when it reads the window's lists together).
    std::optional<core::AvvisoArchivio> avviso;
    if (!letturaSilenziosa_)
        avviso.emplace();
    Griglia->SetVisible(false);
    // The grid lets the last list's texts go: their room serves this list.
    Griglia->SetRows(1);
    if (testiGriglia_ && testiGriglia_.use_count() == 1)
        elenco_.testi = std::move(testiGriglia_->testi);
    testiGriglia_.reset();
    ElencoIngressi elenco =
        LeggiElencoIngressi(core::DataDaTesto(DaData->Text()), core::DataDaTesto(AData->Text()), std::move(elenco_));
    elencoLetto_ = elenco.letto;
    // Back to the first row, as an emptied grid has it.
    Griglia->SetRow(0);
    const struct {
        const char* titolo;
        double larghezza;
        int allineamento;
    } colonne[] = {
        {"", 0, -1},
        {"N.ro", LNumeroIngresso->Width() + 20, flexAlignCenterBottom},
        {"Data", Data->Width() + 20, flexAlignCenterBottom},
        {"Ora", Ora->Width() + 20, flexAlignCenterBottom},
        {"Descrizione", Descrizione->Width() + 20, flexAlignLeftCenter},
        {"Prezzo", Prezzo->Width() + 20, flexAlignRightBottom},
        {"Q.ta", Quantita->Width() + 20, flexAlignCenterBottom},
        {"Totale", Totale->Width() + 20, flexAlignRightBottom},
        {"Cliente", RagSociale->Width() + 1600, flexAlignLeftCenter},
        {"", 300, flexAlignCenterBottom},
    };
    // Without full access the list shows, and prints, no amounts: the price
    // and total columns are hidden, as is the takings' summary. The entry
    // loaded from a row still shows its own price.
    const auto larghezza = [](int c, double l) {
        return !core::AccessoCompleto && (c == colonna::Prezzo || c == colonna::Totale) ? 0.0 : l;
    };
    // The grid shows the list's own texts, made into cells only where it is
    // written to; they leave their room to the next list.
    auto testi = std::make_shared<TestiGrigliaIngressi>();
    testi->testi = std::move(elenco.testi);
    testi->importi = core::AccessoCompleto;
    const int righe = static_cast<int>(testi->testi.size() / colonna::Numero_);
    Griglia->SetCols(colonna::Numero_);
    for (int c = 0; c < colonna::Numero_; ++c)
        Griglia->SetTextMatrix(0, c, QString::fromLatin1(colonne[c].titolo));
    Griglia->BindTexts(1, righe, testi);
    testiGriglia_ = std::move(testi);
    elenco.testi.clear();
    elenco_ = std::move(elenco);
    for (int c = 0; c < colonna::Numero_; ++c) {
        Griglia->SetColWidth(c, larghezza(c, colonne[c].larghezza));
        if (colonne[c].allineamento >= 0)
            Griglia->SetColAlignment(c, colonne[c].allineamento);
    }
    for (int r = 1; r < Griglia->Rows(); ++r)
        Griglia->SetCellBackColorAt(r, colonna::Cancella, ColoreCancella);
    Griglia->SetCol(colonna::Numero);
    CalcolaTotaleGriglia(elenco_.numeroIngressi, elenco_.totQuantita, elenco_.totTotale);
    Griglia->SetVisible(true);
}

void F_Ingressi::CalcolaTotaleGriglia(const QString& numero, const QString& quantita, const QString& totale)
{
    NumeroIngressi->SetText(numero);
    TotQuantita->SetText(quantita);
    TotTotale->SetText(core::AccessoCompleto ? totale : QString());
    TotTotale->SetVisible(core::AccessoCompleto);
    if (auto* etichetta = Ctl<Label>(QStringLiteral("LabelTotTotale")))
        etichetta->SetVisible(core::AccessoCompleto);
}

void F_Ingressi::ColoraRiga(int riga, int colore)
{
    if (riga < 1 || riga >= Griglia->Rows())
        return;
    for (int c = 0; c <= colonna::Cliente; ++c)
        Griglia->SetCellBackColorAt(riga, c, colore);
}

void F_Ingressi::TogliSelezioneRigaGriglia()
{
    ColoraRiga(rigaEvidenziata_, vbWindowBackground);
    rigaEvidenziata_ = 0;
}

void F_Ingressi::Griglia_Click()
{
    if (Griglia->Rows() < 2)
        return;
    const int riga = Griglia->Row();
    if (riga < 1 || riga >= Griglia->Rows())
        return;
    const int cliccata = Griglia->Col();
    CaricaIngresso(InteroIniziale(Griglia->TextMatrix(riga, colonna::Indice)));
    // A remembered row beyond a shorter list has nothing left to repaint.
    ColoraRiga(rigaEvidenziata_, vbWindowBackground);
    ColoraRiga(riga, ColoreEvidenziata);
    rigaEvidenziata_ = riga;
    if (cliccata == colonna::Cancella)
        CancellaRiga_Click();
    if (Griglia->Rows() > 1)
        Griglia->SetCol(colonna::Numero);
}

void F_Ingressi::CancellaRiga_Click()
{
    const int riga = Griglia->Row();
    const int indice = riga >= 1 && riga < Griglia->Rows()
                           ? InteroIniziale(Griglia->TextMatrix(riga, colonna::Indice))
                           : 0;
    if (solaLettura_) {
        MsgBox(QStringLiteral("Attenzione, Operazione non possibile (Il permesso utente è di solo lettura)!"),
               vbCritical);
        return;
    }
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare la riga da cancellare!"), vbCritical);
        return;
    }
    const int colore = Griglia->CellBackColorAt(riga, colonna::Cliente);
    ColoraRiga(riga, ColoreDaCancellare);
    if (MsgBox(QStringLiteral("Attenzione, cancellare la riga selezionata?"), vbYesNo + vbExclamation) != vbYes) {
        ColoraRiga(riga, colore);
        return;
    }
    // The entry and its movement go together, or neither does; compared with
    // what its list row showed and with the entry as loaded, a change made on
    // another computer refuses it all and the window keeps what it shows.
    const core::CancellazioneRecord c = entries::CancellaIngresso(
        indice, indice == indiceImpronta_ ? impronta_ : core::Impronta{}, elenco_.DellIngresso(indice));
    if (!c) {
        ColoraRiga(riga, colore);
        if (c.cambiato != core::StatoRecord::Invariato)
            MsgBox(MessaggioCancellazioneIngresso(c.cambiato), vbCritical);
        return;
    }
    core::ScriviLogUtente(QStringLiteral("Cancella Ingresso N°: ") + NumeroIngresso->Text() + QStringLiteral(" del: ")
                          + Data->Text());
    if (Griglia->Rows() == 2)
        Griglia->SetRows(1);
    else
        Griglia->RemoveItem(riga);
    PulisciCampi();
    rigaEvidenziata_ = 0;
    ignoraCambioSelezione_ = true;
}

void F_Ingressi::Stagione_Click()
{
    const QString anno = QString::number(Clock::Today().year());
    DaData->SetText(QStringLiteral("01/01/") + anno);
    AData->SetText(QStringLiteral("31/12/") + anno);
    AggiornaGriglia_Click();
}

QStringList F_Ingressi::RigheStampa() const
{
    std::vector<QStringList> righe;
    for (int r = 0; r < Griglia->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < Griglia->Cols(); ++c)
            celle << Griglia->TextMatrix(r, c);
        righe.push_back(celle);
    }
    std::vector<double> larghezze;
    for (int c = 0; c < Griglia->Cols(); ++c)
        larghezze.push_back(Griglia->ColWidth(c));
    return RigheStampaIngressi(Clock::Today(), DaData->Text(), AData->Text(), righe, larghezze);
}

void F_Ingressi::Stampa_Click()
{
    const bool pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == vbChecked;
    core::StampaGenerica(stampaGen_, QStringLiteral("StampaGenericaPiccola.rpt"), RigheStampa(), pdf);
    core::ScriviLogUtente(QStringLiteral("Stampato Ingressi Spiaggia"));
}

}  // namespace entries
