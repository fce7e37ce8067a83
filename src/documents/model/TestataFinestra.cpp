/*
 * Moves a document header between a stored field map and the controls of the window. One table,
 * Campi, pairs each field with its control, a kind and an optional cut; MostraTestata walks it to
 * fill the window, TestataDaSalvare walks it to build the map to store, and CampiTestataScritti
 * lists the names written. The kind decides both the formatting on load and the parsing on save,
 * so a change to one direction usually needs the other checked. The table's order matters for the
 * load, because some rows trigger further steps right after their control is filled. Iva0 is
 * outside the table and handled apart.
 */
#include "documents/model/TestataFinestra.h"

#include "core/Numeri.h"
#include "documents/model/DocumentoNew_E.h"
#include "platform/db/Database.h"

#include <climits>
#include <vector>

namespace documents {

namespace {

// Each kind needs a case in both MostraTestata and TestataDaSalvare. The NonZero kinds differ from
// the plain ones only on load, where a 0 leaves the control empty; on save they are treated alike.
enum class Tipo {
    Testo,         // text as stored; empty when Null
    Importo,       // FormattaImporto; empty when Null
    ImportoNonZero,  // FormattaImporto; empty when Null or 0
    Percentuale,   // plain number text; empty when Null or 0
    Data,          // dd/MM/yyyy; empty when Null
    Intero,        // the number; empty when Null
    InteroNonZero, // the number; empty when Null or 0
    SiNo,          // check box, ticked when true
    Pagato,        // check box, 1 ticked; Null keeps the preset
};

struct Campo {
    const char* campo;      // Testate field
    const char* controllo;  // control of the window
    Tipo tipo;
    // Zero means no cut. It is applied only to Testo fields and only on save; the load shows the
    // whole stored text.
    int taglio = 0;         // the save stores the first n characters
};

// In the order of the load.
const std::vector<Campo>& Campi()
{
    // Built once, on the first call, and shared afterwards. Field and control names are kept
    // separately because they can differ, as with Imponibile and txtImponibile, or just in letter
    // case, as with banca and Banca. Moving a row changes when the extra steps of MostraTestata
    // run.
    static const std::vector<Campo> campi = {
        {"CodCliFor", "CodCliFor", Tipo::Intero},
        {"CodiceCliente", "CodiceCliente", Tipo::Testo},
        {"RagSociale", "RagSociale", Tipo::Testo, 200},
        {"Indirizzo", "Indirizzo", Tipo::Testo},
        {"Cap", "Cap", Tipo::Testo},
        {"Citta", "Citta", Tipo::Testo},
        {"Provincia", "Provincia", Tipo::Testo},
        {"Piva", "Piva", Tipo::Testo},
        {"CliForVar1", "CliForVar1", Tipo::Testo},
        {"CodFis", "CodFis", Tipo::Testo},
        {"Pagamento", "Pagamento", Tipo::Testo, 50},
        {"Pagato", "Pagato", Tipo::Pagato},
        {"SaldatoInData", "SaldatoInData", Tipo::Data},
        {"banca", "Banca", Tipo::Testo},
        {"cab", "Cab", Tipo::Testo},
        {"abi", "abi", Tipo::Testo},
        {"Iban", "Iban", Tipo::Testo},
        {"Cin", "Cin", Tipo::Testo},
        {"NroCC", "NroCC", Tipo::Testo},
        {"agenzia", "Agenzia", Tipo::Testo},
        {"Annotazioni", "Annotazioni", Tipo::Testo},
        {"Imponibile", "txtImponibile", Tipo::Importo},
        {"Iva1", "txtIva1", Tipo::Importo},
        {"Iva2", "txtIva2", Tipo::Importo},
        {"Iva3", "txtIva3", Tipo::Importo},
        {"Iva4", "txtIva4", Tipo::Importo},
        {"Iva5", "txtIva5", Tipo::Importo},
        {"Iva6", "txtIva6", Tipo::Importo},
        {"Iva7", "txtIva7", Tipo::Importo},
        {"Iva8", "txtIva8", Tipo::Importo},
        {"Imp0", "txtImp0", Tipo::Importo},
        {"Imp1", "txtImp1", Tipo::Importo},
        {"Imp2", "txtImp2", Tipo::Importo},
        {"Imp3", "txtImp3", Tipo::Importo},
        {"Imp4", "txtImp4", Tipo::Importo},
        {"Imp5", "txtImp5", Tipo::Importo},
        {"Imp6", "txtImp6", Tipo::Importo},
        {"Imp7", "txtImp7", Tipo::Importo},
        {"Imp8", "txtImp8", Tipo::Importo},
        {"Totale", "txtTotale", Tipo::Importo},
        {"RifTipoDoc", "RifTipoDoc", Tipo::Testo},
        {"RifDataDoc", "RifDataDoc", Tipo::Testo},
        {"RifNroDoc", "RifNroDoc", Tipo::Testo},
        {"TipoPrenotazioneRiferimento", "TipoPrenotazioneRiferimento", Tipo::Testo},
        {"NumeroPrenotazioneRiferimento", "NumeroPrenotazioneRiferimento", Tipo::InteroNonZero},
        {"DataPrenotazioneRiferimento", "DataPrenotazioneRiferimento", Tipo::Data},
        {"BoTrasportoAMezzo", "BoTrasportoaMezzo", Tipo::Testo},
        {"BoDataTrasporto", "BoDataTrasporto", Tipo::Testo},
        {"BoOraTrasporto", "BoOraTrasporto", Tipo::Testo},
        {"BoCausale", "BoCausale", Tipo::Testo},
        {"BoDestRagSociale", "BoDestRagSociale", Tipo::Testo, 200},
        {"BoDestIndirizzo", "BoDestIndirizzo", Tipo::Testo, 50},
        {"BoDestCap", "BoDestCap", Tipo::Testo},
        {"BoDestCitta", "BoDestCitta", Tipo::Testo},
        {"BoDestPr", "BoDestPr", Tipo::Testo},
        {"BoVettRagSociale", "BoVettRagSociale", Tipo::Testo, 50},
        {"BoVettIndirizzo", "BoVettIndirizzo", Tipo::Testo},
        {"BoVettCap", "BoVettCap", Tipo::Testo},
        {"BoVettCitta", "BoVettCitta", Tipo::Testo},
        {"BoVettPr", "BoVettPr", Tipo::Testo},
        {"BoAspetto", "BoAspetto", Tipo::Testo},
        {"BoNrColli", "BoNrColli", Tipo::Testo},
        {"BoPeso", "BoPeso", Tipo::Testo},
        {"BoPorto", "BoPorto", Tipo::Testo},
        {"NonStamparePrezziDoc", "NonStamparePrezziDoc", Tipo::SiNo},
        {"StampaTotaleSuDDT", "StampaTotaleSuDDT", Tipo::SiNo},
        {"StampaPrezziSuDDT", "StampaPrezziSuDDT", Tipo::SiNo},
        {"NonStampareQuantitaDoc", "NonStampareQuantitaDoc", Tipo::SiNo},
        {"StampaTotaleQta", "StampaTotaleQta", Tipo::SiNo},
        {"ScontoMerceVal", "ScontoMerceVal", Tipo::ImportoNonZero},
        {"ScontoMerceDes", "ScontoMerceDes", Tipo::Testo, 50},
        {"ScontoVal", "ScontoVal", Tipo::ImportoNonZero},
        {"ScontoValIvato", "ScontoValIvato", Tipo::ImportoNonZero},
        {"ScontoPerc", "ScontoPerc", Tipo::Percentuale},
        {"ScontoPerc2", "ScontoPerc2", Tipo::Percentuale},
    };
    return campi;
}

QVariant Valore(const QVariantMap& t, const char* campo)
{
    // The archive's names compare without regard to letter case.
    const QString nome = QString::fromUtf8(campo);
    // The exact spelling is tried first because it is a direct look-up; the scan of all keys runs
    // only when that misses. A field absent under any casing gives an empty QVariant.
    auto it = t.find(nome);
    if (it != t.end())
        return *it;
    for (auto j = t.cbegin(); j != t.cend(); ++j)
        if (j.key().compare(nome, Qt::CaseInsensitive) == 0)
            return *j;
    return {};
}

// Null and values the database layer cannot convert both count as 0, so one bad field does not
// stop the load of the others. Only DbError is caught; another exception would pass through.
double Numero(const QVariant& v)
{
    try {
        return db::isNull(v) ? 0 : db::toDouble(v);
    } catch (const db::DbError&) {
        return 0;
    }
}

int Intero(double v)
{
    // Written as a negated range test so that NaN, which fails every comparison, also gives 0. The
    // bounds themselves are excluded, and values within them lose their decimals: 12.9 gives 12,
    // 3000000000 gives 0. Without the test, converting an out-of-range double to int would be
    // undefined behaviour.
    if (!(v > INT_MIN && v < INT_MAX))
        return 0;
    return static_cast<int>(v);
}

}  // namespace

// Text boxes and combo boxes are the two kinds handled. Another kind of control, or a null pointer
// from the look-up, fails both casts and gives an empty text.
QString TestoControllo(const DocumentoNew_E& w, const QString& nome)
{
    ui::Control* c = w.Controls(nome);
    if (auto* t = dynamic_cast<ui::TextBox*>(c))
        return t->Text();
    if (auto* cb = dynamic_cast<ui::ComboBox*>(c))
        return cb->Text();
    return QString();
}

// Accepts the same two kinds of control as TestoControllo; for others, or for a null pointer,
// nothing happens and no error is raised, so a misspelled name in the table could go unnoticed.
void ImpostaTestoControllo(DocumentoNew_E& w, const QString& nome, const QString& testo)
{
    ui::Control* c = w.Controls(nome);
    if (auto* t = dynamic_cast<ui::TextBox*>(c))
        t->SetText(testo);
    else if (auto* cb = dynamic_cast<ui::ComboBox*>(c))
        cb->SetText(testo);
}

// Fills the controls row by row in table order. A Null field normally empties or unticks its
// control, so values of a previously shown document do not linger; Pagato is the exception. The
// steps after the switch belong to particular rows and run as soon as that row's control is set.
void MostraTestata(DocumentoNew_E& w, const QVariantMap& t)
{
    for (const Campo& c : Campi()) {
        const QString controllo = QString::fromUtf8(c.controllo);
        const QVariant v = Valore(t, c.campo);
        const bool nullo = db::isNull(v);
        switch (c.tipo) {
        case Tipo::Testo:
            ImpostaTestoControllo(w, controllo, nullo ? QString() : db::toText(v));
            break;
        case Tipo::Importo:
            ImpostaTestoControllo(w, controllo, nullo ? QString() : core::FormattaImporto(Numero(v)));
            break;
        case Tipo::ImportoNonZero:
            // Null and 0 both leave the control empty, whereas Importo above shows a stored 0 as a
            // formatted amount.
            ImpostaTestoControllo(w, controllo, nullo || Numero(v) == 0 ? QString() : core::FormattaImporto(Numero(v)));
            break;
        case Tipo::Percentuale:
            ImpostaTestoControllo(w, controllo, nullo || Numero(v) == 0 ? QString() : core::TestoNumero(Numero(v)));
            break;
        case Tipo::Data:
            ImpostaTestoControllo(w, controllo, nullo ? QString() : core::TestoData(db::toDate(v).date()));
            break;
        case Tipo::Intero:
            ImpostaTestoControllo(w, controllo, nullo ? QString() : QString::number(Intero(Numero(v))));
            break;
        case Tipo::InteroNonZero:
            ImpostaTestoControllo(w, controllo, nullo || Numero(v) == 0 ? QString() : QString::number(Intero(Numero(v))));
            break;
        case Tipo::SiNo:
            // Any number other than 0 ticks the box; Null and unreadable values untick it.
            w.Ctl<ui::CheckBox>(controllo)->SetValue(!nullo && Numero(v) != 0 ? ui::vbChecked : ui::vbUnchecked);
            break;
        case Tipo::Pagato:
            // Only exactly 1 ticks this box, so a stored 2 or -1 leaves it unticked, unlike the
            // SiNo fields.
            if (!nullo)
                w.Ctl<ui::CheckBox>(controllo)->SetValue(Numero(v) == 1 ? ui::vbChecked : ui::vbUnchecked);
            break;
        }
        // The string_view makes this a comparison of characters; comparing two const char pointers
        // would compare their addresses instead.
        if (c.controllo == std::string_view("CodiceCliente")) {
            // The stored header's own index comes right after the customer codes.
            const QVariant indice = Valore(t, "Indice");
            w.Indice->SetText(db::isNull(indice) ? QString() : QString::number(Intero(Numero(indice))));
        }
        // The table has no row for Iva0, so the load puts a fixed zero in its box instead of
        // reading the stored value.
        if (c.controllo == std::string_view("Imponibile") || c.controllo == std::string_view("txtImponibile"))
            w.txtIva[0]->SetText(QStringLiteral("0,00"));
        // Runs the click handler as if the user had chosen the means of transport. The transport
        // date, destination and carrier rows come later in the table, so their stored values
        // replace anything the handler may have put in those controls.
        if (c.controllo == std::string_view("BoTrasportoaMezzo"))
            w.BoTrasportoaMezzo_Click();
        // The case above already empties a stored 0; this also empties an amount that is not 0 in
        // the archive but whose formatted text reads back as 0.
        if (c.controllo == std::string_view("ScontoMerceVal") && core::NumeroDaTesto(w.ScontoMerceVal->Text()) == 0)
            w.ScontoMerceVal->SetText(QString());
    }
}

// Reads the controls back through the same table. The numbers come from the displayed text, so
// what is stored has the precision shown in the window, not that of the value once loaded.
QVariantMap TestataDaSalvare(const DocumentoNew_E& w)
{
    QVariantMap t;
    for (const Campo& c : Campi()) {
        const QString campo = QString::fromUtf8(c.campo);
        const QString controllo = QString::fromUtf8(c.controllo);
        switch (c.tipo) {
        case Tipo::Testo: {
            // The order matters: the placeholder is recognised on the whole text, and only then is
            // the text cut to its limit. Blanks around the placeholder are ignored, but other
            // texts keep theirs.
            QString testo = TestoControllo(w, controllo);
            // A destination still asking to be picked from its list is no destination.
            if (campo.startsWith(QLatin1String("BoDest")) && testo.trimmed() == QLatin1String("*** EFFETTUARE SELEZIONE ***"))
                testo.clear();
            if (c.taglio > 0)
                testo = testo.left(c.taglio);
            t.insert(campo, testo);
            break;
        }
        case Tipo::Importo:
        case Tipo::ImportoNonZero:
        case Tipo::Percentuale:
            t.insert(campo, core::NumeroDaTesto(TestoControllo(w, controllo)));
            break;
        case Tipo::Data: {
            const QDate d = core::DataDaTesto(TestoControllo(w, controllo));
            // A text that is no valid date, an empty one included, is stored as Null, which the
            // load shows again as an empty control.
            t.insert(campo, d.isValid() ? QVariant(d) : QVariant());
            break;
        }
        case Tipo::Intero:
        case Tipo::InteroNonZero:
            // Passing through Intero keeps a number typed out of range from overflowing: it is
            // stored as 0. For InteroNonZero that 0 appears as an empty control on the next load.
            t.insert(campo, Intero(core::Val(TestoControllo(w, controllo))));
            break;
        case Tipo::SiNo:
            t.insert(campo, w.Ctl<ui::CheckBox>(controllo)->Value() == ui::vbChecked);
            break;
        case Tipo::Pagato:
            // Stored as the number 1 or 0, matching the test for exactly 1 in MostraTestata, while
            // SiNo fields are stored as a bool.
            t.insert(campo, w.Ctl<ui::CheckBox>(controllo)->Value() == ui::vbChecked ? 1 : 0);
            break;
        }
    }
    // These entries have no row in the table. Apart from Iva0, read from its box, they are
    // constants written on each save, whatever the header held before.
    t.insert(QStringLiteral("Iva0"), core::NumeroDaTesto(w.txtIva[0]->Text()));
    t.insert(QStringLiteral("Nome"), QStringLiteral(" "));
    t.insert(QStringLiteral("Cognome"), QStringLiteral(" "));
    t.insert(QStringLiteral("NroDecEuro"), 2);
    t.insert(QStringLiteral("PrezziIvaInclusa"), 1);
    return t;
}

// Must stay in step with TestataDaSalvare: a field inserted there outside the table has to be
// named here too. IndiceDocumentoCollegato is the one name listed here that TestataDaSalvare does
// not put in its map.
QStringList CampiTestataScritti()
{
    QStringList nomi;
    for (const Campo& c : Campi())
        nomi << QString::fromUtf8(c.campo);
    nomi << QStringLiteral("Iva0") << QStringLiteral("Nome") << QStringLiteral("Cognome") << QStringLiteral("NroDecEuro")
         << QStringLiteral("PrezziIvaInclusa") << QStringLiteral("IndiceDocumentoCollegato");
    return nomi;
}

}  // namespace documents
