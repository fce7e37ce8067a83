// The template format: the shipped templates read, faulty ones are refused with their line.
#include "ReportSupport.h"

#include <gtest/gtest.h>

using report::Template;
using report::TemplateError;

// Loads three shipped templates and checks values in each that a report run needs: table, font and
// page, the accepted parameters, and the subreports with their joins.
TEST(Template, ShippedTemplatesReadWithTheirSettings)
{
    const Template small = Template::load(reporttest::shippedTemplate(QStringLiteral("StampaGenericaPiccola.rpt")));
    EXPECT_EQ(small.main.table, QStringLiteral("Stampa"));
    EXPECT_EQ(small.main.font.family, QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(small.parameters.isEmpty());
    EXPECT_EQ(small.page.size, QSizeF(210, 297));
    EXPECT_FALSE(small.page.landscape);

    // This template accepts two parameters, and a name it does not declare is refused rather than
    // taken silently.
    const Template expiring =
        Template::load(reporttest::shippedTemplate(QStringLiteral("StampaPrenotazioniInScadenza.rpt")));
    EXPECT_TRUE(expiring.acceptsParameter(QStringLiteral("dal")));
    EXPECT_TRUE(expiring.acceptsParameter(QStringLiteral("AL")));
    EXPECT_FALSE(expiring.acceptsParameter(QStringLiteral("DataGiorno")));

    const Template card = Template::load(reporttest::shippedTemplate(QStringLiteral("SchedaCliente.rpt")));
    // An ASSERT, because the lines below index the list and would read past its end if a subreport
    // were missing.
    ASSERT_EQ(card.subreports.size(), 2u);
    // subreportIndex gives the position in the subreports list, so 0 here is the same entry read
    // as subreports[0] below.
    EXPECT_EQ(card.subreportIndex(QStringLiteral("movimenti")), 0);
    EXPECT_EQ(card.subreportIndex(QStringLiteral("Prenotazioni")), 1);
    EXPECT_EQ(card.subreports[0].table, QStringLiteral("TabellaMovimentiSpiaggia"));
    ASSERT_EQ(card.subreports[0].joins.size(), 1u);
    EXPECT_EQ(card.subreports[0].joins[0].right.field, QStringLiteral("indice"));
}

// Parses each faulty text under the name Prova.rpt and compares the TemplateError with the
// expected line and a piece of its message.
TEST(Template, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"[report]\npage = A9\n", 2, "formato di pagina sconosciuto"},
        {"[report]\nmargins = 1 2 3\n", 2, "margini"},
        {"[report]\ntable = T\n[dettaglio]\n", 3, "sezione sconosciuta"},
        {"[report]\ntable = T\n[detail]\ntext x=0 colore=red : 'a'\n", 4, "attributo sconosciuto"},
        {"[report]\ntable = T\n[detail]\ntext x=0\n", 4, "manca il valore"},
        {"[report]\ntable = T\n[detail]\ntext x=abc : 'a'\n", 4, "non è un numero"},
        {"[report]\ntable = T\n[detail]\ntext : {T.a} = \n", 4, "Formula incompleta"},
        {"[report]\ntable = T\njoin = U on {T.a} > {U.b}\n", 3, "join"},
        {"[report]\ntable = T\njoin = U on {X.a} = {U.b}\n", 3, "join"},
        {"[report]\ntable = T\n[detail]\nsubreport : Manca\n", 4, "sottoreport sconosciuto"},
        {"[report]\ntable = T\n[detail]\nbox x=0 w=10 : 'a'\n", 4, "non ha valore"},
        {"[report]\ntable = T\n[group header 2]\n", 0, "gruppo"},
        {"[report]\ntable = T\ntotal X = media {T.a}\n", 3, "totale"},
        {"[report]\ntable = T\n[subreport S]\npage = A5\n", 4, "solo per il report principale"},
        {"[report]\ntable = T\n[subreport S]\ntable = U\n[page header]\n", 5, "intestazione"},
        {"[report]\ntable = T\n[detail]\n[detail]\n", 4, "sezione ripetuta"},
        {"[report]\ntable = T\nsconosciuta = 1\n", 3, "impostazione sconosciuta"},
    };
    for (const auto& c : cases) {
        try {
            Template::parse(QString::fromUtf8(c.text), QStringLiteral("Prova.rpt"));
            // Reached only when parse returns without throwing. ADD_FAILURE records it and lets
            // the remaining cases run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const TemplateError& e) {
            // Only a piece of the message is compared, so the wording around it can change without
            // touching the table.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
            if (c.line > 0) {
                EXPECT_EQ(e.line(), c.line) << c.text;
                EXPECT_TRUE(e.message().contains(QStringLiteral("Prova.rpt, riga %1").arg(c.line)))
                    << e.message().toStdString();
            }
        }
    }
    // A file that cannot be opened throws the same type as a faulty text, so a caller needs only
    // one handler.
    EXPECT_THROW(Template::load(QStringLiteral("/nessuna/cartella/Manca.rpt")), TemplateError);
}

TEST(Template, ElementsAndContinuedLines)
{
    // The text mixes a byte order mark, a comment, one CRLF line among LF ones and a filter
    // continued with a backslash. None of them may disturb the settings around them.
    const Template t = Template::parse(QString::fromUtf8(
        "\xEF\xBB\xBF# commento\n"
        "[report]\r\n"
        "page = 80xauto\n"
        "margins = 2 4\n"
        "table = T\n"
        "filter = {T.a} = 1 \\\n"
        "   or {T.a} = 2\n"
        "[detail]\n"
        "text x=1 y=2 w=30 h=4 font=\"Liberation Sans\" size=8 bold=\"{T.b} = 1\" align=right format=\"#,##0.00\" : 'x: ' & {T.a}\n"
        "line y=5 pen=0.5\n"
        "image x=0 y=0 w=20 h=10 : 'logo.bmp'\n"));
    // In "80xauto" the width is fixed at 80 and the height is left open, which autoHeight records.
    EXPECT_TRUE(t.page.autoHeight);
    EXPECT_DOUBLE_EQ(t.page.size.width(), 80);
    // Two margin numbers are accepted, the first for left and the second for top, while three are
    // refused in the table of faults.
    EXPECT_DOUBLE_EQ(t.page.left, 2);
    EXPECT_DOUBLE_EQ(t.page.top, 4);
    // The joined filter names {T.a} twice, but fields() lists a field once.
    EXPECT_EQ(t.main.filter.fields().size(), 1u);
    ASSERT_EQ(t.main.detail.elements.size(), 3u);
    const auto& e = t.main.detail.elements[0];
    EXPECT_DOUBLE_EQ(e.x, 1);
    EXPECT_DOUBLE_EQ(e.w, 30);
    EXPECT_EQ(e.font.family, QStringLiteral("Liberation Sans"));
    // The quoted value "{T.b} = 1" contains blanks and an equals sign, and must still arrive as
    // one condition.
    EXPECT_FALSE(e.boldIf.isEmpty());
    EXPECT_EQ(e.align, Qt::AlignRight);
    EXPECT_EQ(e.format, QStringLiteral("#,##0.00"));
    EXPECT_LT(t.main.detail.elements[1].w, 0);  // a rule reaches the margin
}
