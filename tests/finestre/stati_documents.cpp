// States of the document window and the document search.
#include "finestre/Galleria.h"

#include "core/AliquoteIva.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/CercaDoc.h"
#include "documents/window/LatoEditing.h"

namespace prova {
namespace {

using documents::DocumentoNew_E;

// Two invoices and a delivery note of the fixture's season, the first with rows.
void Documenti(Galleria& g)
{
    struct Doc {
        const char* tipo;
        QDate data;
        int numero;
        const char* cliente;
        double totale;
    };
    for (const Doc& d : {Doc{"Fattura", QDate(2025, 7, 1), 1, "Rossi Mario", 61},
                         Doc{"Fattura", QDate(2025, 7, 8), 2, "Bianchi Anna", 12.2},
                         Doc{"Bolla", QDate(2025, 7, 9), 1, "Verdi Srl", 0}})
        g.Aggiungi(S("Testate"), {{S("TipoDoc"), S(d.tipo)}, {S("DataDoc"), d.data}, {S("NroDoc"), d.numero},
                                  {S("RagSociale"), S(d.cliente)}, {S("Indirizzo"), S("Via Roma 1")},
                                  {S("Cap"), S("47921")}, {S("Citta"), S("RIMINI")}, {S("Provincia"), S("RN")},
                                  {S("imponibile"), d.totale / 1.22}, {S("totale"), d.totale},
                                  // the VAT of the 22% slot and its taxable amount, as the save writes them
                                  {S("Iva1"), d.totale - d.totale / 1.22}, {S("Imp1"), d.totale / 1.22}});
    struct Riga {
        const char* descrizione;
        double qta, prezzoIvato;
    };
    int n = 0;
    for (const Riga& r : {Riga{"Ombrellone e due lettini", 2, 25}, Riga{"Cabina", 1, 11}})
        g.Aggiungi(S("Righe"), {{S("TipoDoc"), S("Fattura")}, {S("DataDoc"), QDate(2025, 7, 1)}, {S("NroDoc"), 1},
                                {S("RigaDoc"), ++n}, {S("Descrizione"), S(r.descrizione)}, {S("Qta"), r.qta},
                                {S("Prezzo"), r.prezzoIvato / 1.22}, {S("Iva"), 22}, {S("PrezzoIvaInclusa"), r.prezzoIvato},
                                {S("Totale"), r.qta * r.prezzoIvato / 1.22}, {S("TotaleIvato"), r.qta * r.prezzoIvato}});
}

// The window on the first stored invoice, with its rows.
DocumentoNew_E& Caricato(Galleria& g)
{
    Documenti(g);
    DocumentoNew_E& f = static_cast<DocumentoNew_E&>(Mostra<DocumentoNew_E>(g));
    f.TipoDoc->SetText(S("Fattura"));
    f.DataDoc->SetText(S("01/07/2025"));
    f.NroDoc->SetText(S("1"));
    f.Aggiorna_Click();
    Attendi(10);
    return f;
}

// The window with a type chosen from its list and that type's layout
// (advanced view on or off); with `aperta` the accompanying data opened.
ui::Form& Tipo(Galleria& g, const QString& tipo, bool avanzata = false, bool aperta = false,
               const QString& trasporto = QString())
{
    DocumentoNew_E& f = static_cast<DocumentoNew_E&>(Mostra<DocumentoNew_E>(g));
    f.TipoDoc->SetText(tipo);
    f.TipoDoc_Click();
    f.Editing().MostraPulsantiAvanzati(avanzata);
    if (aperta) {
        f.ApriBolla->SetValue(true);
        if (!trasporto.isEmpty()) {
            f.BoTrasportoaMezzo->SetText(trasporto);
            f.BoTrasportoaMezzo_Click();
        }
    }
    f.DocumentoModificato = false;
    Attendi(10);
    return f;
}

template <const char* T, bool Avanzata = false, bool Aperta = false>
ui::Form& DelTipo(Galleria& g)
{
    return Tipo(g, QString::fromUtf8(T), Avanzata, Aperta);
}

constexpr char Fattura[] = "Fattura";
constexpr char ScontrinoFiscale[] = "Scontrino Fiscale";
constexpr char RicevutaFiscale[] = "Ricevuta Fiscale";
constexpr char Ricevuta[] = "Ricevuta";
constexpr char Preventivo[] = "Preventivo";
constexpr char Bolla[] = "Bolla";
constexpr char FatturaAccompagnatoria[] = "Fattura Accompagnatoria";
constexpr char Inventario[] = "Inventario";

// The "+" of the long description stands over the description's caption of the grid.
const QStringList Piu = {S("RigheFatt/agg_descrizione")};
// The conversion panel opens at the top left corner of the body, as wide as
// the body, over its title and editing line; the captions of the date and
// the number stand in the panel's title line, above their boxes.
const QStringList Conversione = {S("confattin"), S("ld")};
// The long description box lies over the rows below the head row's heading;
// "-" takes the place of "+" over the heading, its foot over the box's top edge.
const QStringList DescrizioneLunga = {S("RigheFatt/BoxDescrizioneLunga"), S("RigheFatt/pmeno"),
                                      S("BoxDescrizioneLunga/pmeno")};
// Opened, the header lies over the top of the body, its caption included.
const QStringList Aperta = {S("RigheFatt/agg_descrizione"), S("Frame1/Frame3")};

const bool registrati = RegistraStati({
    {"DocumentoNew_E", "", Mostra<DocumentoNew_E>, {}, Piu},
    {"DocumentoNew_E", "fattura", DelTipo<Fattura>, {}, Piu},
    {"DocumentoNew_E", "fattura-avanzata", DelTipo<Fattura, true>, {}, Piu},
    {"DocumentoNew_E", "scontrino-fiscale", DelTipo<ScontrinoFiscale>, {}, Piu},
    {"DocumentoNew_E", "ricevuta-fiscale", DelTipo<RicevutaFiscale>, {}, Piu},
    {"DocumentoNew_E", "ricevuta", DelTipo<Ricevuta>, {}, Piu},
    {"DocumentoNew_E", "preventivo", DelTipo<Preventivo>, {}, Piu},
    {"DocumentoNew_E", "bolla", DelTipo<Bolla>, {}, Piu},
    {"DocumentoNew_E", "bolla-aperta", DelTipo<Bolla, false, true>, {}, Aperta},
    {"DocumentoNew_E", "bolla-vettore", [](Galleria& g) -> ui::Form& { return Tipo(g, S("Bolla"), false, true, S("Vettore")); }, {}, Aperta},
    {"DocumentoNew_E", "fattura-accompagnatoria", DelTipo<FatturaAccompagnatoria>, {}, Piu},
    {"DocumentoNew_E", "fattura-accompagnatoria-aperta", DelTipo<FatturaAccompagnatoria, true, true>, {}, Aperta},
    {"DocumentoNew_E", "inventario", DelTipo<Inventario>, {}, Piu},
    {"DocumentoNew_E", "documento", [](Galleria& g) -> ui::Form& { return Caricato(g); }, {}, Piu},
    // With the VAT rates of the settings read, as the main window reads them
    // at the start: the stored invoice with its VAT summary.
    {"DocumentoNew_E", "riepilogo-iva",
     [](Galleria& g) -> ui::Form& {
         g.Apri().Execute(S("UPDATE Configurazioni SET ValIva1 = 22, ValIva2 = 10, ValIva3 = 4"));
         core::LeggiAliquoteIva();
         DocumentoNew_E& f = Caricato(g);
         EXPECT_TRUE(f.Aliquote->Visible());
         EXPECT_EQ(f.Aliquote->TextMatrix(0, 1), S("Iva 22%"));
         return f;
     },
     {}, Piu},
    // The conversion panel opened at the top of the body, over its editing line.
    {"DocumentoNew_E", "conversione",
     [](Galleria& g) -> ui::Form& {
         DocumentoNew_E& f = Caricato(g);
         f.ConvertiInFattura_Click();
         Attendi(10);
         EXPECT_TRUE(f.confattin->Visible());
         return f;
     }, Conversione, Piu + QStringList{S("editor/confattin"), S("InserisciRiga/confattin"), S("AggiungiRiga/confattin"),
                                        S("Command1/confattin")}},
    // The long description box over the rows, "-" in the place of "+".
    {"DocumentoNew_E", "descrizione-lunga",
     [](Galleria& g) -> ui::Form& {
         DocumentoNew_E& f = Caricato(g);
         f.RigheFatt->SetRow(1);
         f.RigheFatt->SetCol(documents::col::Descrizione);
         f.Editing().agg_descrizione_Click();
         Attendi(10);
         EXPECT_TRUE(f.BoxDescrizioneLunga->Visible());
         return f;
     }, {}, DescrizioneLunga},
    // The article picker (F4 on a description) laid over the header from the
    // type row down, its command panel to its right, as the picker is laid out.
    {"DocumentoNew_E", "articoli",
     [](Galleria& g) -> ui::Form& {
         // The season's price list: the articles and equipment the picker lists.
         struct Voce {
             const char* tipo;
             const char* descrizione;
             double prezzo;
         };
         for (const Voce& v : {Voce{"Articolo", "Ombrellone", 15}, Voce{"Articolo", "Cabina", 20},
                               Voce{"Attrezzatura", "Lettino", 6.5}, Voce{"Attrezzatura", "Sdraio", 5},
                               Voce{"Pacchetto", "Ombrellone e due lettini", 25}})
             g.Aggiungi(S("TabellaListinoSpiaggia"),
                        {{S("Listino"), S("1")}, {S("Tipo"), S(v.tipo)}, {S("Descrizione"), S(v.descrizione)},
                         {S("Dal"), QDate(2025, 6, 1)}, {S("Al"), QDate(2025, 9, 15)}, {S("Prezzo"), v.prezzo},
                         {S("Iva"), 22}, {S("Giorni"), S("1")}});
         DocumentoNew_E& f = Caricato(g);
         f.RigheFatt->SetRow(1);
         f.RigheFatt->SetCol(documents::col::Descrizione);
         f.Editing().CercaArticolo(QString(), S("Descrizione"));
         Attendi(10);
         EXPECT_TRUE(f.helpArt->Visible());
         EXPECT_EQ(f.helpArt->Rows(), 6);
         return f;
     }, {}, Piu + QStringList{S("helpArt"), S("CarArtPz")}},
    // The bank fields filled and, the pointer over the quick-fill button,
    // the preview of the firm's bank data just above it, each box under or
    // beside its caption.
    {"DocumentoNew_E", "banca",
     [](Galleria& g) -> ui::Form& {
         DocumentoNew_E& f = Caricato(g);
         const std::pair<ui::TextBox*, const char*> campi[] = {
             {f.Banca, "Banca Popolare dell'Adriatico"}, {f.Agenzia, "Rimini Marina Centro"}, {f.Cab, "24200"},
             {f.abi, "05424"}, {f.Cin, "X"}, {f.NroCC, "000012345678"}, {f.Iban, "IT60X0542424200000012345678"}};
         for (const auto& [campo, testo] : campi)
             campo->SetText(S(testo));
         for (auto [m, testo] : {std::pair{f.MBanca, "Banca di Romagna"}, {f.MAgenzia, "Riccione"}, {f.MCab, "24100"},
                                 {f.MAbi, "06270"}, {f.MCin, "K"}, {f.MCC, "000098765432"},
                                 {f.MIban, "IT02K0627024100000098765432"}})
             m->SetText(S(testo));
         f.Editing().Command7_MouseMove();
         f.TimerBanca->SetEnabled(false);
         EXPECT_TRUE(f.CoordinateBanca->Visible());
         f.DocumentoModificato = false;
         Attendi(10);
         return f;
     }, {}, Piu + QStringList{S("CoordinateBanca")}},
    {"CercaDoc", "", Mostra<documents::window::CercaDoc>},
    {"CercaDoc", "trovati",
     [](Galleria& g) -> ui::Form& {
         Documenti(g);
         auto& f = static_cast<documents::window::CercaDoc&>(Mostra<documents::window::CercaDoc>(g));
         f.Aggiorna_Click();
         f.TestateFatt->SetRow(2);
         f.TestateFatt_Click();
         Attendi(10);
         return f;
     }},
});

}  // namespace
}  // namespace prova
