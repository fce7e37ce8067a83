// The document window as a user without the documents right sees the
// document a booking or an entry handed over: shown and printable, never
// changed, deleted, converted, nor left for another document. Shared by the
// tests of the windows that hand a document over.
#pragma once

#include "core/Archivio.h"
#include "core/Globali.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/CercaDoc.h"
#include "documents/window/LatoEditing.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "support/ui_input.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace prova {

// Every row of the document tables, as text: compared before and after.
inline QString ContenutoDocumenti()
{
    db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
    QStringList out;
    for (const char* t : {"Testate", "Righe", "Pagamenti"}) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(t)));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campi{QString::fromUtf8(t)};
            for (int i = 0; i < rs.FieldCount(); ++i)
                campi << rs.Fields(i).toString();
            out << campi.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// The controls that change a document or reach another one.
inline std::vector<ui::Control*> ControlliDiScrittura(documents::DocumentoNew_E& w)
{
    return {w.Registra, w.Cancella, w.ConvertiInFattura, w.InOut, w.Frame3, w.Frame1, w.Frame5, w.FrameScontoMerce,
            w.TipoPrenotazioneRiferimento, w.NumeroPrenotazioneRiferimento, w.ClsNominativo};
}
inline std::vector<ui::Control*> ControlliDiAltriDocumenti(documents::DocumentoNew_E& w)
{
    return {w.TipoDoc, w.DataDoc, w.NroDoc, w.giu, w.su, w.LeggiDaNro, w.Nuovo, w.Trova, w.Command6};
}

// The window shows that document read-only: the controls that write are
// disabled, clicks on them change nothing, and the write functions refuse
// when called all the same; the archive is as it was.
inline void VerificaSolaLettura(documents::DocumentoNew_E& w, ui::ScriptedDialogs& dialoghi, int* statistiche)
{
    for (ui::Control* c : ControlliDiScrittura(w))
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    for (ui::Control* c : ControlliDiAltriDocumenti(w))
        EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
    for (ui::Control* c : std::initializer_list<ui::Control*>{w.StampaDiretta, w.Anteprima, w.NumeroCopie, w.Fine})
        EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();

    const QString prima = ContenutoDocumenti();
    const int apertePrima = statistiche ? *statistiche : 0;
    for (QWidget* b : std::initializer_list<QWidget*>{w.Registra, w.Cancella, w.ConvertiInFattura, w.Nuovo, w.Trova,
                                                       w.Command6, w.giu, w.su})
        test::userClick(b);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::Forms::find<documents::window::CercaDoc>(), nullptr);
    if (statistiche)
        EXPECT_EQ(*statistiche, apertePrima);

    const QString rifiuto =
        QStringLiteral("Attenzione, l'utente non è abilitato alla modifica dei documenti: operazione non eseguita.");
    w.DocumentoModificato = true;  // as after an edit made by the program
    dialoghi.Answer(ui::vbOK, rifiuto);
    EXPECT_FALSE(w.EseguiRegistrazione());
    dialoghi.Answer(ui::vbOK, rifiuto);
    EXPECT_FALSE(w.EseguiCancellazione());
    w.Command2_Click();  // the conversion
    w.Editing().Trova_Click();
    EXPECT_EQ(ui::Forms::find<documents::window::CercaDoc>(), nullptr);
    EXPECT_EQ(ContenutoDocumenti(), prima);
    w.DocumentoModificato = false;
}

// The same window for a user who may change documents: nothing disabled.
inline void VerificaModificabile(documents::DocumentoNew_E& w)
{
    for (ui::Control* c : ControlliDiScrittura(w))
        EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
    for (ui::Control* c : ControlliDiAltriDocumenti(w))
        EXPECT_TRUE(c->Enabled()) << c->Name().toStdString();
}

}  // namespace prova
