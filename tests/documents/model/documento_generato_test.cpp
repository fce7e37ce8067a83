// A document written by another window (a booking, a daily entry) is saved
// again by the document window at its hand-over, in a second transaction.
// The generated document already holds the amounts that save gives it, so a
// program stopped between the two leaves a complete document, not one
// without totals.
#include "documents/model/Consegna.h"
#include "documents/model/DocumentoNew_E.h"

#include "documents/ProvaDocumenti.h"

using namespace documents;
using prova::S;

namespace {

class DocumentoGenerato_ : public prova::ArchivioDocumenti {
protected:
    // The money of the document's header and rows, as text.
    QStringList Importi() const
    {
        QStringList out;
        db::Database d = Apri();
        QString campi = S("Totale, Imponibile");
        for (int k = 0; k < 9; ++k)
            campi += S(", Iva%1, Imp%1").arg(k);
        d.ForEachRow(S("SELECT ") + campi + S(" FROM Testate"), {}, [&](const db::Row& r) {
            for (int c = 0; c < 20; ++c)
                out << QString::number(r.Number(c), 'f', 4);
        });
        d.ForEachRow(S("SELECT RigaDoc, Prezzo, Totale, TotaleIvato FROM Righe ORDER BY RigaDoc"), {}, [&](const db::Row& r) {
            out << S("%1: %2 %3 %4")
                       .arg(r.Number(0))
                       .arg(r.Number(1), 0, 'f', 4)
                       .arg(r.Number(2), 0, 'f', 4)
                       .arg(r.Number(3), 0, 'f', 4);
        });
        return out;
    }
};

}  // namespace

TEST_F(DocumentoGenerato_, HoldsTheAmountsTheHandOverSaveGivesIt)
{
    const QDate data(2018, 6, 15);
    DocumentoGenerato g;
    g.chiave = {S("Ricevuta"), data, 4};
    g.testata = {{S("RagSociale"), S("Rossi")}, {S("PrezziIvaInclusa"), 1}};
    auto riga = [](const char* descrizione, double qta, double prezzo, double iva, double sconto) {
        return QVariantMap{{S("Descrizione"), S(descrizione)}, {S("Qta"), qta},          {S("PrezzoIvaInclusa"), prezzo},
                           {S("Iva"), iva},                    {S("ScontoArt"), sconto}, {S("ChiMovimenta"), S("Ricevuta")}};
    };
    g.righe = {riga("Ombrellone n. 12", 0, 0, 10, 0), riga("Saldo", 2, 55, 10, 0), riga("Lettino", 1, 12.2, 21, 10)};
    ASSERT_TRUE(ScriviDocumentoGenerato(g));
    const QStringList generato = Importi();
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM Testate")).toDouble(), 120.98);
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Imp2 FROM Testate")).toDouble(), 100.0);

    ASSERT_TRUE(MostraDocumento(S("Ricevuta"), data, 4, true));
    Eventi();
    EXPECT_FALSE(ui::Forms::get<DocumentoNew_E>().DocumentoModificato);
    EXPECT_EQ(Importi(), generato);
}
