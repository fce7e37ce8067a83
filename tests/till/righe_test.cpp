// The receipt lines: classification, refusals, total and the checks before a print.
#include "till/RigheScontrino.h"

#include <gtest/gtest.h>

using namespace till;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// Rates 21 and 10 have usable departments. Rates 5 and 4 have a row but no valid department, and
// are refused with the same message as rate 22, which has no row at all.
ImpostazioniMF Iniziali()
{
    ImpostazioniMF imp;
    imp.IvaRep[0] = S("21");
    imp.Rep[0] = S("1");
    imp.IvaRep[1] = S("10");
    imp.Rep[1] = S("2");
    imp.IvaRep[2] = S("5");
    imp.Rep[2] = S("1200");  // out of range
    imp.IvaRep[3] = S("4");
    imp.Rep[3] = S("12.7");  // no whole department
    return imp;
}

// One item at 1,00, its price held both as the register's cents (100) and as text to show. The
// department varies because an item discount is matched against it.
RigaGriglia Vendita(const char* rep) { return {S("ARTICOLO"), S("AGGIUNGI"), S("x"), S("1"), S("1"), S("100"), S("1,00"), S(rep)}; }
}  // namespace

TEST(Righe, ClassificazioneERifiuti)
{
    const ImpostazioniMF imp = Iniziali();
    // A return in department 2, the one rate 10 maps to: the discount placed after it is refused
    // for the kind of line, not for the department.
    const RigaGriglia reso{S("ARTICOLO"), S("RESO"), S("r"), S("1"), S("-1"), S("100"), S("1,00"), S("2")};
    const RigaGriglia abbSc{S("ABBUONO"), S("ABBUONO SU SCONTRINO"), S("a"), {}, {}, S("100"), S("-1,00"), {}};
    // The signs choose the operation: a negative quantity is a return, a negative price a void,
    // both together are refused. With no quantity, a negative price is a discount, on the item if
    // a rate is given and on the receipt if not. An item discount is accepted with no lines before
    // it, but not after a line that is no sale.
    struct Caso {
        VoceScontrino voce;
        std::vector<RigaGriglia> prima;
        const char* tipo;
        const char* operazione;
        const char* rifiuto;
    } casi[] = {
        {{S("Omaggio"), S("2"), S("0"), S("10"), {}}, {}, "ARTICOLO", "AGGIUNGI", ""},
        {{S("Solo testo"), S("0"), S("0"), {}, {}}, {}, "DESCRIZIONE", "", ""},
        {{S("Sconto"), {}, S("-2"), {}, {}}, {}, "ABBUONO", "ABBUONO SU SCONTRINO", ""},
        {{S("Sconto"), {}, S("-2"), {}, {}}, {abbSc}, "", "", "E' POSSIBILE INSERIRE UN SOLO ABBUONO"},
        {{S("Sc art"), {}, S("-1"), S("10"), {}}, {}, "ABBUONO", "ABBUONO SU ARTICOLO", ""},
        {{S("Sc art"), {}, S("-1"), S("10"), {}}, {Vendita("2")}, "ABBUONO", "ABBUONO SU ARTICOLO", ""},
        {{S("Sc art"), {}, S("-1"), S("10"), {}}, {reso}, "", "",
         "LA RIGA DELL'ABBUONO ARTICOLO DEVE ESSERE SUCCESSIVA A QUELLA DELL'ARTICOLO"},
        {{S("Reso"), S("-1"), S("5"), S("10"), {}}, {}, "ARTICOLO", "RESO", ""},
        {{S("Storno"), S("1"), S("-5"), S("10"), {}}, {}, "ARTICOLO", "STORNO", ""},
        {{S("No"), S("-1"), S("-5"), S("10"), {}}, {}, "", "", "DATI NON COMPATIBILI PER L'INSERIMENTO"},
        {{S("No"), {}, S("5"), S("10"), {}}, {}, "", "", "DATI NON COMPATIBILI PER L'INSERIMENTO"},
        {{S("Iva 22"), S("1"), S("5"), S("22"), {}}, {}, "", "", "ASSOCIAZIONE DEL REPARTO NON SUPPORTATA"},
        {{S("Rep 1200"), S("1"), S("5"), S("5"), {}}, {}, "", "", "ASSOCIAZIONE DEL REPARTO NON SUPPORTATA"},
        {{S("Rep 12.7"), S("1"), S("5"), S("4"), {}}, {}, "", "", "ASSOCIAZIONE DEL REPARTO NON SUPPORTATA"},
        {{S("Ricaricata"), S("1"), S("5"), {}, S("7")}, {}, "ARTICOLO", "AGGIUNGI", ""},
        {{{}, {}, {}, {}, {}}, {}, "", "", "VALORIZZARE I CAMPI DELLA NUOVA RIGA DA IMMETTERE"},
    };
    // The loop variable is not const because AggiungiRiga may change the entry.
    for (Caso& c : casi) {
        const EsitoAggiunta e = AggiungiRiga(c.voce, c.prima, imp);
        EXPECT_EQ(e.messaggio, S(c.rifiuto)) << c.voce.Descrizione.toStdString();
        // The flag and the message must agree: a refusal has a text, an accepted line has none.
        EXPECT_EQ(e.ok, QString::fromUtf8(c.rifiuto).isEmpty());
        if (e.ok) {
            EXPECT_EQ(e.riga.Tipo, S(c.tipo));
            EXPECT_EQ(e.riga.Operazione, S(c.operazione));
        }
    }
}

