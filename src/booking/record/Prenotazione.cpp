/*
 * Reads a stored booking from the archive into plain records, one loader for each part, and
 * LeggiPrenotazione puts the parts together over a single open archive. Each loader returns empty
 * for index 0, runs its query under the error routine and converts the fields through small
 * helpers that turn Null into an empty text, 0 or an invalid date. Places, item rows and deposits
 * come from the same table, TabellaMovimentiSpiaggia, and are told apart by Tipo. Dates and
 * amounts of the child rows become grid texts here, while the header keeps real dates and numbers.
 */
#include "booking/record/Prenotazione.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

namespace booking {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Gives the grid text of a date field. Null and a value that does not convert to a date both give
// an empty string, so the grid cell stays blank.
QString TestoDataCampo(const db::Value& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    const QDateTime d = db::toDate(v);
    return d.isValid() ? core::TestoData(d.date()) : QString();
}

// The counterpart for the header, which keeps dates as QDate: an invalid QDate stands for Null, as
// SaldatoInData needs for a booking with no settlement date.
QDate DataCampo(const db::Value& v)
{
    if (v.isNull() || !v.isValid())
        return QDate();
    const QDateTime d = db::toDate(v);
    return d.isValid() ? d.date() : QDate();
}

// Empty fields read as "" and 0.
bool Nullo(const db::Value& v) { return v.isNull() || !v.isValid(); }
QString T(const db::Recordset& rs, const char* campo)
{
    const db::Value v = rs.Fields(S(campo));
    return Nullo(v) ? QString() : db::toText(v);
}
// Null becomes 0, so a caller cannot tell a missing number from a stored zero.
int L(const db::Recordset& rs, const char* campo)
{
    const db::Value v = rs.Fields(S(campo));
    return Nullo(v) ? 0 : db::toLong(v);
}
double D(const db::Recordset& rs, const char* campo)
{
    const db::Value v = rs.Fields(S(campo));
    return Nullo(v) ? 0 : db::toDouble(v);
}

// Runs the read under the error routine; a read that is skipped gives nothing.
template <class F>
void Leggi(F&& f)
{
    core::Esegui([&] { f(); });
}

}  // namespace

