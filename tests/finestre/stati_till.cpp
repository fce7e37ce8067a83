// The states of the register window, the cash book, the key reader window and
// the daily entries window that the window audit opens.
#include "finestre/Galleria.h"

#include <gtest/gtest.h>

#include "core/Globali.h"
#include "entries/F_Ingressi.h"
#include "platform/ui/Clock.h"
#include "till/F_GestioneChiaviElettroniche.h"
#include "till/F_Incassi.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/Scontrino.h"

namespace prova {
namespace {

using till::MF_MisuratoreFiscale;

// The register window in a mode, shown as its callers show it.
MF_MisuratoreFiscale& Misuratore(const char* modo)
{
    ui::Forms::Unload<MF_MisuratoreFiscale>();
    core::ModoMisuratoreFiscale = QString::fromLatin1(modo);
    auto& mf = ui::Forms::get<MF_MisuratoreFiscale>();
    mf.Show();
    Attendi(10);
    return mf;
}

// A receipt with a sale, as the booking and entries windows fill it.
MF_MisuratoreFiscale& Scontrino()
{
    till::DatiScontrino s;
    s.IndiceAssociato = QStringLiteral("1");
    s.TipoScontrino = QStringLiteral("Ingresso");
    s.Righe.push_back(till::RigaScontrino::Vendita(QStringLiteral("Ingresso - Adulto"), QStringLiteral("2"),
                                                   QStringLiteral("8,00"), QStringLiteral("10")));
    int rifiutate = -1;
    MF_MisuratoreFiscale& mf = till::PreparaScontrino(s, &rifiutate);
    mf.Show();
    Attendi(10);
    // The line goes to department 2 of the table, and the total shows.
    EXPECT_EQ(rifiutate, 0) << mf.Messaggio->Text().toStdString();
    EXPECT_EQ(mf.Scontrino->TextMatrix(1, 2), QStringLiteral("Ingresso - Adulto"));
    EXPECT_EQ(mf.TotaleScontrino->Text(), QStringLiteral("16,00"));
    return mf;
}

entries::F_Ingressi& Ingressi()
{
    auto& f = ui::Forms::get<entries::F_Ingressi>();
    f.Show();
    Attendi(10);
    return f;
}

const bool registrati = RegistraStati({
    {"MF_MisuratoreFiscale", "", [](Galleria&) -> ui::Form& { return Scontrino(); }},
    {"MF_MisuratoreFiscale", "SCONTRINO-CF",
     [](Galleria&) -> ui::Form& {
         MF_MisuratoreFiscale& mf = Scontrino();
         mf.Intestazione->SetValue(1);
         mf.Intestazione_Click();
         mf.Messaggio->SetText(QStringLiteral("IL MISURATORE FISCALE NON RISPONDE"));
         return mf;
     }},
    {"MF_MisuratoreFiscale", "CONFIGURAZIONE", [](Galleria&) -> ui::Form& { return Misuratore("CONFIGURAZIONE"); }},
    {"MF_MisuratoreFiscale", "CONFIGURAZIONE-avanzata",
     [](Galleria&) -> ui::Form& {
         MF_MisuratoreFiscale& mf = Misuratore("CONFIGURAZIONE");
         mf.UsaConfigurazioneAvanzata->SetValue(1);
         mf.UsaConfigurazioneAvanzata_Click();
         return mf;
     }},
    {"MF_MisuratoreFiscale", "VISIBILE", [](Galleria&) -> ui::Form& { return Misuratore("VISIBILE"); }},
    {"MF_MisuratoreFiscale", "VISIBILE-configurazione",
     [](Galleria&) -> ui::Form& {
         MF_MisuratoreFiscale& mf = Misuratore("VISIBILE");
         mf.MostraConfigurazioni_Click();
         return mf;
     }},
    {"F_Incassi", "", Mostra<till::F_Incassi>},
    // The day's takings: a deposit of a booking, an entry and an expense typed by hand.
    {"F_Incassi", "movimenti",
     [](Galleria& g) -> ui::Form& {
         const QDate oggi(2025, 7, 10);
         g.Aggiungi(QStringLiteral("TabellaMovimentiSoldi"),
                    {{QStringLiteral("IndiceMovimentoAssociato"), 1}, {QStringLiteral("TipoMovimentoAssociato"), QStringLiteral("Acconto")},
                     {QStringLiteral("Tipo"), QStringLiteral("Ricevuta")}, {QStringLiteral("Data"), oggi},
                     {QStringLiteral("Descrizione"), QStringLiteral("Acconto Prenotazione N. 1 - ROSSI MARIO")},
                     {QStringLiteral("Ingressi"), 50}, {QStringLiteral("Uscite"), 0}});
         g.Aggiungi(QStringLiteral("TabellaMovimentiSoldi"),
                    {{QStringLiteral("IndiceMovimentoAssociato"), 1}, {QStringLiteral("TipoMovimentoAssociato"), QStringLiteral("Ingresso")},
                     {QStringLiteral("Tipo"), QStringLiteral("Scontrino")}, {QStringLiteral("Data"), oggi},
                     {QStringLiteral("Descrizione"), QStringLiteral("Ingresso N. 1")},
                     {QStringLiteral("Ingressi"), 16}, {QStringLiteral("Uscite"), 0}});
         g.Aggiungi(QStringLiteral("TabellaMovimentiSoldi"),
                    {{QStringLiteral("IndiceMovimentoAssociato"), 0}, {QStringLiteral("TipoMovimentoAssociato"), QStringLiteral("")},
                     {QStringLiteral("Tipo"), QStringLiteral("Contanti")}, {QStringLiteral("Data"), oggi},
                     {QStringLiteral("Descrizione"), QStringLiteral("Acquisto ghiaccio")},
                     {QStringLiteral("Ingressi"), 0}, {QStringLiteral("Uscite"), 12.5}});
         auto& f = ui::Forms::get<till::F_Incassi>();
         f.Show();
         Attendi(10);
         f.Aggiorna_Click();
         EXPECT_EQ(f.RigheArt->Rows(), 4);
         return f;
     }},
    // Never shown to the operator (its callers run its operations hidden);
    // audited as it would show.
    {"F_GestioneChiaviElettroniche", "",
     [](Galleria&) -> ui::Form& {
         auto& f = ui::Forms::get<till::F_GestioneChiaviElettroniche>();
         f.Timer1->SetEnabled(false);
         f.Show();
         Attendi(10);
         return f;
     }},
    // The customer frame stands above the inside so that its top border does not show.
    {"F_Ingressi", "", [](Galleria&) -> ui::Form& { return Ingressi(); }, {"FrameDatiGeneraliCliente"}},
    {"F_Ingressi", "modifica",
     [](Galleria& g) -> ui::Form& {
         entries::F_Ingressi& f = Ingressi();
         const int indice = g.Aggiungi(QStringLiteral("TabellaIngressi"),
                                       {{QStringLiteral("NumeroIngresso"), 1}, {QStringLiteral("Data"), QDate(2025, 7, 10)},
                                        {QStringLiteral("Descrizione"), QStringLiteral("Adulto")},
                                        {QStringLiteral("Prezzo"), 8}, {QStringLiteral("Quantita"), 1},
                                        {QStringLiteral("Totale"), 8}});
         f.AggiornaGriglia_Click();
         // The operator picks the entry's row of the list.
         f.Griglia->SetRow(1);
         f.Griglia->SetCol(1);
         f.Griglia_Click();
         EXPECT_EQ(f.Indice->Text(), QString::number(indice));
         return f;
     },
     {"FrameDatiGeneraliCliente"}},
    // A login without full access: the list without prices and totals, the
    // summary without the takings.
    {"F_Ingressi", "senza-accesso-completo",
     [](Galleria& g) -> ui::Form& {
         const bool completo = core::AccessoCompleto;
         core::AccessoCompleto = false;
         entries::F_Ingressi& f = Ingressi();
         g.Aggiungi(QStringLiteral("TabellaIngressi"),
                    {{QStringLiteral("NumeroIngresso"), 1}, {QStringLiteral("Data"), ui::Clock::Today()},
                     {QStringLiteral("Descrizione"), QStringLiteral("Adulto")}, {QStringLiteral("Prezzo"), 8},
                     {QStringLiteral("Quantita"), 1}, {QStringLiteral("Totale"), 8}});
         f.AggiornaGriglia_Click();
         core::AccessoCompleto = completo;
         EXPECT_EQ(f.Griglia->Rows(), 2);
         EXPECT_FALSE(f.TotTotale->Visible());
         return f;
     },
     {"FrameDatiGeneraliCliente"}},
    // An entry of the price list chosen from the description's list, its price
    // put in as the choice does, and the document frame opened for it.
    {"F_Ingressi", "documento",
     [](Galleria& g) -> ui::Form& {
         for (auto [descrizione, prezzo] : {std::pair{"Intera Giornata", 10.0}, {"Mezza Giornata", 6.0}})
             g.Aggiungi(QStringLiteral("ListinoIngresso"),
                        {{QStringLiteral("Descrizione"), QString::fromUtf8(descrizione)}, {QStringLiteral("Prezzo"), prezzo}});
         entries::F_Ingressi& f = Ingressi();
         int i = 0;
         while (i < f.Descrizione->ListCount() && f.Descrizione->List(i) != QStringLiteral("Intera Giornata"))
             ++i;
         EXPECT_LT(i, f.Descrizione->ListCount());
         f.Descrizione->SetListIndex(i);
         EXPECT_EQ(f.Prezzo->Text(), QStringLiteral("10,00"));
         f.EmettiDocumento_Click();
         Attendi(10);
         return f;
     },
     // The document frame takes the list frame's place and covers it.
     {"FrameDatiGeneraliCliente"}, {"FrameStrorico/FrameCreaDoc"}},
    {"F_Ingressi", "senza-indirizzo",
     [](Galleria&) -> ui::Form& {
         entries::F_Ingressi& f = Ingressi();
         f.NascondiIndirizzo_Click();
         return f;
     },
     {"FrameDatiGeneraliCliente"}},
});

}  // namespace
}  // namespace prova
