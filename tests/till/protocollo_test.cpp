// The register's encoders, the commands of a receipt and the echo verdicts.
#include "till/ProtocolloMisuratore.h"
#include "till/RigheScontrino.h"

#include "archive/CreazioneArchivio.h"
#include "platform/serial/PortaSeriale.h"
#include "platform/system/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace till;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// Rates and departments are paired by index: rate 10 sits at index 1, so it yields department 2,
// the number found after the H in that item's command. Rows past index 3 keep their defaults.
ImpostazioniMF Iniziali()
{
    ImpostazioniMF imp;
    const char* iva[] = {"21", "10", "4", "0"};
    const char* rep[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        imp.IvaRep[i] = S(iva[i]);
        imp.Rep[i] = S(rep[i]);
    }
    return imp;
}
}  // namespace

TEST(Codificatori, QuantitaEPrezzi)
{
    // Three settings drive the table. With base, prices go out in cents; virgola asks for a comma
    // in both encoders, so 1,5 stays 1,5; punto sets the price alone, which then has a point and
    // loses its trailing zero, 12,50 giving 12.5.
    ImpostazioniMF base = Iniziali();
    ImpostazioniMF virgola = base;
    virgola.UsaConfigurazioneAvanzata = 1;
    virgola.SDQ = 1;
    virgola.SDP = 2;
    ImpostazioniMF punto = base;
    punto.UsaConfigurazioneAvanzata = 1;
    punto.SDP = 1;
    // The sign is lost in both results, -2 giving 2 and 200; returns and voids are marked by a 9M
    // or 0M prefix instead. Empty text counts as zero. The half cents pin the rounding direction:
    // 1234.5 becomes 1235 and 12.5 becomes 13, where rounding to even would give 1234 and 12.
    struct Caso {
        const char* valore;
        const ImpostazioniMF* imp;
        const char* quantita;
        const char* prezzo;
    } casi[] = {
        {"2", &base, "2", "200"},
        {"1,5", &base, "1.5", "150"},
        {"-2", &base, "2", "200"},
        {"12,50", &base, "12.5", "1250"},
        {"0", &base, "0", "0"},
        {"", &base, "0", "0"},
        {"0,29", &base, "0.29", "29"},         // never 28,999... cents
        {"12,345", &base, "12.345", "1235"},   // cents mode rounds to the cent
        {"0,125", &base, "0.125", "13"},
        {"1,5", &virgola, "1,5", "1,5"},
        {"12,50", &punto, "12.5", "12.5"},
        {"12", &punto, "12", "12"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(ConvertiInQuantita(S(c.valore), *c.imp), S(c.quantita)) << c.valore;
        EXPECT_EQ(ConvertiInPrezzo(S(c.valore), *c.imp), S(c.prezzo)) << c.valore;
    }
}

TEST(Codificatori, RepartiEPagamenti)
{
    ImpostazioniMF imp = Iniziali();
    // Index 5 repeats rate 10 with department 9, so a search that kept the last match would answer
    // 9 instead of 2.
    imp.IvaRep[5] = S("10");
    imp.Rep[5] = S("9");
    EXPECT_EQ(AssociaReparto(S("10"), {}, imp), S("2"));       // first matching row
    EXPECT_EQ(AssociaReparto(S("22"), {}, imp), QString());     // no row: refused
    EXPECT_EQ(AssociaReparto(S("10,0"), {}, imp), QString());   // compared as text
    EXPECT_EQ(AssociaReparto({}, S("7"), imp), S("7"));         // reload path keeps the department
    // Department 1 is the answer when neither argument is usable: both empty here, then a blank
    // rate with a department that is not a number.
    EXPECT_EQ(AssociaReparto({}, {}, imp), S("1"));
    EXPECT_EQ(AssociaReparto(S(" "), S("abc"), imp), S("1"));
    // Lower case is accepted, as assegno shows. An empty or unlisted kind does not fail but gets
    // 4T, the code of the generic payment.
    for (auto [tipo, codice] : {std::pair{"CONTANTE", "1T"}, {"assegno", "2T"}, {"CARTA ELETTRONICA", "3T"},
                                {"PAGAMENTO GENERICO", "4T"}, {"BUONO PASTO", "5T"}, {"SOSPENSIONE", "6T"},
                                {"CREDITO", "7T"}, {"", "4T"}, {"BONIFICO", "4T"}})
        EXPECT_EQ(LeggiCodicePagamento(S(tipo)), S(codice)) << tipo;
}

TEST(Comandi, EsempioCompletoEOrdine)
{
    const ImpostazioniMF imp = Iniziali();
    // Builds a line with none before it. The entry is a named variable because AggiungiRiga can
    // edit it, and the check is an EXPECT because a fatal ASSERT needs a function returning void.
    auto riga = [&](const char* d, const char* q, const char* p, const char* iva) {
        VoceScontrino v{S(d), S(q), S(p), S(iva), {}};
        EsitoAggiunta e = AggiungiRiga(v, {}, imp);
        EXPECT_TRUE(e.ok) << e.messaggio.toStdString();
        return e.riga;
    };
    DatiInvio d;
    d.righe.push_back(riga("Ingresso", "2", "5", "10"));
    // A negative price without quantity or rate makes a discount on the whole receipt; 2,00 goes
    // out unsigned as 200H4M.
    VoceScontrino abb{S("Sconto"), {}, S("-2"), {}, {}};
    d.righe.push_back(AggiungiRiga(abb, d.righe, imp).riga);  // between the two items: written last
    d.righe.push_back(riga("Acconto", "1", "30", "21"));
    // The figures agree: 2 x 5 + 30 - 2 = 38, and 50 - 12 = 38. With a change given, the cash
    // precedes the payment code in cents, 5000H1T; the change itself is not sent.
    d.totaleContanti = S("50,00");
    d.totaleResto = S("12,00");
    ImpostazioniMF cassetto = imp;
    // This setting adds the final "a", after the payment.
    cassetto.AperturaCassetto = 1;
    QByteArray tutto;
    for (const QByteArray& c : ComponiComandi(d, cassetto))
        tutto += c;
    EXPECT_EQ(tutto, QByteArray("\"Ingresso\"2*500H2R\"Acconto\"1*3000H1R200H4M5000H1Ta"));
    EXPECT_EQ(tutto.size(), 50);

    // Returns, voids, item discounts, comments, price 0 twice, customer code, PLU.
    DatiInvio e;
    // These four lines become five commands, since the zero price is sent twice. The return has
    // its minus on the quantity and the void on the price.
    e.righe = {riga("Reso", "-1", "5", "10"), riga("Storno", "1", "-5", "10"), riga("Omaggio", "1", "0", "10"),
               riga("Vendita", "1", "8", "4")};
    // A rate ties the discount to an item. It follows Vendita, whose rate 4 gives the same
    // department 3, and becomes 100H3M.
    VoceScontrino sconto{S("Sc"), {}, S("-1"), S("4"), {}};
    e.righe.push_back(AggiungiRiga(sconto, e.righe, imp).riga);
    // Double quotes delimit text in a command, so those inside a description become single ones.
    VoceScontrino testo{S("Grazie \"e\" arrivederci"), {}, {}, {}, {}};
    e.righe.push_back(AggiungiRiga(testo, e.righe, imp).riga);
    e.intestazione = true;
    e.rigaCFPIva = S(" RSSMRA80A01H501U ");
    e.tipoDiPagamento = S("ASSEGNO");
    e.totaleContanti = S("10");  // change empty: the code alone
    ImpostazioniMF plu = imp;
    plu.UsaConfigurazioneAvanzata = 1;
    // Item commands now end in P instead of R; SDP is left alone and prices stay in cents.
    plu.Totalizzatore = 1;
    std::vector<QByteArray> c = ComponiComandi(e, plu);
    std::vector<QByteArray> attesi = {"9M\"Reso\"1*500H2P", "0M\"Storno\"1*500H2P", "\"Omaggio\"1*0H2P", "\"Omaggio\"1*0H2P",
                                      "\"Vendita\"1*800H3P", "100H3M", "\"Grazie 'e' arrivederci\"@",
                                      "\" RSSMRA80A01H501U \"@39F", "2T"};
    EXPECT_EQ(c, attesi);
    // A code of spaces alone drops its command even with intestazione still true, while the spaces
    // around a real code are sent as they are.
    e.rigaCFPIva = S("   ");
    EXPECT_EQ(ComponiComandi(e, plu).back(), QByteArray("2T"));
    EXPECT_EQ(ComponiComandi(e, plu).size(), attesi.size() - 1);
}

TEST(Comandi, VerdettiDellEco)
{
    const QByteArray inviato = "\"A\"1*100H1R1T";
    // An empty esito means the echo is accepted. The count of readings matters too: a perfect echo
    // passes at 2 and is a time out at 11. A leading DC1 is skipped in a longer echo.
    struct Caso {
        QByteArray eco;
        int letture;
        const char* esito;
    } casi[] = {
        {inviato, 2, ""},
        {"\x11" + inviato, 2, ""},
        {inviato.left(4), 2, ""},          // a correct prefix passes
        {"\x11\"", 2, "ERRORE"},           // DC1 kept when the echo is two characters
        {inviato + "X", 2, "ERRORE"},
        {"\"B\"", 2, "ERRORE"},
        {"", 1, "IL MISURATORE FISCALE NON RISPONDE"},
        {inviato, 11, "TIME OUT"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(VerificaEco(c.eco, inviato, c.letture), S(c.esito)) << c.eco.toStdString();
    // The fourth argument is the verdict when nothing was sent; with bytes awaiting an echo,
    // silence gives the no-answer message instead.
    EXPECT_EQ(VerificaEco({}, {}, 1, S("8010 - x")), S("8010 - x"));
    EXPECT_EQ(VerificaEco({}, inviato, 1, S("8010 - x")), S("IL MISURATORE FISCALE NON RISPONDE"));
    // Windows-1252 has one byte for each of these characters, where UTF-8 takes two or three.
    EXPECT_EQ(CodificaW1252(S("€£°à")), QByteArray("\x80\xA3\xB0\xE0"));
}

// The register's port number and the device it opens, as the README tells it:
// /dev/ttyUSB0 and up, another prefix, or one device named whole.
TEST(Porta, DalNumeroAlDispositivo)
{
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    const QString presente = casa.filePath(S("ttyACM0"));
    {
        // An ordinary file is enough to count as a present device.
        QFile f(presente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Port n gives the prefix followed by n - 1, so 3 opens ttyUSB2. The missing ttyACM9 is itself
    // used as a prefix, hence ttyACM90 for port 1. Port 0 gives an empty name.
    struct Caso {
        QString impostazione;
        int porta;
        QString dispositivo;
    } casi[] = {
        {{}, 1, S("/dev/ttyUSB0")},
        {{}, 3, S("/dev/ttyUSB2")},
        {S("ttyS"), 1, S("/dev/ttyUSB0")},  // not a path: the default
        {S("/dev/ttyS"), 1, S("/dev/ttyS0")},
        {S(" /dev/ttyACM "), 2, S("/dev/ttyACM1")},
        {presente, 5, presente},  // a device present: that one for every number
        {casa.filePath(S("ttyACM9")), 1, casa.filePath(S("ttyACM90"))},  // missing: the rule again
        {{}, 0, QString()},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(serial::DispositivoDellaPorta(c.porta, c.impostazione), c.dispositivo)
            << c.impostazione.toStdString() << " " << c.porta;

    // The setting is the key Dispositivo of [Seriale] in the user's Ondaris.ini.
    sys::SetHomeRoot(casa.path());
    // No settings file exists under the temporary home yet, so this is the default prefix.
    EXPECT_EQ(ImpostazioneDispositivoSeriale(), S("/dev/ttyUSB"));
    // QFile does not create missing folders, so the path must exist before the write.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archive::FileImpostazioni()).absolutePath()));
    EXPECT_EQ(archive::FileImpostazioni(), casa.filePath(S(".config/Ondaris/Ondaris.ini")));
    {
        // Leaving the block closes the file and flushes it, which must happen before the setting
        // is read again.
        QFile f(archive::FileImpostazioni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Seriale]\nDispositivo=/dev/ttyS\n");
    }
    EXPECT_EQ(serial::DispositivoDellaPorta(1, ImpostazioneDispositivoSeriale()), S("/dev/ttyS0"));
    // The root outlives this test while casa is deleted at its end, so it must stop pointing
    // there.
    sys::SetHomeRoot(QString());
}
