// Repairs of values left empty, the generic customer link and the default place types.
#include "Ambiente.h"

#include "archive/Riparazioni.h"

namespace prova {
namespace {

// Midnight of the given day, as the date columns are filled with date-times.
QDateTime Giorno(int a, int m, int g)
{
    return QDateTime(QDate(a, m, g), QTime(0, 0));
}

// Every row of a table, in key order, as text: to tell whether a run changed a value.
QString Righe(db::Database& d, const QString& tabella)
{
    // Nulls are written as "<null>", so a null turned into an empty string shows up as a change.
    // Ordering by the first column keeps two runs comparable line by line.
    QString s;
    db::Recordset rs = d.OpenRecordset(S("select * from ") + tabella + S(" order by 1"));
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i)
            s += db::isNull(rs.Fields(i)) ? S("<null>|") : rs.Fields(i).toString() + S("|");
        s += QLatin1Char('\n');
    }
    return s;
}

// The helpers build a booking piece by piece: Prenotazione adds the booking row and returns its
// index, which Movimento and Cliente then store in their own rows as the link to it.
class Riparazioni : public ArchivioDiProva {
protected:
    void SetUp() override
    {
        ArchivioDiProva::SetUp();
        ArchivioNuovo();
        d = Apri();
    }
    int Prenotazione()
    {
        AggiungiRiga(d, S("TabellaPrenotazioniSpiaggia"), {{S("Stato"), S("Aperto")}});
        // The highest index is that of the row just added, provided the key grows with each
        // insertion and nothing else adds bookings meanwhile.
        return db::toLong(Valore(S("select max(Indice) from TabellaPrenotazioniSpiaggia")));
    }
    // The map is a copy, and the link and the type are set last, so they win over the same keys in
    // campi.
    void Movimento(int prenotazione, const char* tipo, QVariantMap campi)
    {
        campi[S("IndicePrenotazioneAssociata")] = prenotazione;
        campi[S("Tipo")] = S(tipo);
        AggiungiRiga(d, S("TabellaMovimentiSpiaggia"), campi);
    }
    void Cliente(int prenotazione, QVariantMap campi)
    {
        campi[S("IndicePrenotazioneAssociata")] = prenotazione;
        AggiungiRiga(d, S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"), campi);
    }
    db::Database d;
};

// Documents and receipts are filled by different rules and with different spellings: "Prenotazione
// Spiaggia" for a document, "PrenotazioneSpiaggia" for a receipt.
TEST_F(Riparazioni, DocumentsAndReceiptsGetTheirOrigin)
{
    // The origin is set only when the booking number is not zero and the date is present: 12 with
    // a date gets it, 0 with a date and 12 without one do not. An origin already there,
    // "Ingresso", is kept.
    const QList<QPair<QVariantMap, QString>> documenti = {
        {{{S("NumeroPrenotazioneRiferimento"), 12}, {S("DataPrenotazioneRiferimento"), Giorno(2024, 6, 1)}}, S("Prenotazione Spiaggia")},
        {{{S("NumeroPrenotazioneRiferimento"), 0}, {S("DataPrenotazioneRiferimento"), Giorno(2024, 6, 1)}}, S("")},
        {{{S("NumeroPrenotazioneRiferimento"), 12}}, S("")},
        {{{S("TipoPrenotazioneRiferimento"), S("Ingresso")}}, S("Ingresso")},
    };
    for (int i = 0; i < documenti.size(); ++i) {
        QVariantMap c = documenti[i].first;
        c[S("DataDoc")] = Giorno(2024, 7, 1);
        // Numbers the documents from 1, so that case i is found again by i + 1.
        c[S("NroDoc")] = i + 1;
        c[S("TipoDoc")] = S("Fattura");
        AggiungiRiga(d, S("Testate"), c);
    }
    AggiungiRiga(d, S("TabellaScontriniEmessi"), {{S("Descrizione"), S("a")}});
    AggiungiRiga(d, S("TabellaScontriniEmessi"), {{S("Descrizione"), S("b")}, {S("TipoScontrino"), S("Ingresso")}});

    ASSERT_TRUE(archive::ValorizzaCampiNulli());

    for (int i = 0; i < documenti.size(); ++i)
        EXPECT_EQ(Valore(S("select TipoPrenotazioneRiferimento from Testate where NroDoc = ?"), {i + 1}).toString(),
                  documenti[i].second)
            << i;
    EXPECT_EQ(Valore(S("select TipoScontrino from TabellaScontriniEmessi where Descrizione = 'a'")).toString(), S("PrenotazioneSpiaggia"));
    EXPECT_EQ(Valore(S("select TipoScontrino from TabellaScontriniEmessi where Descrizione = 'b'")).toString(), S("Ingresso"));
}

// Two settings rows without clauses: the first gets its defaults and the second must keep its
// nulls.
TEST_F(Riparazioni, OnlyTheFirstSettingsRowGetsTheClauses)
{
    AggiungiRiga(d, S("Configurazioni"), {{S("RagSociale"), S("primo")}});
    AggiungiRiga(d, S("Configurazioni"), {{S("RagSociale"), S("secondo")}});
    ASSERT_TRUE(archive::ValorizzaCampiNulli());
    EXPECT_EQ(Valore(S("select MostraClausoleContrattoPrenotazione from Configurazioni where RagSociale = 'primo'")).toInt(), 0);
    // Compared as a QVariant because toString() would also give an empty string for a missing
    // value. The toInt() above has the same limit, since it gives 0 for null too.
    EXPECT_EQ(Valore(S("select ClausoleContrattoPrenotazione from Configurazioni where RagSociale = 'primo'")), QVariant(S("")));
    EXPECT_TRUE(db::isNull(Valore(S("select MostraClausoleContrattoPrenotazione from Configurazioni where RagSociale = 'secondo'"))));
}

// Three bookings cover the cases of the holder: a single customer not marked, several with none
// marked, and one marked among two. The first booking also carries the places and the item.
TEST_F(Riparazioni, BookingRowsGetStateHolderYearAndFlags)
{
    // Two places, open then closed: the items end closed.
    const int a = Prenotazione();
    // This place has no IndiceTab and must get 1, while the next keeps its 7. The dates fall in
    // 2023 and 2024, and the booking's year is expected from the first.
    Movimento(a, "PrenotazioneArticolo", {{S("Stato"), S("Aperto")}, {S("IndiceRiga"), 1}, {S("Dal"), Giorno(2023, 6, 1)}});
    Movimento(a, "PrenotazioneArticolo", {{S("Stato"), S("Chiuso")}, {S("IndiceRiga"), 2}, {S("IndiceTab"), 7}, {S("Dal"), Giorno(2024, 6, 1)}});
    Movimento(a, "Attrezzature", {{S("Stato"), S("Aperto")}, {S("Descrizione"), S("lettino")}});
    // A lone customer is taken as the holder even though its flag is 0.
    Cliente(a, {{S("IndiceCliente"), 40}, {S("RagSociale"), S("Verdi")}, {S("Cellulare"), S("333")}, {S("ClienteIntestatario"), 0}});
    // Three customers, none the holder: left as it is; no place: no year.
    const int b = Prenotazione();
    for (int i = 0; i < 3; ++i)
        Cliente(b, {{S("IndiceCliente"), 50 + i}, {S("RagSociale"), S("x")}, {S("ClienteIntestatario"), 0}});
    // Two customers, the second the holder.
    const int c = Prenotazione();
    Cliente(c, {{S("IndiceCliente"), 60}, {S("RagSociale"), S("Primo")}});
    Cliente(c, {{S("IndiceCliente"), 61}, {S("RagSociale"), S("Neri")}, {S("Telefono"), S("0544")}, {S("ClienteIntestatario"), 1}});

    ASSERT_TRUE(archive::ValorizzaCampiNulli());

    EXPECT_EQ(Valore(S("select Stato from TabellaMovimentiSpiaggia where Descrizione = 'lettino'")).toString(), S("Chiuso"));
    EXPECT_EQ(Valore(S("select IndiceTab from TabellaMovimentiSpiaggia where IndiceRiga = 1")).toInt(), 1);
    EXPECT_EQ(Valore(S("select IndiceTab from TabellaMovimentiSpiaggia where IndiceRiga = 2")).toInt(), 7);
    // The two places and the item make 3; a flag left null would not match "= 0" in SQL and would
    // lower the count.
    EXPECT_EQ(Conta(S("select * from TabellaMovimentiSpiaggia where PrenotazioneDaConfermare = 0")), 3);

    // Ordered by index, the rows come as bookings a, b and c, and each MoveNext below steps to the
    // next of them.
    db::Recordset rs = d.OpenRecordset(S("select * from TabellaPrenotazioniSpiaggia order by Indice"));
    EXPECT_EQ(rs[S("IndiceClienteIntestatario")].toInt(), 40);
    EXPECT_EQ(rs[S("RagSocialeClienteIntestatario")].toString(), S("Verdi"));
    EXPECT_EQ(rs[S("CellulareClienteIntestatario")].toString(), S("333"));
    EXPECT_EQ(rs[S("AnnoDiRiferimento")].toInt(), 2023);
    EXPECT_EQ(rs[S("PrenotazioneDaConfermare")].toInt(), 0);
    rs.MoveNext();
    EXPECT_TRUE(db::isNull(rs[S("IndiceClienteIntestatario")]));
    EXPECT_TRUE(db::isNull(rs[S("AnnoDiRiferimento")]));
    rs.MoveNext();
    EXPECT_EQ(rs[S("IndiceClienteIntestatario")].toInt(), 61);
    EXPECT_EQ(rs[S("TelefonoClienteIntestatario")].toString(), S("0544"));
}

// The data leaves gaps for the first run to fill: an open item beside a closed place, a missing
// IndiceTab, two customers without a holder flag and a receipt without a type.
TEST_F(Riparazioni, SecondRunChangesNoValue)
{
    const int a = Prenotazione();
    Movimento(a, "PrenotazioneArticolo", {{S("Stato"), S("Chiuso")}, {S("IndiceRiga"), 1}});
    Movimento(a, "Attrezzature", {{S("Stato"), S("Aperto")}});
    Cliente(a, {{S("IndiceCliente"), 1}, {S("RagSociale"), S("a")}});
    Cliente(a, {{S("IndiceCliente"), 2}, {S("RagSociale"), S("b")}});
    AggiungiRiga(d, S("TabellaScontriniEmessi"), {{S("Descrizione"), S("a")}});
    ASSERT_TRUE(archive::ValorizzaCampiNulli());
    const QStringList tabelle = {S("ListinoIngresso"), S("Testate"), S("TabellaScontriniEmessi"), S("Configurazioni"),
                                 S("TabellaMovimentiSpiaggia"), S("TabellaPrenotazioniSpiaggia")};
    // Taken after the first run, not before it, because that run is expected to change values;
    // only the second must leave every table in the list as it was.
    QStringList prima;
    for (const QString& t : tabelle)
        prima << Righe(d, t);
    ASSERT_TRUE(archive::ValorizzaCampiNulli());
    for (int i = 0; i < tabelle.size(); ++i)
        EXPECT_EQ(Righe(d, tabelle[i]), prima[i]) << tabelle[i].toStdString();
}

// One row of the user's own is enough to keep the defaults out.
TEST_F(Riparazioni, DefaultRowsOnlyIntoEmptyTables)
{
    // Emptied first, so that the row added below is the only one whatever a new archive contains,
    // and a final count of 1 means that no default was added.
    d.Execute(S("delete from ListinoIngresso"));
    d.Execute(S("delete from TabellaTipologieArticoliSpiaggia"));
    AggiungiRiga(d, S("ListinoIngresso"), {{S("Descrizione"), S("Bambini")}, {S("Prezzo"), 2.0}});
    AggiungiRiga(d, S("TabellaTipologieArticoliSpiaggia"), {{S("CodiceArticolo"), S("X")}});
    ASSERT_TRUE(archive::ValorizzaCampiNulli());
    ASSERT_TRUE(archive::CreaArticoliSpiaggia());
    EXPECT_EQ(Conta(S("select * from ListinoIngresso")), 1);
    EXPECT_EQ(Conta(S("select * from TabellaTipologieArticoliSpiaggia")), 1);
}

// Only a copy that matches the generic customer in full is pointed at the card; one with a
// telephone or a null name keeps its index.
TEST_F(Riparazioni, GenericCustomerCopiesPointAtTheFirstGenericCard)
{
    const auto copia = [&](int indiceCliente, QVariantMap extra) {
        QVariantMap c = {{S("RagSociale"), S("Cliente Generico")}, {S("Nome"), S("")}, {S("Cognome"), S("")},
                         {S("Telefono"), S("")}, {S("Cellulare"), S("")}, {S("IndiceCliente"), indiceCliente}};
        // The extra fields replace the base ones of the same name, so each case states just its
        // difference from a plain generic copy.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c[it.key()] = it.value();
        Cliente(1, c);
    };
    // The indexes 99, 98 and 97 tell the copies apart and mark those left untouched.
    copia(99, {});
    copia(98, {{S("Telefono"), S("0544 1")}});
    copia(97, {{S("Nome"), QVariant()}});

    // Without a generic card nothing changes.
    ASSERT_TRUE(archive::ReimpostaIndiceClienteGenerico());
    EXPECT_EQ(Conta(S("select * from TabellaAnagraficheAssociatePrenotazioniSpiaggia where IndiceCliente >= 97")), 3);

    // Two cards bear the generic name; the copy must point at the one with the lowest index.
    AggiungiRiga(d, S("TabellaAnagrafiche"), {{S("RagSociale"), S("Cliente Generico")}, {S("CodiceAnagrafica"), S("1")}});
    AggiungiRiga(d, S("TabellaAnagrafiche"), {{S("RagSociale"), S("Cliente Generico")}, {S("CodiceAnagrafica"), S("2")}});
    const int generico = db::toLong(Valore(S("select min(Indice) from TabellaAnagrafiche")));
    ASSERT_TRUE(archive::ReimpostaIndiceClienteGenerico());

    db::Recordset rs = d.OpenRecordset(S("select IndiceCliente from TabellaAnagraficheAssociatePrenotazioniSpiaggia order by Indice"));
    QList<int> indici;
    for (; !rs.Eof(); rs.MoveNext())
        indici << rs.Fields(0).toInt();
    // In insertion order: the plain copy now has the card's index, 98 stays because of its
    // telephone, and 97 stays because a null Nome does not count as an empty one.
    EXPECT_EQ(indici, (QList<int>{generico, 98, 97}));
}

}  // namespace
}  // namespace prova