std::optional<TestataPrenotazione> LeggiTestata(db::Database& d, int indice)
{
    // Filled only by the last statement of the read, once every field has been converted, so a
    // read that stops halfway leaves nullopt and not a half-filled header.
    std::optional<TestataPrenotazione> out;
    if (indice == 0)
        return out;
    Leggi([&] {
        db::Recordset rs = d.OpenRecordset(S("SELECT * FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
        if (rs.Eof())
            return;
        TestataPrenotazione t;
        t.Indice = L(rs, "Indice");
        t.NumeroPrenotazione = L(rs, "NumeroPrenotazione");
        t.DataPrenotazione = DataCampo(rs.Fields(S("DataPrenotazione")));
        // A Null Stato comes back as an empty text and replaces the struct's default "Aperto";
        // that default holds only for a header that was not read from the archive.
        t.Stato = T(rs, "Stato");
        t.TotaleAcconto = D(rs, "TotaleAcconto");
        t.Totale = D(rs, "Totale");
        t.Abbuono = D(rs, "Abbuono");
        t.Saldato = L(rs, "Saldato");
        t.NotePrenotazione = T(rs, "NotePrenotazione");
        t.Riferimento = T(rs, "Riferimento");
        t.SaldatoInData = DataCampo(rs.Fields(S("SaldatoInData")));
        t.DescrizioneSaldo = T(rs, "DescrizioneSaldo");
        t.TipoPagamentoSaldo = T(rs, "TipoPagamentoSaldo");
        t.CodiceSchedaElettronica = T(rs, "CodiceSchedaElettronica");
        t.PrenotazioneDaConfermare = L(rs, "PrenotazioneDaConfermare");
        t.RagSocialeClienteIntestatario = T(rs, "RagSocialeClienteIntestatario");
        t.CellulareClienteIntestatario = T(rs, "CellulareClienteIntestatario");
        t.TelefonoClienteIntestatario = T(rs, "TelefonoClienteIntestatario");
        t.AnnoDiRiferimento = L(rs, "AnnoDiRiferimento");
        t.ListinoArticoli = T(rs, "ListinoArticoli");
        t.EseguitaFatturaRicevuta = L(rs, "EseguitaFatturaRicevuta");
        t.EseguitoScontrino = L(rs, "EseguitoScontrino");
        t.IndiceClienteIntestatario = L(rs, "IndiceClienteIntestatario");
        out = t;
    });
    return out;
}

std::vector<PostoPrenotato> LeggiPosti(db::Database& d, int indice)
{
    std::vector<PostoPrenotato> out;
    if (indice == 0)
        return out;
    Leggi([&] {
        // Emptied inside the read, so running the body again would start from nothing instead of
        // doubling the rows.
        out.clear();
        // Tipo picks the place rows out of the shared movements table. The order matters because
        // tab i of the booking window is Posti[i - 1]; Indice settles rows that have the same
        // IndiceRiga.
        db::Recordset rs = d.OpenRecordset(
            S("SELECT CodiceArticolo, Descrizione, Numero, Dal, Al FROM TabellaMovimentiSpiaggia "
              "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'PrenotazioneArticolo' ORDER BY IndiceRiga, Indice"),
            {indice});
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({T(rs, "CodiceArticolo"), T(rs, "Descrizione"), T(rs, "Numero"),
                           TestoDataCampo(rs.Fields(S("Dal"))), TestoDataCampo(rs.Fields(S("Al")))});
    });
    return out;
}

std::vector<RigaArticolo> LeggiRighe(db::Database& d, int indice)
{
    std::vector<RigaArticolo> out;
    if (indice == 0)
        return out;
    Leggi([&] {
        out.clear();
        // Components belong to a package row and are left out here. The nz call matters: in SQL a
        // Null compared with <> 1 is not true, so a row with a Null ComponentePacchetto would be
        // lost; read as 0 it is kept.
        db::Recordset rs = d.OpenRecordset(
            S("SELECT Indice, IndiceRiga, Dal, Al, TipoAttrezzatura, Listino, CodiceArticolo, Descrizione, Settore, "
              "Qta, PrezzoUnitario, Avere, Iva, CodiceArticoloRiferimento, NumeroArticoloRiferimento, DalRiferimento, "
              "AlRiferimento, IndiceTab, ComponentePacchetto FROM TabellaMovimentiSpiaggia "
              "WHERE Tipo = 'Attrezzature' AND IndicePrenotazioneAssociata = ? AND nz(ComponentePacchetto, 0) <> 1 "
              "ORDER BY IndiceRiga, Indice"),
            {indice});
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaArticolo r;
            using namespace colonna;
            // The names in brackets are column numbers from colonna, so r[Indice] is cell 0 and
            // r[ComponentePacchetto] cell 18. A change to that enum moves the cells filled here as
            // well.
            r[Indice] = QString::number(L(rs, "Indice"));
            r[IndiceRiga] = QString::number(L(rs, "IndiceRiga"));
            r[Dal] = TestoDataCampo(rs.Fields(S("Dal")));
            r[Al] = TestoDataCampo(rs.Fields(S("Al")));
            r[TipoAttrezzatura] = T(rs, "TipoAttrezzatura");
            r[Listino] = T(rs, "Listino");
            r[CodiceArticolo] = T(rs, "CodiceArticolo");
            r[Descrizione] = T(rs, "Descrizione");
            r[Settore] = T(rs, "Settore");
            // Quantity and Iva are written as plain numbers, the two prices in the amount format.
            // A Null in any of them goes through D and shows as a zero, not as a blank cell.
            r[Qta] = core::TestoNumero(D(rs, "Qta"));
            r[PrezzoUnitario] = core::FormattaImporto(D(rs, "PrezzoUnitario"));
            r[Avere] = core::FormattaImporto(D(rs, "Avere"));
            r[Iva] = core::TestoNumero(D(rs, "Iva"));
            r[CodiceArticoloRiferimento] = T(rs, "CodiceArticoloRiferimento");
            r[NumeroArticoloRiferimento] = T(rs, "NumeroArticoloRiferimento");
            r[DalRiferimento] = TestoDataCampo(rs.Fields(S("DalRiferimento")));
            r[AlRiferimento] = TestoDataCampo(rs.Fields(S("AlRiferimento")));
            r[IndiceTab] = QString::number(L(rs, "IndiceTab"));
            r[ComponentePacchetto] = QString::number(L(rs, "ComponentePacchetto"));
            out.push_back(r);
        }
    });
    return out;
}

std::optional<CopiaIntestatario> LeggiIntestatario(db::Database& d, int indice)
{
    std::optional<CopiaIntestatario> out;
    if (indice == 0)
        return out;
    Leggi([&] {
        // Should several rows be marked as holder, the one with the lowest Indice is used, since
        // only the first record is read.
        db::Recordset rs = d.OpenRecordset(
            S("SELECT * FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
              "WHERE IndicePrenotazioneAssociata = ? AND ClienteIntestatario = 1 ORDER BY Indice"),
            {indice});
        if (rs.Eof())
            return;
        CopiaIntestatario c;
        c.CodiceAnagrafica = T(rs, "CodiceAnagrafica");
        c.RagSociale = T(rs, "RagSociale");
        c.Nome = T(rs, "Nome");
        c.Cognome = T(rs, "Cognome");
        c.Indirizzo = T(rs, "Indirizzo");
        c.Cap = T(rs, "Cap");
        // The city is stored in the column Comune, the one field here whose column name differs
        // from the member.
        c.Citta = T(rs, "Comune");
        c.Provincia = T(rs, "Provincia");
        c.Piva = T(rs, "Piva");
        c.CodiceFiscale = T(rs, "CodiceFiscale");
        c.Cellulare = T(rs, "Cellulare");
        c.Telefono = T(rs, "Telefono");
        c.Fax = T(rs, "Fax");
        c.Email = T(rs, "Email");
        c.NoteCliente = T(rs, "NoteCliente");
        c.IndiceCliente = L(rs, "IndiceCliente");
        out = c;
    });
    return out;
}

std::vector<NominativoAggiuntivo> LeggiNominativi(db::Database& d, int indice)
{
    std::vector<NominativoAggiuntivo> out;
    if (indice == 0)
        return out;
    Leggi([&] {
        out.clear();
        // A Null Tipo is read as an empty text and the name is kept. NOCASE makes the exclusion
        // ignore letter case, so "Intestatario" is left out just like "INTESTATARIO".
        db::Recordset rs = d.OpenRecordset(
            S("SELECT Nominativo, RecapitoTel FROM TabellaNominativiAggiuntivi WHERE IndicePrenotazioneAssociata = ? "
              "AND nz(Tipo, '') <> 'INTESTATARIO' COLLATE NOCASE ORDER BY NumeroRiga, Indice"),
            {indice});
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({T(rs, "Nominativo"), T(rs, "RecapitoTel")});
    });
    return out;
}

std::vector<SpesaAggiuntiva> LeggiSpese(db::Database& d, int indice)
{
    std::vector<SpesaAggiuntiva> out;
    if (indice == 0)
        return out;
    Leggi([&] {
        out.clear();
        // The sorting is done on the stored Data column, before it becomes day-first text. Sorted
        // downwards as text, "31/12/2023" would come ahead of "02/01/2024".
        db::Recordset rs = d.OpenRecordset(
            S("SELECT Data, Descrizione, Importo FROM TabellaSpeseAggiuntive WHERE IndicePrenotazioneAssociata = ? "
              "ORDER BY Data DESC, Descrizione, Indice DESC"),
            {indice});
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({TestoDataCampo(rs.Fields(S("Data"))), T(rs, "Descrizione"),
                           core::FormattaImporto(D(rs, "Importo"))});
    });
    return out;
}

std::vector<AccontoPrenotazione> LeggiAcconti(db::Database& d, int indice)
{
    std::vector<AccontoPrenotazione> out;
    if (indice == 0)
        return out;
    Leggi([&] {
        out.clear();
        // For a deposit the amount is in Dare, whereas the item rows take theirs from Avere.
        db::Recordset rs = d.OpenRecordset(
            S("SELECT Data, Descrizione, Dare, TipoPagamento FROM TabellaMovimentiSpiaggia "
              "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto' ORDER BY Indice"),
            {indice});
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({TestoDataCampo(rs.Fields(S("Data"))), T(rs, "Descrizione"),
                           core::FormattaImporto(D(rs, "Dare")), T(rs, "TipoPagamento")});
    });
    return out;
}

std::optional<Prenotazione> LeggiPrenotazione(int indice)
{
    std::optional<Prenotazione> out;
    if (indice == 0)
        return out;
    // Opened once here and lent to each loader; the loaders neither open nor close it.
    core::Archivio a = core::Archivio::Apri();
    // The header decides whether the booking exists: without it no child table is read and the
    // result is nullopt, even if rows with that index remain.
    auto t = LeggiTestata(*a, indice);
    if (t) {
        Prenotazione p;
        p.Testata = *t;
        p.Posti = LeggiPosti(*a, indice);
        p.Righe = LeggiRighe(*a, indice);
        // A booking with no holder row gets an empty copy with IndiceCliente 0, so a missing
        // holder does not make the load fail. Impronta is not taken in this function and stays as
        // constructed.
        p.Intestatario = LeggiIntestatario(*a, indice).value_or(CopiaIntestatario{});
        p.Nominativi = LeggiNominativi(*a, indice);
        p.Spese = LeggiSpese(*a, indice);
        p.Acconti = LeggiAcconti(*a, indice);
        out = std::move(p);
    }
    // Reached whether or not a header was found, so both outcomes close the archive.
    a.Chiudi();
    return out;
}

}  // namespace booking
