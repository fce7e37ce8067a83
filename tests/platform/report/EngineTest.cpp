// The engine on rows held in memory: reading, selection, sorting, groups, totals,
// subreports, page breaks.
#include "ReportSupport.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace reporttest;
using report::Document;
using report::FormulaError;
using report::MemoryDataSource;
using report::ReportInput;
using report::Template;

namespace {

// The lines of a list print without its page headers (the company) and footers.
QStringList withoutFooters(const QStringList& lines)
{
    // Works on whole lines: one that starts with "Pagina " or equals the company name is dropped
    // wherever it stands, so test data must not contain such lines in the body.
    QStringList out;
    for (const auto& l : lines) {
        if (!l.startsWith(QLatin1String("Pagina ")) && l != kCompany)
            out << l;
    }
    return out;
}

// A line of 146 characters: nine cells closed by "|", as the customer list prints them.
QString listLine(int n)
{
    // The widths add up to 137, and the nine closing bars bring the line to 146.
    const int widths[] = {7, 23, 23, 6, 19, 3, 14, 14, 28};
    QString line;
    for (int i = 0; i < 9; ++i) {
        // The row number is padded to three digits, so row 7 starts with "R007C0". That takes six
        // characters, and the true passed to leftJustified cuts it where the cell is narrower: the
        // cell of width 3 holds just "R00". Without the cut the line would grow beyond 146.
        const QString cell = QStringLiteral("R%1C%2").arg(n, 3, 10, QLatin1Char('0')).arg(i);
        line += cell.leftJustified(widths[i], QLatin1Char(' '), true) + QLatin1Char('|');
    }
    return line;
}

}  // namespace

TEST(Engine, GenericListKeepsItsLinesWholeAndInOrderAcrossPages)
{
    const Template tpl = Template::load(shippedTemplate(QStringLiteral("StampaGenericaPiccola.rpt")));
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << listLine(i);
    // Guards the fixture: the test is about lines of this width, so a change to the cell widths
    // has to be noticed here.
    ASSERT_EQ(lines.front().size(), 146);
    // Stored out of order: the print follows Indice.
    report::Table t = stampa(lines);
    std::reverse(t.rows.begin(), t.rows.end());
    MemoryDataSource source;
    source.add(t);
    source.add(configurazioni());

    const Document doc = build(tpl, source);
    // With a single page, the checks on order across page breaks and on repeated headers would
    // prove nothing.
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(withoutFooters(doc.text()), lines);
    EXPECT_EQ(doc.text().count(kCompany), doc.pageCount());  // every page says whose it is
    const QStringList all = doc.text();
    EXPECT_TRUE(all.contains(QStringLiteral("Pagina 1 di %1").arg(doc.pageCount())));
    // One arg() call fills both %1, which gives the last page's footer, such as "Pagina 3 di 3"
    // for three pages.
    EXPECT_TRUE(all.contains(QStringLiteral("Pagina %1 di %1").arg(doc.pageCount())));
    // Every line stays inside the paper's margins.
    for (const auto& page : doc.pages) {
        // The right edge may reach the page width less a margin of 8; the extra 0.01 absorbs
        // floating-point rounding.
        for (const auto& item : page.items)
            EXPECT_LE(item.rect.right(), page.size.width() - 8 + 0.01);
    }

    // The print's sort fields replace the template's order.
    ReportInput input;
    // The minus asks for descending order. If this field were merely added after the template's
    // ascending one on the same column, the lines would still come out ascending and the
    // comparison below would fail.
    input.sort = report::parseSortFields({QStringLiteral("-{Stampa.Indice}")});
    QStringList reversed = lines;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(withoutFooters(build(tpl, source, input).text()), reversed);

    // StampaGenerica takes the 141-character rule whole on its A4 page.
    const Template generica = Template::load(shippedTemplate(QStringLiteral("StampaGenerica.rpt")));
    // The rule has no blank at which it could be wrapped, so a text area too narrow for it would
    // show up as a broken or shortened line.
    const QString rule(141, QLatin1Char('-'));
    MemoryDataSource rules;
    rules.add(stampa({rule, QStringLiteral("Listino Spiaggia: 2024"), rule}));
    rules.add(configurazioni());
    EXPECT_EQ(withoutFooters(build(generica, rules).text()),
              QStringList({rule, QStringLiteral("Listino Spiaggia: 2024"), rule}));
}

