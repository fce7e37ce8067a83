/*
 * Turns a booking held in memory into printable text lines and into requests for the report
 * engine. The line builders lay out fixed-width cells and return them without touching the
 * database; ScriviStampa2 then puts such a list into Stampa2 in place of what was there. The
 * printer is settled apart from this: ScegliStampante makes the choice, and the request builders
 * read a printer from ContestoStampa. A request is only filled in and returned here, so running
 * it, and filling Stampa2 as part of that run, is left to the caller.
 */
#include "booking/payments/StampePrenotazione.h"

#include "core/Numeri.h"
#include "platform/db/Database.h"

namespace booking::payments {

namespace {

// Blank as the sheet counts it: only spaces (line breaks and tabs are text).
bool SoloSpazi(const QString& t)
{
    for (QChar c : t)
        if (c != QLatin1Char(' '))
            return false;
    // An empty text never enters the loop, so it counts as blank too.
    return true;
}

// Only the first cell gets a value; the bold flag and the other seven cells stay unset, and
// ScriviStampa2 writes Null for them.
RigaStampa2 Vuota()
{
    RigaStampa2 r;
    r.des[0] = QString(QLatin1String(""));
    return r;
}

// Fills the cells from the left and leaves the rest unset. The list may hold at most eight texts,
// the size of des, because the index is not checked.
RigaStampa2 Riga(int grassetto, std::initializer_list<QString> celle)
{
    RigaStampa2 r;
    r.grassetto = grassetto;
    size_t i = 0;
    for (const QString& c : celle)
        r.des[i++] = c;
    return r;
}

// Pads a title with dashes to the full width: "SPESE" at 50 becomes "SPESE ", six characters, plus
// 44 dashes. The max keeps the count from going negative, so a title longer than the width is left
// whole.
QString Sezione(const QString& parola, int lunghezza)
{
    QString s = parola + QLatin1Char(' ');
    return s + QString(std::max<qsizetype>(0, lunghezza - s.size()), QLatin1Char('-'));
}

// Joins name, value and a closing TRUE with semicolons, for example
// "NonStamparePrezzi;False;TRUE".
QString Parametro(const QString& nome, const QString& valore)
{
    return nome + QLatin1Char(';') + valore + QStringLiteral(";TRUE");
}

void Stampante(report::ReportRequest& r, const core::Stampante& s)
{
    // Name, driver and port are set together or not at all: with no printer chosen the request
    // keeps its own defaults.
    if (s.IsNull())
        return;
    r.printerName = s.DeviceName;
    r.printerDriver = s.DriverName;
    r.printerPort = s.Port;
}

}  // namespace

QStringList TipiStampa()
{
    return {TipoStampaSenzaPrezzi, TipoStampaPrenotazione, TipoStampaPos, TipoStampaContratto};
}

// The bar comes on top of the width, so a cell takes larghezza + 1 characters: "AB" at 5 gives
// "AB", three spaces and the bar. Cutting before padding is what keeps the columns aligned under
// their headings.
QString CellaSinistra(const QString& valore, int larghezza)
{
    return valore.left(larghezza).leftJustified(larghezza, QLatin1Char(' ')) + QLatin1Char('|');
}

// Nothing is cut here, unlike CellaSinistra: an amount too long for its cell pushes the bar to the
// right instead of losing digits.
QString CellaDestra(const QString& valore, int larghezza)
{
    return valore.rightJustified(larghezza, QLatin1Char(' ')) + QLatin1Char('|');
}

// Builds the sheet from top to bottom: customer, places with their equipment, then either the
// amounts or the notes. Heading lines are bold and use the same widths as the value lines below
// them, so a width has to be changed in both.
std::vector<RigaStampa2> RigheStampaPrenotazione(const DatiPrenotazione& dati, const QString& tipoStampa)
{
    // Only the exact "Prenotazione S.P." text turns prices off; any other kind is laid out with
    // prices.
    const bool prezzi = tipoStampa != TipoStampaSenzaPrezzi;
    std::vector<RigaStampa2> righe;
    righe.push_back(Vuota());

    const Intestatario& c = dati.intestatario;
    // The name alone decides: when it is blank the whole customer block is dropped, even if a
    // phone number is filled in.
    if (!SoloSpazi(c.ragSociale)) {
        righe.push_back(Riga(0, {Sezione(QStringLiteral("CLIENTE"), 90)}));
        righe.push_back(Vuota());
        righe.push_back(Riga(1, {CellaSinistra(QStringLiteral("RAG.SOCIALE"), 35),
                                 CellaSinistra(QStringLiteral("CELLULARE"), 25),
                                 CellaSinistra(QStringLiteral("TELEFONO"), 15)}));
        righe.push_back(Riga(0, {CellaSinistra(c.ragSociale, 35), CellaSinistra(c.cellulare, 25),
                                 CellaSinistra(c.telefono, 15)}));
    }
    righe.push_back(Vuota());
    righe.push_back(Vuota());
    righe.push_back(Riga(0, {Sezione(QStringLiteral("ARTICOLI"), 90)}));
    righe.push_back(Vuota());

    // Counting starts at 1 because the same number is compared with the place number read from
    // each line's indiceTab. A place without a code is skipped and does not end the loop, so gaps
    // between places do no harm.
    for (int i = 1; i <= MassimoPosti; ++i) {
        const PostoPrenotato& p = dati.posti[static_cast<size_t>(i)];
        if (p.codice.isEmpty())
            continue;
        righe.push_back(Riga(1, {CellaSinistra(QStringLiteral("CODICE"), 10),
                                 CellaSinistra(QStringLiteral("DESCRIZIONE"), 25),
                                 CellaSinistra(QStringLiteral("N°"), 5), CellaSinistra(QStringLiteral("DAL"), 12),
                                 CellaSinistra(QStringLiteral("AL"), 12)}));
        righe.push_back(Riga(0, {CellaSinistra(p.codice, 10), CellaSinistra(p.descrizione, 25),
                                 CellaSinistra(p.numero, 5), CellaSinistra(p.dal, 12), CellaSinistra(p.al, 12)}));
        // This looks at the lines of the whole booking, not of this place. Once the booking has a
        // line, a place without any of its own still gets the detail title.
        if (dati.righe.empty())
            continue;
        righe.push_back(Vuota());
        righe.push_back(Riga(0, {QStringLiteral("- Dettaglio Attrezzature Associate all'Articolo")}));
        for (const RigaArticolo& r : dati.righe) {
            if (NumeroIniziale(r.indiceTab) != i)
                continue;
            // Eight cells, exactly what des can hold. Without prices the description grows from 25
            // to 50 characters and the two price cells are left blank, so the number of cells
            // stays the same.
            righe.push_back(Riga(0, {QStringLiteral("- ") + CellaSinistra(r.dal, 10), CellaSinistra(r.al, 10),
                                     CellaSinistra(r.codice, 6), CellaSinistra(r.descrizione, prezzi ? 25 : 50),
                                     CellaDestra(r.qta, 5), prezzi ? CellaDestra(r.prezzoUnitario, 10) : QString(""),
                                     prezzi ? CellaDestra(r.avere, 10) : QString(""), QString("")}));
        }
        righe.push_back(Vuota());
        righe.push_back(Vuota());
    }

    // Expenses and deposits appear only on the sheet with prices, each with its title only if it
    // has entries. The notes appear only on the sheet without prices.
    if (prezzi) {
        if (!dati.spese.empty()) {
            righe.push_back(Riga(0, {Sezione(QStringLiteral("SPESE"), 89)}));
            righe.push_back(Vuota());
            righe.push_back(Riga(1, {CellaSinistra(QStringLiteral("DATA"), 10),
                                     CellaSinistra(QStringLiteral("DESCRIZIONE"), 60),
                                     CellaDestra(QStringLiteral("IMPORTO"), 14)}));
            for (const Voce& s : dati.spese)
                righe.push_back(Riga(0, {CellaSinistra(s.data, 10), CellaSinistra(s.descrizione, 60),
                                         CellaDestra(s.importo, 14)}));
            righe.push_back(Vuota());
        }
        if (!dati.acconti.empty()) {
            righe.push_back(Riga(0, {Sezione(QStringLiteral("ACCONTI"), 90)}));
            righe.push_back(Vuota());
            righe.push_back(Riga(1, {CellaSinistra(QStringLiteral("DATA"), 10),
                                     CellaSinistra(QStringLiteral("DESCRIZIONE"), 42),
                                     CellaDestra(QStringLiteral("IMPORTO"), 14),
                                     CellaSinistra(QStringLiteral("TIPO PAGAMENTO"), 17)}));
            for (const Voce& a : dati.acconti)
                righe.push_back(Riga(0, {CellaSinistra(a.data, 10), CellaSinistra(a.descrizione, 42),
                                         CellaDestra(a.importo, 14), CellaSinistra(a.tipoPagamento, 17)}));
        }
    } else if (!SoloSpazi(dati.note)) {
        righe.push_back(Riga(1, {QStringLiteral("NOTE:")}));
        // Notes are cut every 250 characters regardless of words: a text of 600 gives lines of
        // 250, 250 and 100.
        for (qsizetype da = 0; da < dati.note.size(); da += 250)
            righe.push_back(Riga(0, {dati.note.mid(da, 250)}));
    }
    righe.push_back(Vuota());
    return righe;
}

int LarghezzaPos(const QString& dimensionePos)
{
    // RichiestaStampaPos compares with the same "80 mm" text to pick its report, so the two tests
    // must change together or the lines would not match the report's width.
    return dimensionePos == QStringLiteral("80 mm") ? 67 : 50;
}

// The line is 11 + 3 + 10 + 3 + 11 = 38 characters, which fits both widths of LarghezzaPos.
// Description and date are cut to their columns, but a longer amount is kept whole and lengthens
// the line.
QString RigaImportoPos(const Voce& voce)
{
    return voce.descrizione.left(11).leftJustified(11, QLatin1Char(' ')) + QStringLiteral(" | ") +
           voce.data.left(10).leftJustified(10, QLatin1Char(' ')) + QStringLiteral(" | ") +
           voce.importo.rightJustified(11, QLatin1Char(' '));
}

std::vector<RigaStampa2> RigheStampaPos(const DatiPrenotazione& dati, const QString& dimensionePos)
{
    const int w = LarghezzaPos(dimensionePos);
    std::vector<RigaStampa2> righe;
    // Spacer before a section. It differs from Vuota in that the bold flag is set to 1 and not
    // left unset.
    auto vuota = [&] { righe.push_back(Riga(1, {QString("")})); };
    const int posti = NumeroPosti(dati);
    // The form takes the first NumeroPosti places in order and does not test their codes, whereas
    // the sheet goes through all the places and skips those without a code.
    for (int i = 1; i <= posti; ++i) {
        const PostoPrenotato& p = dati.posti[static_cast<size_t>(i)];
        righe.push_back(Riga(0, {QString(w, QLatin1Char('-'))}));
        righe.push_back(Riga(0, {p.descrizione + QStringLiteral(" N° ") + p.numero}));
        for (const RigaArticolo& r : dati.righe) {
            if (NumeroIniziale(r.indiceTab) != i)
                continue;
            righe.push_back(Riga(0, {QStringLiteral("Dal: ") + r.dal + QStringLiteral(" al: ") + r.al +
                                     QStringLiteral(" N°: ") + r.qta + QLatin1Char(' ') + r.descrizione}));
        }
    }
    if (!dati.spese.empty()) {
        vuota();
        righe.push_back(Riga(0, {Sezione(QStringLiteral("SPESE"), w)}));
        for (const Voce& s : dati.spese)
            righe.push_back(Riga(0, {RigaImportoPos(s)}));
    }
    if (!dati.acconti.empty()) {
        vuota();
        righe.push_back(Riga(0, {Sezione(QStringLiteral("ACCONTI"), w)}));
        for (const Voce& a : dati.acconti)
            righe.push_back(Riga(0, {RigaImportoPos(a)}));
    }
    return righe;
}

// Runs one DELETE and then one INSERT per line, so the rows go in following the order of the
// vector. With an empty vector the table is just emptied.
void ScriviStampa2(db::Database& db, int indiceRif, const std::vector<RigaStampa2>& righe)
{
    // There is no condition on IndiceRif: the lines of other bookings go as well.
    db.Execute(QStringLiteral("DELETE FROM Stampa2"));
    const QString sql = QStringLiteral(
        "INSERT INTO Stampa2 (IndiceRif, Grassetto, Des1, Des2, Des3, Des4, Des5, Des6, Des7, Des8) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RigaStampa2& r : righe) {
        db::Params p;
        p.reserve(10);
        // Values are added in the order of the column list: index, bold flag, then the eight
        // cells, ten in all. An unset optional becomes an invalid QVariant, which is bound as
        // Null.
        p << indiceRif << (r.grassetto ? QVariant(*r.grassetto) : QVariant());
        for (const auto& d : r.des)
            p << (d ? QVariant(*d) : QVariant());
        db.Execute(sql, p);
    }
}

// The PDF box is looked at first and returns at once, so with it ticked a receipt form goes to the
// PDF printer too. If there is no PDF printer, stampante stays as constructed and offriPdf tells
// the caller to print nothing.
SceltaStampante ScegliStampante(bool abilitaPdf, bool pdfAssente, bool pos)
{
    SceltaStampante s;
    if (abilitaPdf) {
        if (pdfAssente)
            s.offriPdf = true;
        else
            s.stampante = core::StampantePdf;
        return s;
    }
    if (pos)
        s.stampante = core::StampantePos;
    else if (core::StampanteDocumentiPresente)
        s.stampante = core::StampanteDocumenti;
    return s;
}

QString SelezionePrenotazione(int indice)
{
    return QStringLiteral(" {tabellaprenotazioniSpiaggia.indice} = ") + QString::number(indice) + QLatin1Char(' ');
}

report::ReportRequest RichiestaStampaPrenotazione(const ContestoStampa& c)
{
    report::ReportRequest r;
    r.reportFileName = QStringLiteral("StampaPrenotazioneSpiaggia.rpt");
    r.dataFiles = {c.percorsoDatabase};
    r.parameterFields = {Parametro(QStringLiteral("NonStamparePrezzi"),
                                   c.tipoStampa == TipoStampaSenzaPrezzi ? QStringLiteral("True") : QStringLiteral("False"))};
    r.selectionFormula = SelezionePrenotazione(c.indice);
    Stampante(r, c.stampante);
    // The condition is the whole "or": either flag sends the sheet straight to the printer, and
    // only with both off is it previewed.
    r.destination = c.giornalieroVeloce || c.abilitaPdf ? report::Destination::Printer : report::Destination::Preview;
    return r;
}

report::ReportRequest RichiestaStampaPos(const ContestoStampa& c)
{
    report::ReportRequest r;
    r.reportFileName = c.dimensionePos == QStringLiteral("80 mm") ? QStringLiteral("StampaPrenotazionePos80.rpt")
                                                                  : QStringLiteral("StampaPrenotazionePos60.rpt");
    r.dataFiles = {c.percorsoDatabase, c.percorsoDatabase, c.percorsoDatabase};
    r.parameterFields = {Parametro(QStringLiteral("NumeroPrenotazione"), c.numeroPrenotazione),
                         Parametro(QStringLiteral("DataPrenotazione"), c.dataPrenotazione)};
    r.selectionFormula = QStringLiteral(" {tabellaprenotazioniSpiaggia.indice} = ") + QString::number(c.indice);
    Stampante(r, c.stampante);
    // Same rule as the sheet, with the receipt form's own setting as a third way to skip the
    // preview.
    r.destination = c.giornalieroVeloce || c.abilitaPdf || c.posSenzaAnteprima ? report::Destination::Printer
                                                                               : report::Destination::Preview;
    return r;
}

// One main report and two subreports, for the customer and the expenses. The booking index n goes
// into all three selections, which is what keeps them on the same booking.
report::ReportRequest RichiestaContratto(const ContestoStampa& c)
{
    report::ReportRequest r;
    r.reportFileName = QStringLiteral("ContrattoAffittoA4.rpt");
    // A5 replaces the A4 default. contrattoA4 is not read here, so A4 is used also when neither
    // box is ticked, and A5 wins when both are.
    if (c.contrattoA5)
        r.reportFileName = QStringLiteral("ContrattoAffittoA5.rpt");
    // The count and value constructor: five entries, each with the same database path.
    r.dataFiles = QStringList(5, c.percorsoDatabase);
    const QString n = QString::number(c.indice);
    // Takes the equipment lines but not those whose componentepacchetto is 1. The IsNull test
    // keeps the lines where that field is empty, since a comparison with Null would not select
    // them.
    r.selectionFormula = QStringLiteral(" {tabellaprenotazioniSpiaggia.indice} = ") + n +
                         QStringLiteral(" and {tabellamovimentiSpiaggia.tipo} = 'Attrezzature' and "
                                        "(IsNull({tabellamovimentiSpiaggia.componentepacchetto}) or "
                                        "{tabellamovimentiSpiaggia.componentepacchetto} <> 1) ");
    r.parameterFields = {
        Parametro(QStringLiteral("DettaglioSpese"), c.conSpese ? QStringLiteral("SI") : QStringLiteral("NO")),
        Parametro(QStringLiteral("StampaNote"), c.stampaNote ? QStringLiteral("true") : QStringLiteral("false"))};
    report::SubreportRequest intestatario;
    // Only the first entry names the database and the other four are empty; the expenses subreport
    // takes over the same list.
    intestatario.dataFiles = {c.percorsoDatabase, QString(), QString(), QString(), QString()};
    intestatario.selectionFormula =
        QStringLiteral(" {TabellaAnagraficheAssociatePrenotazioniSpiaggia.indiceprenotazioneassociata} = ") + n +
        QStringLiteral(" AND  {TabellaAnagraficheAssociatePrenotazioniSpiaggia.ClienteIntestatario} = 1 ");
    report::SubreportRequest spese;
    spese.dataFiles = intestatario.dataFiles;
    spese.selectionFormula = QStringLiteral(" {tabellaspeseaggiuntive.indiceprenotazioneassociata} = ") + n;
    spese.sortFields = {QStringLiteral("+{tabellaspeseaggiuntive.Indice}")};
    // The subreports are told apart by position: 0 is the customer, 1 the expenses.
    r.subreports[0] = intestatario;
    r.subreports[1] = spese;
    Stampante(r, c.stampante);
    // giornalieroVeloce plays no part here, unlike in the other two requests: the contract is
    // previewed unless the PDF box is ticked.
    r.destination = c.abilitaPdf ? report::Destination::Printer : report::Destination::Preview;
    return r;
}

QString LogStampaPrenotazione(const QString& numero, const QString& data)
{
    return QStringLiteral("Stampata prenotazione N°: ") + numero + QStringLiteral(" del: ") + data;
}

QString LogStampaContratto(const QString& numero, const QString& data)
{
    return QStringLiteral("Stampato contratto prenotazione N°: ") + numero + QStringLiteral(" del: ") + data;
}

}  // namespace booking::payments
