// Repair of empty values, default rows and the generic customer link.
#include "archive/Riparazioni.h"

#include "archive/Istruzioni.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"

namespace archive {
namespace {

using db::Database;
using db::Recordset;

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// Assigns the opened archive to the caller's empty Database. On false that object was never
// opened, so the callers return at once, without going through ChiudiArchivio.
bool ApriArchivio(Istruzioni& op, Database& d)
{
    // Without the archive no later statement can work: the step ends here.
    return op([&] { d = Database::Open(core::FileArchivio(core::PercorsoDatabase)); });
}

// A failure to close is swallowed: the statements have already run by then, and the caller's
// result comes from op.riuscita(), which this does not touch.
void ChiudiArchivio(Database& d)
{
    try {
        d.Close();
    } catch (...) {
    }
}

struct PrezzoIngresso {
    const char* descrizione;
    double prezzo;
};

// Used only to fill an empty list, so a change here does not reach an archive that already has
// entry prices.
constexpr PrezzoIngresso kPrezziIngresso[] = {
    {"Intera Giornata", 5},
    {"Mezza Giornata", 3},
    {"Intera Giornata - Festivo", 7},
    {"Mezza Giornata - Festivo", 5},
    {"Ingresso Libero", 0},
};

// One row serves two functions: CreaArticoliSpiaggia stores it as a place type, and
// CopiaImmaginiPredefinite copies the two pictures it names.
struct TipoPosto {
    const char* codice;
    const char* articolo;
    double colore;
    // Bare file names, without a folder: they are joined to the program's folder and to the
    // archive's picture folder when copying, and stored in the table as they stand.
    const char* immagineLibero;
    const char* immagineOccupato;
    const char* tipo;
    // Height comes before width, free before occupied. All four are doubles, so swapped values
    // would compile unnoticed: "Stab" with 2, 4, 2, 4 is 2 high and 4 wide in both states.
    double altezzaLibero, larghezzaLibero, altezzaOccupato, larghezzaOccupato;
};

constexpr TipoPosto kTipiPosto[] = {
    {"01", "Ombrellone", 12615680, "01libero.gif", "01occupato.gif", "Prenotabile", 1, 1, 0.9, 0.9},
    {"02", "Ombrellone Hawaiano", 65535, "02libero.gif", "02occupato.gif", "Prenotabile", 2, 2, 1.8, 1.8},
    {"03", "Cabina", 33023, "03libero.jpg", "03occupato.jpg", "Prenotabile", 1, 1, 1, 1},
    {"Pass", "Passerella", 8421504, "Passlibero.gif", "Passoccupato.gif", "Non Prenotabile", 1, 1, 1, 1},
    {"Stab", "Stabilimento", 16384, "Stablibero.gif", "Staboccupato.gif", "Non Prenotabile", 2, 4, 2, 4},
};

// 1. An empty entry price list gets the five default prices.
void PrezziIngresso(Database& d, Istruzioni& op)
{
    Recordset rs;
    // A single existing row is enough to leave the list alone, so prices the user deleted or
    // renamed do not come back beside the remaining ones.
    if (!op([&] { rs = d.OpenRecordset(S("select * from ListinoIngresso")); }) || !rs.Eof())
        return;
    InTransazione(d, op, [&] {
        for (const PrezzoIngresso& p : kPrezziIngresso)
            op([&] {
                ScriviRiga(rs, true, [&] {
                    rs.SetField(S("Descrizione"), S(p.descrizione));
                    rs.SetField(S("Prezzo"), p.prezzo);
                });
            });
    });
}

// 7. Bookings without a holder index take it from their one attached customer,
// or from the one marked as holder.
void IntestatariPrenotazioni(Database& d, Istruzioni& op)
{
    Recordset pren;
    if (!op([&] {
            pren = d.OpenRecordset(
                S("select * from TabellaPrenotazioniSpiaggia where IndiceClienteIntestatario is null order by Indice"));
        }))
        return;
    while (!pren.Eof()) {
        // The result is not looked at, so a booking that could not be completed does not keep the
        // following ones from their turn.
        op([&] {
            const QVariant indice = pren.Fields(S("Indice"));
            Recordset cli = d.OpenRecordset(
                S("select * from TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                  "where IndicePrenotazioneAssociata = ? order by Indice"),
                {indice});
            // A booking with no attached customer keeps its null holder, so a later run selects it
            // again.
            if (cli.Eof())
                return;
            cli.MoveLast();
            // A sole customer becomes the holder whether or not it is marked as such. The cursor
            // stands on the last row after the count, hence the move back before its fields are
            // read.
            if (cli.RecordCount() == 1) {
                cli.MoveFirst();
            } else {
                // With several customers the mark decides. If more than one is marked, the lowest
                // Indice wins, as the first row of the ordered query is used; if none is, the
                // booking stays without a holder.
                cli = d.OpenRecordset(
                    S("select * from TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                      "where IndicePrenotazioneAssociata = ? and ClienteIntestatario = 1 order by Indice"),
                    {indice});
                if (cli.Eof())
                    return;
            }
            // Name and phone numbers are copied into the booking together with the index, so the
            // four fields describe the same customer.
            ScriviRiga(pren, false, [&] {
                pren.SetField(S("IndiceClienteIntestatario"), cli.Fields(S("IndiceCliente")));
                pren.SetField(S("RagSocialeClienteIntestatario"), cli.Fields(S("RagSociale")));
                pren.SetField(S("CellulareClienteIntestatario"), cli.Fields(S("Cellulare")));
                pren.SetField(S("TelefonoClienteIntestatario"), cli.Fields(S("Telefono")));
            });
        });
        // A failed move must end the loop: the cursor might not have advanced, and Eof would then
        // never be reached.
        if (!op([&] { pren.MoveNext(); }))
            return;
    }
}

// 10. Bookings without a reference year take the year of their first place.
void AnniDiRiferimento(Database& d, Istruzioni& op)
{
    Recordset pren;
    if (!op([&] {
            pren = d.OpenRecordset(
                S("select * from TabellaPrenotazioniSpiaggia where AnnoDiRiferimento is null order by Indice"));
        }))
        return;
    while (!pren.Eof()) {
        op([&] {
            // First means the lowest Indice, not the earliest date. If the first place starts on
            // 28 December 2021 and a later row on 2 January 2022, the booking gets 2021.
            Recordset posti = d.OpenRecordset(
                S("select * from TabellaMovimentiSpiaggia where IndicePrenotazioneAssociata = ? "
                  "and Tipo = 'PrenotazioneArticolo' order by Indice"),
                {pren.Fields(S("Indice"))});
            if (posti.Eof())
                return;
            const QVariant dal = posti.Fields(S("Dal"));
            // Without a start date there is no year to take: the field stays null and the booking
            // is tried again on the next run.
            if (db::isNull(dal))
                return;
            const int anno = db::toDate(dal).date().year();
            ScriviRiga(pren, false, [&] { pren.SetField(S("AnnoDiRiferimento"), anno); });
        });
        if (!op([&] { pren.MoveNext(); }))
            return;
    }
}

// 5. The item rows of a booking take the state of its place rows, the last
// place row in the order of the archive deciding.
void StatoAttrezzature(Database& d, Istruzioni& op)
{
    // There is no test for null here, unlike in the other walks: item rows that already have a
    // state are overwritten on every run. The ascending order matters, since each update replaces
    // the previous one: places 10 and 14 of one booking leave its items with the state of 14.
    // Items of a booking without place rows are not touched.
    Recordset posti;
    if (!op([&] {
            posti = d.OpenRecordset(
                S("select IndicePrenotazioneAssociata, Stato from TabellaMovimentiSpiaggia "
                  "where Tipo = 'PrenotazioneArticolo' order by Indice"));
        }))
        return;
    while (!posti.Eof()) {
        op([&] {
            d.Execute(S("update TabellaMovimentiSpiaggia set Stato = ? "
                        "where Tipo = 'Attrezzature' and IndicePrenotazioneAssociata = ?"),
                      {posti.Fields(S("Stato")), posti.Fields(S("IndicePrenotazioneAssociata"))});
        });
        if (!op([&] { posti.MoveNext(); }))
            return;
    }
}

}  // namespace

// Runs the numbered steps on one open archive, with one Istruzioni whose outcome is returned. A
// failed step does not stop those after it. Most steps select only rows where the field is still
// null, so repeating the run leaves the values already filled in as they are.
bool ValorizzaCampiNulli()
{
    Istruzioni op;
    Database d;
    if (!ApriArchivio(op, d))
        return false;

    PrezziIngresso(d, op);

    // 2. Origin of the documents.
    op([&] {
        // Both a date and a number other than 0 are needed to count as a booking reference: a date
        // with number 0 gives the empty text. Either way the field is no longer null, so the row
        // is not examined again.
        d.Execute(S("update Testate set TipoPrenotazioneRiferimento = "
                    "case when DataPrenotazioneRiferimento is not null "
                    "and NumeroPrenotazioneRiferimento is not null "
                    "and NumeroPrenotazioneRiferimento <> 0 "
                    "then 'Prenotazione Spiaggia' else '' end "
                    "where TipoPrenotazioneRiferimento is null"));
    });
    // 3. Origin of the receipts.
    op([&] {
        d.Execute(S("update TabellaScontriniEmessi set TipoScontrino = 'PrenotazioneSpiaggia' "
                    "where TipoScontrino is null"));
    });
    // 4. Contract clauses: the first settings row only.
    {
        Recordset rs;
        if (op([&] {
                rs = d.OpenRecordset(
                    S("select * from Configurazioni where MostraClausoleContrattoPrenotazione is null order by Indice"));
            }) && !rs.Eof()) {
            op([&] {
                // The flag and the clause text are written together, so the selected row ends with
                // clauses hidden and no text.
                ScriviRiga(rs, false, [&] {
                    rs.SetField(S("MostraClausoleContrattoPrenotazione"), 0);
                    rs.SetField(S("ClausoleContrattoPrenotazione"), QString(S("")));
                });
            });
        }
    }
    InTransazione(d, op, [&] { StatoAttrezzature(d, op); });
    // 6. Position of the place rows.
    op([&] {
        d.Execute(S("update TabellaMovimentiSpiaggia set IndiceTab = IndiceRiga "
                    "where Tipo = 'PrenotazioneArticolo' and IndiceTab is null"));
    });
    InTransazione(d, op, [&] { IntestatariPrenotazioni(d, op); });
    // 8, 9. Bookings and booking rows to confirm.
    op([&] {
        // In SQL a null equals neither 0 nor 1, so a query on this flag would miss such rows
        // whichever value it asked for.
        d.Execute(S("update TabellaPrenotazioniSpiaggia set PrenotazioneDaConfermare = 0 "
                    "where PrenotazioneDaConfermare is null"));
    });
    op([&] {
        d.Execute(S("update TabellaMovimentiSpiaggia set PrenotazioneDaConfermare = 0 "
                    "where PrenotazioneDaConfermare is null"));
    });
    InTransazione(d, op, [&] { AnniDiRiferimento(d, op); });

    ChiudiArchivio(d);
    return op.riuscita();
}

// Looks up the generic customer's Indice and points the attached rows bearing that name to it.
// Only rows with no first name, surname or phone numbers qualify, so one that carries details of
// its own keeps its link.
bool ReimpostaIndiceClienteGenerico()
{
    Istruzioni op;
    Database d;
    if (!ApriArchivio(op, d))
        return false;
    // 0 stands for not found, also when the lookup fails, and then no link is changed. With
    // several customers of that name the lowest Indice is used.
    int generico = 0;
    op([&] {
        Recordset rs = d.OpenRecordset(
            S("select Indice from TabellaAnagrafiche where RagSociale = 'Cliente Generico' order by Indice"));
        if (!rs.Eof())
            generico = db::toLong(rs.Fields(0));
    });
    if (generico != 0) {
        op([&] {
            // The last condition leaves out rows that already have the right index, so a repeated
            // run has nothing to write.
            d.Execute(S("update TabellaAnagraficheAssociatePrenotazioniSpiaggia set IndiceCliente = ? "
                        "where RagSociale = 'Cliente Generico' and Nome = '' and Cognome = '' "
                        "and Telefono = '' and Cellulare = '' and IndiceCliente <> ?"),
                      {generico, generico});
        });
    }
    ChiudiArchivio(d);
    return op.riuscita();
}

// The pictures of the default place types ship in the program folder; the
// archive's picture folder gets those it lacks, so the map of a new archive
// shows its places. Pictures already there (the user's own) are kept.
void CopiaImmaginiPredefinite()
{
    // With no picture folder configured there is no destination to copy to.
    if (core::PercorsoImmaginiSpiaggia.trimmed().isEmpty())
        return;
    const QString origine = sys::JoinPath(sys::ProgramFolder(), S("Immagini Spiaggia"));
    const QString destinazione = sys::MapWindowsPath(core::PercorsoImmaginiSpiaggia);
    if (!sys::FolderExists(origine))
        return;
    sys::MakeDir(destinazione);
    for (const TipoPosto& t : kTipiPosto) {
        for (const char* nome : {t.immagineLibero, t.immagineOccupato}) {
            const QString da = sys::JoinPath(origine, S(nome));
            const QString a = sys::JoinPath(destinazione, S(nome));
            // The source is checked too, so a picture absent from the program's folder is passed
            // over and the others are still copied.
            if (sys::FileExists(da) && !sys::FileExists(a))
                sys::CopyFile(da, a, false);
        }
    }
}

// The pictures are handled before the archive is opened and whatever the table holds, so an
// archive that already has its place types still receives missing files. Copying does not affect
// the returned value.
bool CreaArticoliSpiaggia()
{
    CopiaImmaginiPredefinite();
    Istruzioni op;
    Database d;
    if (!ApriArchivio(op, d))
        return false;
    Recordset rs;
    // The defaults go in only when no type has a positive Indice; one such row is enough to keep
    // all five out.
    if (op([&] { rs = d.OpenRecordset(S("select * from TabellaTipologieArticoliSpiaggia where Indice > 0")); })
        && rs.Eof()) {
        InTransazione(d, op, [&] {
            for (const TipoPosto& t : kTipiPosto)
                op([&] {
                    ScriviRiga(rs, true, [&] {
                        rs.SetField(S("CodiceArticolo"), S(t.codice));
                        rs.SetField(S("Articolo"), S(t.articolo));
                        rs.SetField(S("Colore"), t.colore);
                        rs.SetField(S("PercorsoImmagineArticoloLibero"), S(t.immagineLibero));
                        rs.SetField(S("PercorsoImmagineArticoloOccupato"), S(t.immagineOccupato));
                        rs.SetField(S("Tipo"), S(t.tipo));
                        rs.SetField(S("AltezzaArticoloLibero"), t.altezzaLibero);
                        rs.SetField(S("LarghezzaArticoloLibero"), t.larghezzaLibero);
                        rs.SetField(S("AltezzaArticoloOccupato"), t.altezzaOccupato);
                        rs.SetField(S("LarghezzaArticoloOccupato"), t.larghezzaOccupato);
                    });
                });
        });
    }
    ChiudiArchivio(d);
    return op.riuscita();
}

}  // namespace archive