TEST(Engine, JoinsFiltersGroupsTotalsAndFormulas)
{
    // The order starts with the grouping field, which keeps the rows of one customer together; the
    // row number then settles the order inside the group. Importo restarts with each group while
    // Generale and Righe run over the whole print, so the two scopes can be told apart in the
    // footers.
    const Template tpl = Template::parse(QStringLiteral(R"(
[report]
page = A5
margins = 10
parameters = Titolo, Mostra
table = Righe
join = Testate on {Righe.IdTestata} = {Testate.Id}
filter = {Righe.Qta} > 0
order = +{Testate.Cliente}, +{Righe.Id}
group = {Testate.Cliente}
total Importo = sum {Righe.Importo} per group
total Generale = sum {Righe.Importo}
total Righe = count
formula Etichetta = {Righe.Descrizione} & ' x' & ToText({Righe.Qta})

[report header]
text : {?Titolo}

[group header 1]
text bold : 'Cliente: ' & IIf(IsNull({Testate.Cliente}), '(nessuno)', {Testate.Cliente})

[detail]
text x=0 w=60 bold="{Righe.Importo} > 100" : {@Etichetta}
text x=60 w=* align=right format="#,##0.00" : {Righe.Importo}
text x=0 y=5 visible="{?Mostra} = 'SI'" : 'nota ' & {Righe.Descrizione}

[group footer 1]
text : 'Totale cliente ' & ToText({#Importo})

[report footer]
text : 'Totale ' & ToText({#Generale}) & ' su ' & ToText({#Righe}) & ' righe'
)"));
    MemoryDataSource source;
    source.add(table(QStringLiteral("Testate"), {QStringLiteral("Id"), QStringLiteral("Cliente")},
                     {{1, QStringLiteral("Rossi")}, {2, QStringLiteral("Bianchi")}}));
    // Rows 1, 2, 4 and 5 survive both conditions. Their amounts 150 + 20 + 30.5 + 1 give the
    // 201,50 of the report footer, and Rossi's 150 + 30.5 give the group total of 180,50.
    source.add(table(QStringLiteral("Righe"),
                     {QStringLiteral("Id"), QStringLiteral("IdTestata"), QStringLiteral("Descrizione"),
                      QStringLiteral("Qta"), QStringLiteral("Importo")},
                     {{1, 1, QStringLiteral("Ombrellone"), 1, 150.0},
                      {2, 2, QStringLiteral("Lettino"), 2, 20.0},
                      {3, 1, QStringLiteral("Sdraio"), 0, 5.0},  // the template's filter drops it
                      {4, 1, QStringLiteral("Cabina"), 1, 30.5},
                      {5, 9, QStringLiteral("Orfana"), 1, 1.0},  // no header: a Null customer
                      {6, 2, QStringLiteral("Telo"), 1, 7.0}}));  // the print's selection drops it
    ReportInput input;
    // The keys are lower case although the template declares Titolo and Mostra. With "no" the note
    // under the amount stays hidden in the first build.
    input.parameters = {{QStringLiteral("titolo"), QStringLiteral("Elenco")},
                        {QStringLiteral("mostra"), QStringLiteral("no")}};
    // The selection works together with the template's filter and does not replace it: row 3 falls
    // to the filter, row 6 to this condition.
    input.selection = report::Formula::parse(QStringLiteral("{Righe.Id} <> 6"));

    const Document doc = build(tpl, source, input);
    // The orphan row has no matching header yet is printed, so the join keeps unmatched rows, and
    // its Null customer sorts before the named ones. IIf turns that Null into "(nessuno)" in the
    // group header.
    EXPECT_EQ(doc.text(), QStringList({"Elenco",
                                       "Cliente: (nessuno)", "Orfana x1", "1,00", "Totale cliente 1,00",
                                       "Cliente: Bianchi", "Lettino x2", "20,00", "Totale cliente 20,00",
                                       "Cliente: Rossi", "Ombrellone x1", "150,00", "Cabina x1", "30,50",
                                       "Totale cliente 180,50",
                                       "Totale 201,50 su 4 righe"}));
    // Bold by formula: only the row above 100.
    for (const auto& item : doc.pages.front().items) {
        // Items are found by their complete text. Ombrellone's 150 passes the "> 100" condition,
        // while Lettino's 20 does not.
        if (item.lines == QStringList{QStringLiteral("Ombrellone x1")}) {
            EXPECT_TRUE(item.font.bold());
        }
        if (item.lines == QStringList{QStringLiteral("Lettino x2")}) {
            EXPECT_FALSE(item.font.bold());
        }
    }
    // A visible element below the others lengthens the band.
    input.parameters[QStringLiteral("mostra")] = QStringLiteral("SI");
    const QStringList shown = build(tpl, source, input).text();
    EXPECT_EQ(shown.count(QStringLiteral("nota Lettino")), 1);
    // The note sits at y=5, under the two texts at the top of the band, so in reading order it
    // comes directly after the amount.
    EXPECT_EQ(shown.indexOf(QStringLiteral("nota Lettino")), shown.indexOf(QStringLiteral("20,00")) + 1);
}

namespace {

// Records what is asked; returns either the narrowed rows or every row.
struct SpySource : MemoryDataSource {
    // When set, the base class gets a null narrowing and returns the rows unrestricted, while the
    // request is still recorded. This stands for a reader that cannot filter.
    bool ignoreNarrowing = false;
    QHash<QString, QString> asked;  // lower table -> "column:values"
    report::Table read(const QString& t, const report::Narrowing* n, const QStringList* columns) override
    {
        QString what;
        // A read without narrowing is recorded as an empty string, and a later read of the same
        // table replaces the earlier entry.
        if (n) {
            QStringList v;
            for (const auto& x : n->values)
                v << x.toString();
            // Sorting makes the record independent of the order in which the values were
            // collected, so bookings 11 and 10 also give "indiceprenotazioneassociata:10,11". The
            // values are compared as text, not as numbers.
            std::sort(v.begin(), v.end());
            what = n->column + QLatin1Char(':') + v.join(QLatin1Char(','));
        }
        asked.insert(t.toLower(), what);
        return MemoryDataSource::read(t, ignoreNarrowing ? nullptr : n, columns);
    }
};

// Two customers share these tables: bookings 10 and 11 belong to customer 1, booking 12 to
// customer 2. The second customer's rows are there to show up if a selection or a link lets too
// much through.
void cardTables(MemoryDataSource& s)
{
    const QDateTime d1(QDate(2024, 6, 1), QTime(0, 0));
    const QDateTime d2(QDate(2024, 7, 1), QTime(0, 0));
    // The closing 1 is NascondiDataEdOraDiStampa, the setting that makes the card leave out its
    // "Stampato il" line.
    s.add(table(QStringLiteral("Configurazioni"),
                {"Indice", "RagSociale", "Indirizzo", "Cap", "Comune", "Provincia", "Tel", "VisualizzaLogo", "Logo",
                 "NascondiDataEdOraDiStampa"},
                {{1, "Bagni Aurora", "Lungomare 1", "47921", "Rimini", "RN", "0541 1", 0, QVariant(), 1}}));
    // Values are matched to columns by position, so this list and the column names of
    // TabellaAnagrafiche have to change together.
    auto card = [](int i, const QString& code, const QString& name) {
        return QVector<QVariant>{i, code, name, "Cognome" + code, "Nome", "Via Roma 1", "47921", "Rimini", "RN",
                                 "", "", "333", "0541", "", name.toLower() + "@x.it", "", "Cliente fedele"};
    };
    s.add(table(QStringLiteral("TabellaAnagrafiche"),
                {"Indice", "CodiceAnagrafica", "RagSociale", "Cognome", "Nome", "Indirizzo", "Cap", "Comune",
                 "Provincia", "Piva", "CodiceFiscale", "Cellulare", "Telefono", "Fax", "Email", "Web", "Note"},
                {card(1, "1", "Rossi Mario"), card(2, "2", "Bianchi Anna")}));
    // Booking 10 is partly paid, 200 of 500, and booking 11 fully, 300 of 300. Together they cover
    // both "Saldato" and "Non Saldato" and give the card's totals: 800 in all, 500 received, 300
    // due.
    s.add(table(QStringLiteral("TabellaPrenotazioniSpiaggia"),
                {"Indice", "NumeroPrenotazione", "DataPrenotazione", "Stato", "Totale", "TotaleAcconto", "Saldato"},
                {{10, 5, d1, "Aperto", 500.0, 200.0, 0},
                 {11, 8, d2, "Chiuso", 300.0, 300.0, 1},
                 {12, 9, d2, "Aperto", 70.0, 0.0, 0}}));
    s.add(table(QStringLiteral("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
                {"Indice", "IndicePrenotazioneAssociata", "IndiceCliente", "ClienteIntestatario"},
                {{1, 10, 1, 1}, {2, 11, 1, 1}, {3, 12, 2, 1}}));
    // The period is the same for all movements, so dates cannot decide their order on the card. As
    // with the customers, the values follow the column list by position.
    auto mov = [](int i, int pren, const QString& tipo, int tab, const QString& code, const QString& descr,
                  const QVariant& numero, double qta, double avere) {
        return QVector<QVariant>{i, pren, tipo, tab, code, descr, numero,
                                 QDateTime(QDate(2024, 7, 1), QTime(0, 0)), QDateTime(QDate(2024, 7, 31), QTime(0, 0)),
                                 qta, avere, 0};
    };
    // Movement 3 belongs to a selected booking but has the type Acconto, so the type condition
    // alone has to keep it out; movement 5 has a wanted type but the other customer's booking.
    s.add(table(QStringLiteral("TabellaMovimentiSpiaggia"),
                {"Indice", "IndicePrenotazioneAssociata", "Tipo", "IndiceTab", "CodiceArticolo", "Descrizione",
                 "Numero", "Dal", "Al", "Qta", "Avere", "ComponentePacchetto"},
                {mov(1, 10, "PrenotazioneArticolo", 1, "OMB", "Ombrellone", "12", 0, 0),
                 mov(2, 10, "Attrezzature", 1, "LET", "Lettino", QVariant(), 2, 80),
                 mov(3, 10, "Acconto", 0, "", "Versamento", QVariant(), 0, 0),
                 mov(4, 11, "PrenotazioneArticolo", 1, "CAB", "Cabina", "3", 0, 0),
                 mov(5, 12, "PrenotazioneArticolo", 1, "OMB", "Ombrellone", "40", 0, 0)}));
}

// The first subreport takes the given condition on the movements; the second gets an empty formula
// and so no condition of its own from the caller. Table and field names are written in lower case
// here, unlike in the data, so the test also relies on names matching regardless of case.
ReportInput cardInput(const QString& bookings)
{
    ReportInput in;
    in.selection = report::Formula::parse(QStringLiteral(" {tabellaanagrafiche.indice} = 1 "));
    in.subreports[0].selection = report::Formula::parse(bookings);
    in.subreports[1].selection = report::Formula::parse(QString());
    return in;
}

// The parentheses keep the two alternatives apart: a wanted type and one of the two bookings. The
// second pair, on one column joined by "or", is what can be handed to the reader as the list
// 10,11.
const char* kBookings =
    " ({TabellaMovimentiSpiaggia.tipo} = 'PrenotazioneArticolo' or {TabellaMovimentiSpiaggia.tipo} = "
    "'Attrezzature') and ({TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = 10 "
    " or {TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = 11)";

// The lines of a document from the first holding 'from', as many as asked.
QStringList after(const QStringList& lines, const QString& from, int count)
{
    // Looks for the first line equal to the text, not merely containing it. If it is absent the
    // result is empty, so the caller's comparison fails with the expected lines shown.
    const int i = int(lines.indexOf(from));
    return i < 0 ? QStringList() : lines.mid(i, count);
}

}  // namespace

TEST(Engine, CustomerCardPrintsItsBookingsThroughTwoSubreports)
{
    const Template tpl = Template::load(shippedTemplate(QStringLiteral("SchedaCliente.rpt")));
    // The checks below give selections by subreport position, so a template with another number of
    // subreports must stop the test here.
    ASSERT_EQ(tpl.subreports.size(), 2u);
    SpySource source;
    cardTables(source);
    const Document doc = build(tpl, source, cardInput(QString::fromUtf8(kBookings)));
    const QStringList text = doc.text();

    EXPECT_TRUE(text.contains(QStringLiteral("SCHEDA CLIENTE")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rossi Mario")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bianchi Anna")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ombrellone N° 40")));  // another customer's booking
    EXPECT_FALSE(text.contains(QStringLiteral("Versamento")));        // not a place nor equipment
    // The lines are joined first because contains() on a list compares whole lines, and the date
    // that would follow these words is not known.
    EXPECT_FALSE(text.join(QLatin1Char(' ')).contains(QLatin1String("Stampato il")));  // hidden by the settings
    // Newest booking first; each place before its equipment.
    const QStringList movements = after(text, QStringLiteral("Prenotazione N° 8 del 01/07/2024 - Chiuso"), 12);
    // Booking 8 is dated July and booking 5 June, hence this order. The twelve lines stop after
    // the dates of the Lettino row; the rest of that row is checked next.
    EXPECT_EQ(movements, QStringList({"Prenotazione N° 8 del 01/07/2024 - Chiuso",
                                      "01/07/2024", "31/07/2024", "CAB", "Cabina N° 3",
                                      "Prenotazione N° 5 del 01/06/2024 - Aperto",
                                      "01/07/2024", "31/07/2024", "OMB", "Ombrellone N° 12",
                                      "01/07/2024", "31/07/2024"}));
    EXPECT_EQ(after(text, QStringLiteral("LET"), 4), QStringList({"LET", "Lettino", "2", "80,00"}));
    // The bookings list with the card's three amounts.
    EXPECT_EQ(after(text, QStringLiteral("Pagamento"), 13),
              QStringList({"Pagamento", "8", "01/07/2024", "Chiuso", "300,00", "300,00", "Saldato",
                           "5", "01/06/2024", "Aperto", "200,00", "500,00", "Non Saldato"}));
    // The amount due is the difference of the sums over both bookings: (500 + 300) - (200 + 300) =
    // 300.
    EXPECT_EQ(after(text, QStringLiteral("DA INCASSARE:"), 6),
              QStringList({"DA INCASSARE:", "300,00 €", "INCASSATO:", "500,00 €", "TOTALE:", "800,00 €"}));

    // The selections narrowed what was read from the archive...
    EXPECT_EQ(source.asked.value(QStringLiteral("tabellaanagrafiche")), QStringLiteral("indice:1"));
    // Both booking numbers arrive in one request, although the formula also holds a condition on
    // the type, which is not part of the narrowing.
    EXPECT_EQ(source.asked.value(QStringLiteral("tabellamovimentispiaggia")),
              QStringLiteral("indiceprenotazioneassociata:10,11"));
    EXPECT_EQ(source.asked.value(QStringLiteral("tabellaanagraficheassociateprenotazionispiaggia")),
              QStringLiteral("indicecliente:1"));
    // ...without changing what is printed when a reader returns every row.
    SpySource whole;
    // Narrowing is only a way to read less: the engine must still apply the selection itself, or
    // the rows of customer 2 would appear in this second print.
    whole.ignoreNarrowing = true;
    cardTables(whole);
    EXPECT_EQ(build(tpl, whole, cardInput(QString::fromUtf8(kBookings))).text(), text);

    // A customer without bookings: the subreports print their headings only.
    const QStringList empty =
        build(tpl, source, cardInput(QStringLiteral("{TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = 0")))
            .text();
    // No movement has booking 0, so nothing is left to print below the heading. The source is used
    // again here, which overwrites its record of requests; checks on asked therefore have to come
    // before this build.
    EXPECT_TRUE(empty.contains(QStringLiteral("POSTI E ATTREZZATURE PRENOTATE")));
    EXPECT_FALSE(empty.join(QLatin1Char(' ')).contains(QLatin1String("Prenotazione N°")));
}

TEST(Engine, FaultsOfSelectionsAndTemplatesAreFound)
{
    const Template tpl = Template::load(shippedTemplate(QStringLiteral("StampaGenericaPiccola.rpt")));
    MemoryDataSource source;
    source.add(stampa({QStringLiteral("a")}));
    source.add(configurazioni());
    // A row fills either the selection or the sort field, and the empty one leaves that part of
    // the input without effect.
    struct Case {
        const char* selection;
        const char* sort;
        const char* message;
    };
    const Case cases[] = {
        {"{Stampa.Manca} = 1", "", "Campo sconosciuto {stampa.manca}"},
        {"{Altra.Indice} = 1", "", "Tabella sconosciuta {altra.indice}"},
        {"{?Anno} = 1", "", "Parametro non dichiarato {?anno}"},
        {"", "+{Stampa.Manca}", "Campo di ordinamento sconosciuto"},
        {"{Stampa.Descrizione} = 1", "", "Impossibile confrontare testo e numero"},
    };
    for (const auto& c : cases) {
        ReportInput in;
        // Parsing stands outside the try block: these texts are well formed, and the fault has to
        // come from build, where the fields meet the template and its tables.
        in.selection = report::Formula::parse(QString::fromUtf8(c.selection));
        if (*c.sort)
            in.sort = report::parseSortFields({QString::fromUtf8(c.sort)});
        try {
            build(tpl, source, in);
            // Reached only when build returns normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no fault for " << c.selection << c.sort;
        } catch (const FormulaError& e) {
            // Only a part of the message is compared, so the engine may add details around it. The
            // names inside appear in lower case, whatever the formula's spelling.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    ReportInput sub;
    sub.subreports[0].selection = report::Formula::parse(QStringLiteral("{Stampa.Indice} = 1"));
    EXPECT_THROW(build(tpl, source, sub), FormulaError);  // the template has no subreport
    // A table the archive lacks.
    EXPECT_THROW(build(tpl, *std::make_unique<MemoryDataSource>()), FormulaError);
}

TEST(Engine, TallBandsSplitAndRollsFitTheirContent)
{
    // A note longer than a page goes on over the next pages, line after line.
    const Template tpl = Template::parse(QStringLiteral(R"(
[report]
page = A6
margins = 5
table = Note
[page header]
text : 'Intestazione'
[detail]
text x=0 y=0 w=* grow : {Note.Testo}
text x=0 y=5 w=* : 'Dopo la nota'
[page footer]
text : 'Pagina ' & PageNumber
)"));
    // The numbered words are all different, so one that is lost, repeated or moved at a page break
    // changes the list compared below.
    QStringList words;
    for (int i = 1; i <= 400; ++i)
        words << QStringLiteral("parola%1").arg(i);
    MemoryDataSource source;
    source.add(table(QStringLiteral("Note"), {QStringLiteral("Testo")}, {{words.join(QLatin1Char(' '))}}));
    const Document doc = build(tpl, source);
    ASSERT_GT(doc.pageCount(), 2);
    QStringList body;
    for (const auto& l : doc.text()) {
        if (l != QLatin1String("Intestazione") && !l.startsWith(QLatin1String("Pagina ")))
            body << l;
    }
    // This element is placed at y=5, inside the area the growing note comes to cover. Being last
    // shows that it was pushed below the whole note and not printed over its first page.
    ASSERT_EQ(body.last(), QStringLiteral("Dopo la nota"));
    body.removeLast();
    // Wrapping puts a line end in place of a blank, so joining the lines with blanks and splitting
    // again has to give back the 400 words in order.
    EXPECT_EQ(body.join(QLatin1Char(' ')).split(QLatin1Char(' ')), words);
    for (int p = 0; p < doc.pageCount(); ++p) {
        EXPECT_TRUE(doc.text().contains(QStringLiteral("Pagina %1").arg(p + 1)));
        // Text may go down to the bottom margin of 5, with 0.01 for rounding; the page footer is
        // held to the same limit.
        for (const auto& item : doc.pages[size_t(p)].items)
            EXPECT_LE(item.rect.bottom(), doc.pages[size_t(p)].size.height() - 5 + 0.01);
    }

    // A receipt roll: one page, as long as its lines.
    const Template roll = Template::parse(QStringLiteral(R"(
[report]
page = 80xauto
margins = 3
font = Liberation Mono
size = 8
table = Stampa
order = +{Stampa.Indice}
[detail]
text : {Stampa.Descrizione}
)"));
    // One template with two sources, so a difference in height can come from the number of lines
    // alone.
    MemoryDataSource few, many;
    few.add(stampa({QStringLiteral("uno"), QStringLiteral("due")}));
    QStringList lots;
    for (int i = 0; i < 300; ++i)
        lots << QStringLiteral("riga %1").arg(i);
    many.add(stampa(lots));
    const Document shortRoll = build(roll, few), longRoll = build(roll, many);
    EXPECT_EQ(shortRoll.pageCount(), 1);
    EXPECT_EQ(longRoll.pageCount(), 1);
    EXPECT_DOUBLE_EQ(longRoll.pages[0].size.width(), 80);
    // The bounds are loose so as not to depend on exact font metrics. Lines of 8 points are at
    // least about 2.8 mm apart, so 300 of them exceed the 750 asked for here, while two stay far
    // below 40.
    EXPECT_LT(shortRoll.pages[0].size.height(), 40);
    EXPECT_GT(longRoll.pages[0].size.height(), 300 * 2.5);
    EXPECT_EQ(longRoll.text(), lots);
}

TEST(Engine, PageCountInTheFooterLaysThePagesOutAsTwoPassesWould)
{
    // The footer alone knows the number of pages: pages laid out once. The same
    // report whose body also asks for it (a condition always true) goes through
    // two layouts: both give the same pages, item by item.
    const QString body = QStringLiteral(R"(
[report]
page = A6
margins = 5
table = Note
order = +{Note.N}
[page header]
text : 'Intestazione ' & PageNumber
[detail]
text x=0 y=0 w=* grow%1 : {Note.Testo}
[page footer]
height = 12
text x=0 y=0 w=* : 'Pagina ' & PageNumber & ' di ' & TotalPageCount
text x=0 y=5 w=* visible="PageNumber = TotalPageCount" : 'Fine della stampa'
)");
    // The %1 after "grow" is the only difference between the two templates: empty here, a
    // condition on TotalPageCount in the other.
    const Template once = Template::parse(body.arg(QString()));
    const Template twice = Template::parse(body.arg(QStringLiteral(" visible=\"TotalPageCount >= 0\"")));
    std::vector<QVector<QVariant>> rows;
    // The text is repeated between one and seven times, for example seven times for row 6 and once
    // for row 7. Bands of different heights make the page breaks fall at varying places.
    for (int i = 1; i <= 90; ++i)
        rows.push_back({i, QStringLiteral("nota %1 ").arg(i).repeated(1 + i % 7)});
    MemoryDataSource source;
    source.add(table(QStringLiteral("Note"), {QStringLiteral("N"), QStringLiteral("Testo")}, rows));
    const Document a = build(once, source), b = build(twice, source);
    ASSERT_GE(a.pageCount(), 3);
    ASSERT_EQ(a.pageCount(), b.pageCount());
    for (int p = 0; p < a.pageCount(); ++p) {
        const auto& pa = a.pages[size_t(p)].items;
        const auto& pb = b.pages[size_t(p)].items;
        // Stops at a difference in number, since the loop below uses one index for both lists.
        ASSERT_EQ(pa.size(), pb.size()) << "pagina " << p + 1;
        for (size_t i = 0; i < pa.size(); ++i) {
            EXPECT_EQ(pa[i].lines, pb[i].lines);
            // Compared without a tolerance: both ways have to arrive at identical positions, not
            // just similar ones.
            EXPECT_EQ(pa[i].rect, pb[i].rect);
            EXPECT_EQ(pa[i].font, pb[i].font);
        }
        // The total is filled in on the first page too, although it is known only once the last
        // page has been laid out.
        const QString footer = QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(a.pageCount());
        ASSERT_FALSE(pa.empty());
        EXPECT_TRUE(std::any_of(pa.begin(), pa.end(), [&](const report::PageItem& it) {
            return it.lines == QStringList{footer};
        })) << footer.toStdString();
    }
    // The condition PageNumber = TotalPageCount holds on the last page alone. A provisional total
    // used while laying out would print the line too often or not at all.
    EXPECT_EQ(a.text().count(QStringLiteral("Fine della stampa")), 1);
    // Footer items follow those of the body, and this text is the second element of the footer, so
    // it closes the page's list.
    EXPECT_TRUE(a.pages.back().items.back().lines == QStringList{QStringLiteral("Fine della stampa")});
}
