// The entries window on an archive whose shared folder fails: opened while
// the share answers every request with an I/O error, it says that its lists
// could not be read (opening writes nothing, so it never says that nothing
// was stored), reads them again once the share answers, and never stores an
// entry without the description its unread list kept the operator from
// choosing. The folder is a FUSE file system of the test's own.
#include "ArchivioIngressi.h"

#include "core/Archivio.h"
#include "core/MessaggioBox.h"
#include "support/ui_input.h"

#ifdef ONDARIS_FUSE3
#include "support/cartella_fuse.h"
#endif

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

using prova::S;

namespace {

const QString ElenchiNonLetti =
    S("Attenzione, non è stato possibile leggere dall'archivio gli elenchi della finestra (gli ingressi e il listino "
      "della DESCRIZIONE): saranno letti di nuovo appena l'archivio risponde.");
const QString ListinoNonLetto = S("Attenzione, non è stato possibile leggere dall'archivio il listino della "
                                  "DESCRIZIONE: nessun dato è stato registrato. Riprovare quando l'archivio risponde.");
const QString ListinoLettoOra = S("Attenzione, il listino della DESCRIZIONE non era stato letto dall'archivio ed è "
                                  "stato letto ora: scegliere la descrizione dell'ingresso. Nessun dato è stato "
                                  "registrato.");

class IngressiSuCartellaGuasta : public prova::FinestraIngressi {
protected:
    void SetUp() override
    {
#ifndef ONDARIS_FUSE3
        GTEST_SKIP() << "built without libfuse3: no FUSE folder";
#else
        prova::FinestraIngressi::SetUp();
        AggiungiVoceListino(S("Adulto"), 8);
        AggiungiIngresso(1, QDate(2025, 7, 3), S("Ridotto"), 5, 1, QTime(9, 0));
        ASSERT_TRUE(sotto.isValid() && montaggio.isValid());
        ASSERT_TRUE(QFile::copy(core::FileArchivio(core::PercorsoDatabase), sotto.filePath(S("Archivio.mdb"))));
        cartella = std::make_unique<test::CartellaFuse>(sotto.path(), montaggio.path());
        if (!cartella->Montata())
            GTEST_SKIP() << "FUSE folder not available here: " << cartella->Motivo();
        core::PercorsoDatabase = montaggio.filePath(S("Archivio.mdb"));
#endif
    }
    void TearDown() override
    {
        ui::Forms::UnloadAll();
#ifdef ONDARIS_FUSE3
        cartella.reset();
#endif
        prova::FinestraIngressi::TearDown();
    }

    void Guasta(bool guasta)
    {
#ifdef ONDARIS_FUSE3
        cartella->ImpostaModo(guasta ? test::CartellaFuse::Modo::ErroreIO : test::CartellaFuse::Modo::Passa);
#endif
        (void)guasta;
    }

    // The window opened while the share fails: one message, about its lists.
    entries::F_Ingressi& ApriSuCartellaGuasta()
    {
        Guasta(true);
        dialoghi->Answer(ui::vbOK);
        entries::F_Ingressi& f = ui::Forms::get<entries::F_Ingressi>();
        f.Show();
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        const QStringList testi = dialoghi->Texts();
        EXPECT_EQ(testi.size(), 1) << testi.join(S(" | ")).toStdString();
        if (!testi.isEmpty()) {
            EXPECT_TRUE(testi.back().startsWith(ElenchiNonLetti + S("\r\n("))) << testi.back().toStdString();
            EXPECT_TRUE(testi.back().contains(S("Errore del disco o della rete"))) << testi.back().toStdString();
        }
        EXPECT_EQ(annullamenti, QStringList()) << "opening wrote nothing";
        EXPECT_EQ(f.Descrizione->ListCount(), 0);
        return f;
    }

    int Ingressi() const { return Valore(S("SELECT Count(*) FROM TabellaIngressi")).toInt(); }
    int MovimentiSoldi() const { return Valore(S("SELECT Count(*) FROM TabellaMovimentiSoldi")).toInt(); }

    QTemporaryDir sotto, montaggio;
#ifdef ONDARIS_FUSE3
    std::unique_ptr<test::CartellaFuse> cartella;
#endif
};

}  // namespace

// "Registra Ingresso" with the description left empty: while the share still
// fails, refused with the reason; once it answers, the list is read and the
// operator asked to choose; chosen, the entry is stored with its price.
TEST_F(IngressiSuCartellaGuasta, NoEntryWithoutADescriptionFromAListThatWasNotRead)
{
    entries::F_Ingressi& f = ApriSuCartellaGuasta();
    EXPECT_EQ(f.Descrizione->Text(), QString());
    f.Quantita->SetText(S("1"));

    dialoghi->Answer(ui::vbOK, ListinoNonLetto);
    test::userClick(f.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);

    Guasta(false);
    EXPECT_EQ(Ingressi(), 1);
    dialoghi->Answer(ui::vbOK, ListinoLettoOra);
    test::userClick(f.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Ingressi(), 1);
    EXPECT_EQ(MovimentiSoldi(), 1);
    ASSERT_EQ(f.Descrizione->ListCount(), 1);
    EXPECT_EQ(f.Descrizione->List(0), S("Adulto"));

    f.Descrizione->SetListIndex(0);
    f.Descrizione->Click();
    EXPECT_EQ(f.Prezzo->Text(), S("8,00"));
    test::userClick(f.Registra);
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(Ingressi(), 2);
    EXPECT_EQ(Valore(S("SELECT Descrizione FROM TabellaIngressi WHERE NumeroIngresso = 2")).toString(), S("Adulto"));
    EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM TabellaIngressi WHERE NumeroIngresso = 2")).toDouble(), 8);
}

// Once the share answers, the list is read again as it is opened, and as the
// window is activated again; nothing is asked at the save.
TEST_F(IngressiSuCartellaGuasta, TheListIsReadAgainWhenOpenedOrOnTheNextActivation)
{
    for (const bool tendina : {true, false}) {
        SCOPED_TRACE(tendina);
        dialoghi.reset();
        dialoghi = std::make_unique<TestDialogs>();
        entries::F_Ingressi& f = ApriSuCartellaGuasta();
        Guasta(false);
        if (tendina) {
            f.Descrizione->showPopup();
            f.Descrizione->hidePopup();
        } else {
            // Another window comes to the front, then this one again.
            ui::Forms::get<core::MessaggioBox>().Show();
            Eventi();
            QEvent attiva(QEvent::WindowActivate);
            QApplication::sendEvent(&f, &attiva);
        }
        Eventi();
        ASSERT_EQ(f.Descrizione->ListCount(), 1);
        f.Descrizione->SetListIndex(0);
        f.Descrizione->Click();
        f.Quantita->SetText(S("2"));
        f.CalcolaTotale();
        test::userClick(f.Registra);
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_DOUBLE_EQ(Valore(S("SELECT Max(Totale) FROM TabellaIngressi")).toDouble(), 16);
        ui::Forms::UnloadAll();
        Sql(S("DELETE FROM TabellaIngressi WHERE Totale = 16"));
    }
}