TEST(Righe, TestiFiltroETotale)
{
    const ImpostazioniMF imp = Iniziali();
    // The accented letter becomes a space, which with the one already there leaves two after Caff;
    // double quotes become single and the euro sign stays.
    VoceScontrino v{S("Caffè \"doppio\" 2€"), S("2"), S("3,50"), S("10"), {}};
    const EsitoAggiunta e = AggiungiRiga(v, {}, imp);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.riga.Descrizione, S("Caff  'doppio' 2€"));
    EXPECT_EQ(e.riga.Qta, S("2"));
    EXPECT_EQ(e.riga.QtaMF, S("2"));
    // The same price is kept twice, 350 in cents for the register and 3,50 for the grid.
    EXPECT_EQ(e.riga.PrezzoMF, S("350"));
    EXPECT_EQ(e.riga.Prezzo, S("3,50"));
    EXPECT_EQ(e.riga.Rep, S("2"));
    // A zero field is emptied in the entry row.
    VoceScontrino zero{S("t"), S("0"), S("0"), {}, {}};
    // The result is ignored: what matters is the change made to the entry itself.
    AggiungiRiga(zero, {}, imp);
    EXPECT_TRUE(zero.Quantita.isEmpty());
    EXPECT_TRUE(zero.PrezzoUnitario.isEmpty());

    VoceScontrino abb{S("Sconto"), {}, S("-1"), {}, {}};
    VoceScontrino testo{S("Grazie"), {}, {}, {}, {}};
    // The total is 2 x 3,50 - 1 = 6,00; the text line adds nothing.
    std::vector<RigaGriglia> righe{e.riga, AggiungiRiga(abb, {e.riga}, imp).riga, AggiungiRiga(testo, {}, imp).riga};
    EXPECT_EQ(TestoTotale(CalcolaTotale(righe)), S("6,00"));
    EXPECT_EQ(TestoTotale(CalcolaTotale({})), S("0,00"));
    // Two decimals after a comma, with no separator for the thousands.
    EXPECT_EQ(TestoTotale(1234.5), S("1234,50"));
}

TEST(Righe, ControlliPrimaDellaStampa)
{
    const RigaGriglia v1 = Vendita("1");
    const RigaGriglia v2 = Vendita("2");
    // A discount of 0,10 on department 1, so it fits after v1 and not after v2.
    const RigaGriglia a1{S("ABBUONO"), S("ABBUONO SU ARTICOLO"), S("a"), {}, {}, S("10"), S("-0,10"), S("1")};
    const RigaGriglia d{S("DESCRIZIONE"), {}, S("t"), {}, {}, {}, {}, {}};
    const QString abbuono = S("LA RIGA ABBUONO ARTICOLO DEVE ESSERE SUCCESSIVA A QUELLA DELL'ARTICOLO");
    // The total is zero here too, so the missing lines are reported ahead of it.
    EXPECT_EQ(ControllaScontrino({}, S("0,00")), S("NESSUNA RIGA DA STAMPARE"));
    EXPECT_EQ(ControllaScontrino({d}, S("0,00")), S("IL TOTALE SCONTRINO DEVE ESSERE MAGGIORE DI ZERO"));
    EXPECT_EQ(ControllaScontrino({v1, a1}, S("0,90")), QString());
    // The second discount follows another discount rather than an item, so one item takes one
    // discount.
    EXPECT_EQ(ControllaScontrino({v1, a1, a1}, S("0,80")), abbuono);
    EXPECT_EQ(ControllaScontrino({v2, a1}, S("0,90")), abbuono);
    // Even a plain text line in between breaks the link to the item.
    EXPECT_EQ(ControllaScontrino({v1, d, a1}, S("0,90")), abbuono);
}
