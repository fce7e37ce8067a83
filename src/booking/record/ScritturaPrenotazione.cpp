/*
 * Saves and deletes a booking with its child rows and cash-book movements, as one archive
 * operation that stands or falls as a whole. ScriviPrenotazione works on a copy: it compares the
 * stored record with the fingerprint taken at loading, checks that the places are free, writes the
 * header, then replaces the children. The header comes first because a new booking gets its Indice
 * there and the child rows refer to it. The caller's record is replaced only on success.
 * LettureImpronta is shared by loading, saving and deleting, so the compared fingerprints come
 * from the same queries.
 */
#include "booking/record/ScritturaPrenotazione.h"

#include "booking/record/RegolePrenotazione.h"
#include "core/Anagrafiche.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/MovimentiSoldi.h"
#include "core/Numeri.h"
#include "core/Sovrapposizioni.h"
#include "customers/Schede.h"
#include "platform/db/Database.h"
#include "platform/db/Days.h"

namespace booking {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A date text as the archive stores it; Null when it is no date.
db::Value DataOppureNull(const QString& testo)
{
    const QDate d = core::DataDaTesto(testo);
    return d.isValid() ? db::Value(d) : db::Value();
}

// For days that are already parsed, as in ScriviPosti; a default db::Value is stored as Null.
db::Value DataOppureNull(const QDate& d) { return d.isValid() ? db::Value(d) : db::Value(); }

// Runs one statement as a step of the operation. The parameters have to follow the order of the
// question marks in the SQL.
void Esegui(core::Operazione& op, const QString& sql, const db::Params& p)
{
    op.Scrivi([&] { op.Db().Execute(sql, p); });
}

// The header: the stored row edited, or a new row with the next number.
void ScriviTestata(core::Operazione& op, Prenotazione& p, const OpzioniScrittura& o)
{
    db::Database& d = op.Db();
    // A reference into the record: the number and Indice set below are what the child writers read
    // from p.Testata afterwards.
    TestataPrenotazione& t = p.Testata;
    db::Recordset rs;
    op.Scrivi([&] {
        rs = d.OpenRecordset(S("SELECT * FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {t.Indice});
    });
    if (rs.Eof()) {
        // A new booking is numbered here, inside the operation, so a number worked out earlier for
        // display is replaced. The year is that of oggi, not that of DataPrenotazione.
        op.Scrivi([&] { t.NumeroPrenotazione = CalcolaNumeroPrenotazione(d, o.oggi); });
        // 0 marks a year whose numbers are used up. It is tested before AddNew, so no row is begun
        // for a booking that cannot be numbered.
        if (t.NumeroPrenotazione == 0)
            op.Rifiuta(testi::NumerazioneCompleta(o.oggi.year()));
        op.Scrivi([&] { rs.AddNew(); });
        // The index is taken between AddNew and Update, as the child rows need it for
        // IndicePrenotazioneAssociata.
        op.Scrivi([&] { t.Indice = db::toLong(rs.Fields(S("Indice"))); });
    } else {
        op.Scrivi([&] { rs.Edit(); });
    }
    // One field list serves both the new and the edited row. IndiceClienteIntestatario is left out
    // because the customer card may be created only later, in ScriviIntestatario, which fills that
    // column itself.
    op.Scrivi([&] {
        rs.SetField(S("NumeroPrenotazione"), t.NumeroPrenotazione);
        rs.SetField(S("DataPrenotazione"), DataOppureNull(t.DataPrenotazione));
        rs.SetField(S("Stato"), t.Stato);
        rs.SetField(S("TotaleAcconto"), t.TotaleAcconto);
        rs.SetField(S("Totale"), t.Totale);
        rs.SetField(S("Abbuono"), t.Abbuono);
        rs.SetField(S("Saldato"), t.Saldato);
        rs.SetField(S("NotePrenotazione"), t.NotePrenotazione);
        rs.SetField(S("Riferimento"), t.Riferimento);
        rs.SetField(S("SaldatoInData"), DataOppureNull(t.SaldatoInData));
        rs.SetField(S("DescrizioneSaldo"), t.DescrizioneSaldo);
        rs.SetField(S("TipoPagamentoSaldo"), t.TipoPagamentoSaldo);
        rs.SetField(S("CodiceSchedaElettronica"), t.CodiceSchedaElettronica.trimmed());
        rs.SetField(S("PrenotazioneDaConfermare"), t.PrenotazioneDaConfermare);
        rs.SetField(S("RagSocialeClienteIntestatario"), t.RagSocialeClienteIntestatario);
        rs.SetField(S("CellulareClienteIntestatario"), t.CellulareClienteIntestatario);
        rs.SetField(S("TelefonoClienteIntestatario"), t.TelefonoClienteIntestatario);
        rs.SetField(S("AnnoDiRiferimento"), t.AnnoDiRiferimento);
    });
    op.Scrivi([&] { rs.Update(); });
    op.Scrivi([&] { rs.Close(); });
    // Child rows are never written for index 0.
    if (t.Indice <= 0)
        op.Annulla();
}

// Adds one 'PrenotazioneArticolo' row per used place. It only inserts: ScriviPrenotazione must
// have deleted the earlier rows, otherwise a second save would double them.
void ScriviPosti(core::Operazione& op, const Prenotazione& p, const OpzioniScrittura& o)
{
    const int indice = p.Testata.Indice;
    const QString sql = S(
        "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, IndiceRiga, IndiceTab, "
        "CodiceArticolo, Descrizione, Numero, Dal, Al, Giornaliero, Periodo, Stagionale, ComponentePacchetto, Stato, "
        "PrenotazioneDaConfermare) VALUES (?, 'PrenotazioneArticolo', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
    for (size_t i = 0; i < p.Posti.size(); ++i) {
        const PostoPrenotato& posto = p.Posti[i];
        if (posto.Vuoto())
            break;
        // The same number goes into IndiceRiga and IndiceTab. It is the number the article rows
        // use to name their place, so skipping or renumbering places here would break that link.
        const int tab = static_cast<int>(i) + 1;
        const QDate dal = core::DataDaTesto(posto.Dal);
        const QDate al = core::DataDaTesto(posto.Al);
        // The kind is worked out again from the days at each save, against the season of the year
        // of oggi; the flags are not taken from the record.
        const TipoPeriodo tp = TipoPeriodoPosto(dal, al, core::StagionaleDal, core::StagionaleAl, o.oggi);
        Esegui(op, sql,
               {indice, tab, tab, posto.CodiceArticolo, posto.Descrizione, posto.Numero, DataOppureNull(dal),
                DataOppureNull(al), tp.Giornaliero, tp.Periodo, tp.Stagionale, p.Testata.Stato,
                p.Testata.PrenotazioneDaConfermare});
    }
}

// Writes the article rows, and after each package row the equipment the package consists of.
// Components also have Tipo 'Attrezzature', so the delete in ScriviPrenotazione removes them with
// the rows and repeated saves do not pile them up.
void ScriviRighe(core::Operazione& op, const Prenotazione& p, const OpzioniScrittura& o)
{
    using namespace colonna;
    const int indice = p.Testata.Indice;
    const QString sqlRiga = S(
        "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, IndiceRiga, PrenotazioneDaConfermare, "
        "Tipo, Dal, Al, TipoAttrezzatura, Listino, CodiceArticolo, Descrizione, Settore, Qta, PrezzoUnitario, Avere, "
        "Iva, CodiceArticoloRiferimento, NumeroArticoloRiferimento, DalRiferimento, AlRiferimento, IndiceTab, "
        "ComponentePacchetto, Stato) VALUES (?, ?, ?, 'Attrezzature', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "0, ?)");
    const QString sqlComponente = S(
        "INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, IndiceRiga, Tipo, Dal, Al, Listino, "
        "CodiceArticolo, Descrizione, Settore, Qta, PrezzoUnitario, Avere, Iva, CodiceArticoloRiferimento, "
        "DalRiferimento, AlRiferimento, IndiceTab, TipoAttrezzatura, ComponentePacchetto, Stato) "
        "VALUES (?, 0, 'Attrezzature', ?, ?, '', ?, ?, '', ?, 0, 0, ?, '', ?, ?, 0, 'Attrezzatura', 1, ?)");
    const int posti = static_cast<int>(p.Posti.size());
    // Article rows are numbered from 1 in their order in the record. Components get the fixed
    // values 0 for IndiceRiga and IndiceTab, which keeps them apart from numbered rows.
    int r = 0;
    for (const RigaArticolo& riga : p.Righe) {
        ++r;
        // The place reference comes from the place of the row's tab.
        const int k = NumeroIniziale(riga[IndiceTab]);
        // With two places, tab "2" takes Posti[1]. Tab "5" or an empty tab text takes an empty
        // place, so the index never leaves the vector and the reference days become Null; k itself
        // is still stored in IndiceTab.
        const PostoPrenotato posto = (k >= 1 && k <= posti) ? p.Posti[static_cast<size_t>(k - 1)] : PostoPrenotato{};
        Esegui(op, sqlRiga,
               {indice, r, p.Testata.PrenotazioneDaConfermare, DataOppureNull(riga[Dal]), DataOppureNull(riga[Al]),
                riga[TipoAttrezzatura], riga[Listino], riga[CodiceArticolo], riga[Descrizione], riga[Settore],
                core::NumeroDaTesto(riga[Qta]), core::NumeroDaTesto(riga[PrezzoUnitario]),
                core::NumeroDaTesto(riga[Avere]), core::IvaSpiaggia, posto.CodiceArticolo, posto.Numero,
                DataOppureNull(posto.Dal), DataOppureNull(posto.Al), k, p.Testata.Stato});
        // The comparison is exact, upper and lower case included; other kinds of row have no
        // components to add.
        if (riga[TipoAttrezzatura] != QLatin1String("Pacchetto"))
            continue;
        std::vector<std::pair<QString, QString>> codici;
        std::vector<double> qta;
        // The package's contents are read completely before the inserts begin. Both lists are
        // emptied inside the step, so running it again could not list a component twice.
        op.Scrivi([&] {
            codici.clear();
            qta.clear();
            db::Recordset c = op.Db().OpenRecordset(
                S("SELECT Codice, Descrizione, Qta FROM TabellaAssociataTipologiePacchettiSpiaggia "
                  "WHERE CodicePacchetto = ? AND Tipo = 'Attrezzatura' ORDER BY Indice"),
                {riga[CodiceArticolo]});
            for (; !c.Eof(); c.MoveNext()) {
                codici.emplace_back(db::toText(c.Fields(0)), db::toText(c.Fields(1)));
                qta.push_back(core::NumeroDaTesto(c.Fields(2)));
            }
        });
        // Whole packages are counted here: "2.5" gives 2. Two packages holding 3 pieces of an
        // article write one component row with quantity 6.
        const double qtaPacchetto = NumeroIniziale(riga[Qta]);
        const QDate oggi = o.oggi;
        // Components carry price and amount 0, so the money stays on the package row and a sum
        // over Avere does not count it twice. Their reference days are filled with oggi, not with
        // the days of a place.
        for (size_t i = 0; i < codici.size(); ++i)
            Esegui(op, sqlComponente,
                   {indice, DataOppureNull(riga[Dal]), DataOppureNull(riga[Al]), codici[i].first, codici[i].second,
                    qtaPacchetto * qta[i], core::IvaSpiaggia, db::Value(oggi), db::Value(oggi), p.Testata.Stato});
    }
}

// A customer card from the holder when no card has the holder's code.
void AggiungiCliente(core::Operazione& op, CopiaIntestatario& c)
{
    customers::DatiScheda d;
    d.codiceAnagrafica = c.CodiceAnagrafica;
    d.ragSociale = c.RagSociale;
    d.nome = c.Nome;
    d.cognome = c.Cognome;
    d.indirizzo = c.Indirizzo;
    d.cap = c.Cap;
    d.comune = c.Citta;
    d.provincia = c.Provincia;
    d.piva = c.Piva;
    d.codiceFiscale = c.CodiceFiscale;
    d.cellulare = c.Cellulare;
    d.telefono = c.Telefono;
    d.fax = c.Fax;
    d.email = c.Email;
    d.note = c.NoteCliente;
    // SchedaConCodice reports through this flag whether it wrote a card. When it did not, the
    // holder keeps the IndiceCliente it came with.
    bool scritta = false;
    const int indice = customers::SchedaConCodice(op, d, &scritta);
    if (scritta)
        c.IndiceCliente = indice;
}

// Works in a fixed order: customer card if asked for, link row between booking and holder, then
// the header's card index. The later steps store the code and index that the first may have set in
// the record.
void ScriviIntestatario(core::Operazione& op, Prenotazione& p, const OpzioniScrittura& o)
{
    const int indice = p.Testata.Indice;
    CopiaIntestatario& c = p.Intestatario;
    // A holder without a name gets no card, even when the option asks for one; the link row is
    // still written.
    if (o.creaSchedaIntestatario && !c.RagSociale.trimmed().isEmpty()) {
        // The code is assigned before AggiungiCliente because cards are looked up by it. A code
        // already typed is kept.
        if (c.CodiceAnagrafica.trimmed().isEmpty())
            op.Scrivi([&] { c.CodiceAnagrafica = core::ProssimoCodiceAnagrafica(); });
        AggiungiCliente(op, c);
    }
    // 0 stands for "no link row yet" and selects the insert below; if several rows are marked as
    // holder, the one with the lowest Indice is used.
    int riga = 0;
    op.Scrivi([&] {
        db::Recordset rs = op.Db().OpenRecordset(
            S("SELECT Indice FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
              "WHERE IndicePrenotazioneAssociata = ? AND ClienteIntestatario = 1 ORDER BY Indice"),
            {indice});
        riga = rs.Eof() ? 0 : db::toLong(rs.Fields(0));
    });
    // Built after the card step, so a new code and card index are included. Both statements below
    // share this order of columns: the update appends the row's Indice for its WHERE, the insert
    // puts the booking's index in front. A new column has to be added to the list and to both
    // statements at the same position.
    const db::Params valori{c.CodiceAnagrafica, c.RagSociale, c.Nome, c.Cognome, c.Indirizzo, c.Cap, c.Citta,
                            c.Provincia, c.Piva, c.CodiceFiscale, c.Cellulare, c.Telefono, c.Fax, c.Email,
                            c.NoteCliente, c.IndiceCliente};
    // The existing row is updated in place and keeps its Indice, unlike the places and article
    // rows, which are deleted and inserted again.
    if (riga != 0) {
        db::Params pr = valori;
        pr << riga;
        Esegui(op,
               S("UPDATE TabellaAnagraficheAssociatePrenotazioniSpiaggia SET CodiceAnagrafica = ?, RagSociale = ?, "
                 "Nome = ?, Cognome = ?, Indirizzo = ?, Cap = ?, Comune = ?, Provincia = ?, Piva = ?, "
                 "CodiceFiscale = ?, Cellulare = ?, Telefono = ?, Fax = ?, Email = ?, NoteCliente = ?, "
                 "IndiceCliente = ?, ClienteIntestatario = 1, IndiceRiga = 1 WHERE Indice = ?"),
               pr);
    } else {
        db::Params pr{indice};
        pr << valori;
        Esegui(op,
               S("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, "
                 "CodiceAnagrafica, RagSociale, Nome, Cognome, Indirizzo, Cap, Comune, Provincia, Piva, "
                 "CodiceFiscale, Cellulare, Telefono, Fax, Email, NoteCliente, IndiceCliente, ClienteIntestatario, "
                 "IndiceRiga) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
               pr);
    }
    // The header names the holder's card as the link row does (the history's
    // customer filter reads it); Null when the holder has no card.
    p.Testata.IndiceClienteIntestatario = c.IndiceCliente > 0 ? c.IndiceCliente : 0;
    // A second statement on the header is needed because ScriviTestata wrote that row before the
    // holder's card was known.
    Esegui(op, S("UPDATE TabellaPrenotazioniSpiaggia SET IndiceClienteIntestatario = ? WHERE Indice = ?"),
           {c.IndiceCliente > 0 ? db::Value(c.IndiceCliente) : db::Value(), indice});
}

// Replaces the whole list of names: the holder goes in as row 0 and the additional names follow
// from 1. With a blank holder name row 0 is missing, but the others still start at 1.
void ScriviNominativi(core::Operazione& op, const Prenotazione& p)
{
    const int indice = p.Testata.Indice;
    Esegui(op, S("DELETE FROM TabellaNominativiAggiuntivi WHERE IndicePrenotazioneAssociata = ?"), {indice});
    const QString sql = S(
        "INSERT INTO TabellaNominativiAggiuntivi (IndicePrenotazioneAssociata, NumeroRiga, Tipo, Nominativo, "
        "RecapitoTel) VALUES (?, ?, ?, ?, ?)");
    const CopiaIntestatario& c = p.Intestatario;
    if (!c.RagSociale.trimmed().isEmpty())
        Esegui(op, sql,
               {indice, 0, S("INTESTATARIO"), c.RagSociale, RecapitoIntestatario(c.Cellulare, c.Telefono, c.Fax)});
    int r = 0;
    for (const NominativoAggiuntivo& n : p.Nominativi)
        Esegui(op, sql, {indice, ++r, S("NOMINATIVO AGGIUNTIVO"), n.Nominativo, n.RecapitoTel});
}


// Lists the reads that make up a booking's fingerprint: header, movements, holder, names, expenses
// and cash book. A column that a writer fills but that is absent here could be changed by another
// user unnoticed. ORDER BY Indice keeps the child rows in a steady order, so unchanged data reads
// the same each time. The child rows' own Indice is not selected, so rows rewritten with equal
// values in the same order do not look changed.
std::vector<core::LetturaImpronta> LettureImpronta(int indice)
{
    return {
        {S("SELECT NumeroPrenotazione, DataPrenotazione, Stato, TotaleAcconto, Totale, Abbuono, Saldato, "
           "NotePrenotazione, Riferimento, SaldatoInData, DescrizioneSaldo, TipoPagamentoSaldo, "
           "CodiceSchedaElettronica, PrenotazioneDaConfermare, RagSocialeClienteIntestatario, "
           "CellulareClienteIntestatario, TelefonoClienteIntestatario, AnnoDiRiferimento, IndiceClienteIntestatario "
           "FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
         {indice}},
        {S("SELECT Tipo, IndiceRiga, IndiceTab, CodiceArticolo, Descrizione, Numero, Dal, Al, Giornaliero, Periodo, "
           "Stagionale, ComponentePacchetto, Stato, PrenotazioneDaConfermare, TipoAttrezzatura, Listino, Settore, Qta, "
           "PrezzoUnitario, Avere, Iva, CodiceArticoloRiferimento, NumeroArticoloRiferimento, DalRiferimento, "
           "AlRiferimento, Data, Dare, TipoPagamento FROM TabellaMovimentiSpiaggia "
           "WHERE IndicePrenotazioneAssociata = ? AND Tipo IN ('PrenotazioneArticolo', 'Attrezzature', 'Acconto') "
           "ORDER BY Indice"),
         {indice}},
        {S("SELECT CodiceAnagrafica, RagSociale, Nome, Cognome, Indirizzo, Cap, Comune, Provincia, Piva, "
           "CodiceFiscale, Cellulare, Telefono, Fax, Email, NoteCliente, IndiceCliente, IndiceRiga "
           "FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
           "WHERE IndicePrenotazioneAssociata = ? AND ClienteIntestatario = 1 ORDER BY Indice"),
         {indice}},
        {S("SELECT NumeroRiga, Tipo, Nominativo, RecapitoTel FROM TabellaNominativiAggiuntivi "
           "WHERE IndicePrenotazioneAssociata = ? ORDER BY Indice"),
         {indice}},
        {S("SELECT Data, Descrizione, Importo FROM TabellaSpeseAggiuntive WHERE IndicePrenotazioneAssociata = ? "
           "ORDER BY Indice"),
         {indice}},
        {S("SELECT TipoMovimentoAssociato, Tipo, Data, Descrizione, Ingressi, Uscite FROM TabellaMovimentiSoldi "
           "WHERE IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato IN ('Acconto', 'Prenotazione') "
           "ORDER BY Indice"),
         {indice}},
    };
}

}  // namespace

core::Impronta ImprontaPrenotazione(db::Database& d, int indice)
{
    return core::Impronta::Prendi(d, LettureImpronta(indice));
}

// For callers without an open database. Index 0 is a booking not yet stored: it gets an empty
// fingerprint, and ScriviPrenotazione skips the comparison for it.
core::Impronta ImprontaPrenotazione(int indice)
{
    return indice == 0 ? core::Impronta{} : core::Impronta::PrendiDallArchivio(LettureImpronta(indice));
}

QString MessaggioPrenotazioneCambiata(EsitoScrittura esito)
{
    // Only Cancellata and Modificata describe a change to the record; the other outcomes map to
    // Invariato.
    const core::StatoRecord s = esito == EsitoScrittura::Cancellata ? core::StatoRecord::Cancellato
                                : esito == EsitoScrittura::Modificata ? core::StatoRecord::Modificato
                                                                      : core::StatoRecord::Invariato;
    return core::MessaggioRecordCambiato(s, S("la prenotazione"), true);
}

// Replaces the expenses, the deposits and their cash-book movements. The header must be written
// first, since index and booking number are taken from p.Testata.
void ScriviSpeseEAcconti(core::Operazione& op, const Prenotazione& p)
{
    const int indice = p.Testata.Indice;
    if (indice == 0)
        return;  // child rows never belong to index 0
    // A date that is no date (29/02 of a common year, 31/04, 00/00/0000)
    // would be stored as Null in the row and in the cash book: refused.
    for (const SpesaAggiuntiva& s : p.Spese)
        if (!s.Data.isEmpty() && !core::EData(s.Data))
            op.Rifiuta(testi::DataSpesaErrata(s.Data));
    // Both date checks finish before the first delete. An empty date is accepted and stored as
    // Null; only a filled one that is no date is refused.
    for (const AccontoPrenotazione& a : p.Acconti)
        if (!a.Data.isEmpty() && !core::EData(a.Data))
            op.Rifiuta(testi::DataAccontoErrata(a.Data));
    Esegui(op, S("DELETE FROM TabellaSpeseAggiuntive WHERE IndicePrenotazioneAssociata = ?"), {indice});
    for (const SpesaAggiuntiva& s : p.Spese)
        Esegui(op,
               S("INSERT INTO TabellaSpeseAggiuntive (IndicePrenotazioneAssociata, Data, Descrizione, Importo) "
                 "VALUES (?, ?, ?, ?)"),
               {indice, DataOppureNull(s.Data), s.Descrizione, core::NumeroDaTesto(s.Importo)});
    // Limited to 'Acconto' because places and article rows share this table and are replaced by
    // ScriviPrenotazione itself.
    Esegui(op,
           S("DELETE FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto'"),
           {indice});
    // Movements of both kinds are removed, and the loop below registers the 'Acconto' ones again.
    // These functions report failure by returning false; the exception turns that into a failed
    // step, so the booking is not saved with a cash book that disagrees.
    op.Scrivi([&] {
        if (!core::CancellaMovimentiSoldi(indice, S("Acconto")) || !core::CancellaMovimentiSoldi(indice, S("Prenotazione")))
            throw db::DbError(db::err::Generic, S("movimenti di cassa non cancellati"));
    });
    const QString numero = QString::number(p.Testata.NumeroPrenotazione);
    const QString data = core::TestoData(p.Testata.DataPrenotazione);
    // A deposit is recorded twice, as a booking movement with the amount in Dare and as a
    // cash-book movement. Both take the same importo, so the two amounts cannot drift apart.
    for (const AccontoPrenotazione& a : p.Acconti) {
        const double importo = core::NumeroDaTesto(a.Importo);
        Esegui(op,
               S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, Data, Descrizione, Dare, "
                 "TipoPagamento) VALUES (?, 'Acconto', ?, ?, ?, ?)"),
               {indice, DataOppureNull(a.Data), a.Descrizione, importo, a.TipoPagamento});
        op.Scrivi([&] {
            if (!core::RegistraMovimentoSoldi(indice, S("Acconto"), a.TipoPagamento, core::DataDaTesto(a.Data),
                                              DescrizioneMovimentoAcconto(numero, data, a.Descrizione), 0, importo))
                throw db::DbError(db::err::Generic, S("movimento di cassa non registrato"));
        });
    }
}

// Gives the highest number of the year plus one: after 41 comes 42, and gaps left by deleted
// bookings are not filled. The period runs from 1 January up to, but not including, the next 1
// January, so 31 December counts in full whatever the time of day.
int CalcolaNumeroPrenotazione(db::Database& d, const QDate& oggi)
{
    db::Recordset rs = d.OpenRecordset(
        S("SELECT max(NumeroPrenotazione) FROM TabellaPrenotazioniSpiaggia WHERE NumeroPrenotazione > 0 "
          "AND DataPrenotazione >= ? AND DataPrenotazione < ?"),
        {db::dayBound(QDate(oggi.year(), 1, 1)), db::dayBound(QDate(oggi.year() + 1, 1, 1))});
    if (rs.Eof())
        return 1;
    const db::Value v = rs.Fields(0);
    // In SQL, max over no rows still returns one row, holding Null. This is the branch that gives
    // the first booking of a year number 1.
    if (v.isNull() || !v.isValid())
        return 1;
    // The series ends at the largest number a booking holds: none left, 0.
    const int ultimo = db::toLong(v);
    // Compared before adding, because the largest int plus one would overflow.
    return ultimo >= core::LongMassimo ? 0 : ultimo + 1;
}

// Opens the archive just for this read and reserves nothing: another booking may take the number
// meanwhile, and ScriviTestata computes it again when saving.
int CalcolaNumeroPrenotazione(const QDate& oggi)
{
    int n = 1;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { n = CalcolaNumeroPrenotazione(*a, oggi); });
    a.Chiudi();
    return n;
}

// Returns the first answer other than Libero, in the order of the places, so the caller learns why
// that place cannot be had. With no used place the answer is Libero.
core::DisponibilitaPosto DisponibilitaPosti(const std::vector<PostoPrenotato>& posti, int indice)
{
    for (const PostoPrenotato& p : posti) {
        if (p.Vuoto())
            break;
        const core::DisponibilitaPosto d = core::DisponibilitaPostoNelPeriodo(
            indice, p.CodiceArticolo, p.Numero, core::DataDaTesto(p.Dal), core::DataDaTesto(p.Al));
        if (d != core::DisponibilitaPosto::Libero)
            return d;
    }
    return core::DisponibilitaPosto::Libero;
}

// The yes-or-no form that ScriviPrenotazione asks inside its write operation; it stops at the
// first occupied place.
bool PostiOccupati(const std::vector<PostoPrenotato>& posti, int indice)
{
    for (const PostoPrenotato& p : posti) {
        if (p.Vuoto())
            break;
        if (core::PostoOccupatoNelPeriodo(indice, p.CodiceArticolo, p.Numero, core::DataDaTesto(p.Dal),
                                          core::DataDaTesto(p.Al)))
            return true;
    }
    return false;
}

// Takes the electronic card code off a booking and leaves the rest of its row alone. Index 0 means
// there is no booking to detach from.
void StaccaChiave(core::Operazione& op, int indice)
{
    if (indice == 0)
        return;
    Esegui(op, S("UPDATE TabellaPrenotazioniSpiaggia SET CodiceSchedaElettronica = '' WHERE Indice = ?"), {indice});
}

EsitoScrittura ScriviPrenotazione(Prenotazione& p, const OpzioniScrittura& o)
{
    // These live outside the lambda because Annulla ends the operation without saying why; they
    // carry the reason to the returns below.
    Prenotazione copia;
    bool occupato = false;
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // Each run starts from the booking as given (a run the archive undid
        // may have numbered it).
        copia = p;
        cambiata = core::StatoRecord::Invariato;
        occupato = false;
        // Before anything is written: the booking is still the one loaded.
        if (copia.Testata.Indice != 0) {
            // A new booking has no stored state to compare with. For a stored one, any difference
            // from the loaded fingerprint stops the save, so another user's changes are not
            // overwritten.
            cambiata = core::ConfrontaImpronta(op, copia.Impronta, LettureImpronta(copia.Testata.Indice));
            if (cambiata != core::StatoRecord::Invariato)
                op.Annulla();
        }
        // Under the write lock: two computers cannot both take the same place.
        if (copia.Testata.Stato == QLatin1String("Aperto") && PostiOccupati(copia.Posti, copia.Testata.Indice)) {
            occupato = true;
            op.Annulla();
        }
        ScriviTestata(op, copia, o);
        // The booking being saved is left out: ScriviTestata has just stored its card code, and
        // detaching would blank it again.
        if (o.staccaChiaveDa != 0 && o.staccaChiaveDa != copia.Testata.Indice)
            StaccaChiave(op, o.staccaChiaveDa);
        const int indice = copia.Testata.Indice;
        // 'Acconto' rows are spared here, since ScriviSpeseEAcconti replaces those after checking
        // their dates.
        Esegui(op,
               S("DELETE FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? "
                 "AND Tipo IN ('PrenotazioneArticolo', 'Attrezzature')"),
               {indice});
        ScriviPosti(op, copia, o);
        ScriviRighe(op, copia, o);
        ScriviIntestatario(op, copia, o);
        ScriviNominativi(op, copia);
        ScriviSpeseEAcconti(op, copia);
        // The caller's extra write comes last, when number, index and children are in place, and
        // belongs to the same operation: if it fails, the booking is not saved either.
        if (o.scritturaAggiuntiva)
            o.scritturaAggiuntiva(op, copia);
    });
    // The known reasons are tested before ok, so a save stopped on purpose is not reported as a
    // plain Fallita.
    if (cambiata == core::StatoRecord::Modificato)
        return EsitoScrittura::Modificata;
    if (cambiata == core::StatoRecord::Cancellato)
        return EsitoScrittura::Cancellata;
    if (occupato)
        return EsitoScrittura::Sovrapposizione;
    if (!ok)
        return EsitoScrittura::Fallita;
    // Until here p is untouched, so after a failed save a new booking still has its old Indice and
    // can be tried again. This function does not renew Impronta itself; a later save needs one
    // taken afresh with ImprontaPrenotazione.
    p = std::move(copia);
    return EsitoScrittura::Registrata;
}

QString MessaggioCancellazionePrenotazione(core::StatoRecord stato)
{
    return core::MessaggioCancellazioneRifiutata(stato, S("la prenotazione"), true);
}

// Deletes a stored booking if it still matches the fingerprint taken at loading. The result tells
// whether it was deleted and, in cambiato, whether a change by someone else prevented it; index 0
// returns the default result without opening an operation.
core::CancellazioneRecord CancellaPrenotazione(int indice, const core::Impronta& caricata)
{
    core::CancellazioneRecord c;
    if (indice == 0)
        return c;
    c.cancellato = core::Operazione::Esegui([&](core::Operazione& op) {
        // Before anything is deleted: the booking is still the one loaded.
        c.cambiato = core::ConfrontaImpronta(op, caricata, LettureImpronta(indice));
        if (c.cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        Esegui(op, S("DELETE FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
        Esegui(op, S("DELETE FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"), {indice});
        Esegui(op, S("DELETE FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia WHERE IndicePrenotazioneAssociata = ?"),
               {indice});
        // As when saving, a false return becomes an exception, so the booking's rows do not
        // disappear while its cash movements remain.
        op.Scrivi([&] {
            if (!core::CancellaMovimentiSoldi(indice, S("Prenotazione")) || !core::CancellaMovimentiSoldi(indice, S("Acconto")))
                throw db::DbError(db::err::Generic, S("movimenti di cassa non cancellati"));
        });
    });
    return c;
}

}  // namespace booking
