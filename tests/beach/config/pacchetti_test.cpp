// The package window driven by mouse and keyboard as the operator does: a
// package saved, picked again in the list, components added with ">>", and
// "Esci" with components not yet saved; the archive is read afterwards.

#include "Ambiente.h"
#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "support/ui_input.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>

using namespace beach::config;
using namespace prova;
using namespace ui;

namespace {

const QString Domanda = QStringLiteral("Salvare le modifiche apportate?");
const QString Aggiornamento = QStringLiteral("Attenzione si stà aggiornando un pacchetto già esistente. Continuare?");

void Attendi(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A click at `p` of `w` (its centre when not given), delivered to what the
// window shows there; false when something else lies over it.
bool ClicIn(QWidget* w, QPoint p = QPoint(-1, -1))
{
    if (p.x() < 0)
        p = w->rect().center();
    QWidget* finestra = w->window();
    QWidget* colpito = finestra->childAt(w->mapTo(finestra, p));
    if (!colpito || (colpito != w && !w->isAncestorOf(colpito)))
        return false;
    test::userClick(colpito, colpito->mapFrom(finestra, w->mapTo(finestra, p)));
    Attendi(5);
    return true;
}
bool Clic(Control* c) { return ClicIn(c->widget()); }

// A click into a text box, then the text typed where the cursor went.
bool Scrivi(Control* c, const QString& testo)
{
    if (!Clic(c) || QApplication::focusWidget() != c->widget())
        return false;
    test::type(QApplication::focusWidget(), testo);
    return true;
}

// A click on the list row whose column 1 holds `codice`.
bool ClicRiga(FlexGrid* g, const QString& codice)
{
    const int r = RigaCon(*g, 1, codice);
    if (r < 1)
        return false;
    const QRect cella = g->cellRect(r, 1);
    return ClicIn(g->viewport(), g->viewport()->mapFrom(g, cella.center()));
}

// Opens the combo's list with a click and clicks the entry `voce`.
bool ScegliDallaLista(ComboBox* c, const QString& voce)
{
    auto* cb = qobject_cast<QComboBox*>(c->widget());
    const int i = cb ? cb->findText(voce) : -1;
    if (i < 0 || !ClicIn(cb))
        return false;
    // The list takes no choice in the first moments after it opens.
    Attendi(QApplication::doubleClickInterval() + 50);
    QAbstractItemView* v = cb->view();
    if (!v->isVisible())
        return false;
    const QPoint q = v->visualRect(cb->model()->index(i, 0)).center();
    test::press(v->viewport(), q);
    test::release(v->viewport(), q);
    Attendi(5);
    return cb->currentText() == voce;
}

class Pacchetti : public Configurazione {
protected:
    void SetUp() override
    {
        Configurazione::SetUp();
        TipoArticolo("01", "Ombrellone", 0x0000FF);
        Esegui(QStringLiteral("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura, Qta) "
                              "VALUES ('SDR', 'Sdraio', 10)"));
    }

    F_TipologiaPacchettiSpiaggia& Apri()
    {
        auto& f = Forms::get<F_TipologiaPacchettiSpiaggia>();
        f.Show();
        Attendi(20);
        return f;
    }
    // The package picked in the list, two deck chairs added with ">>".
    void DueSdraio(F_TipologiaPacchettiSpiaggia& f)
    {
        ASSERT_TRUE(ClicRiga(f.RigheArt, QStringLiteral("FAM")));
        ASSERT_EQ(f.CodicePacchetto->Text(), QStringLiteral("FAM"));
        ASSERT_TRUE(Clic(f.Attrezzature));
        ASSERT_TRUE(ScegliDallaLista(f.Descrizione, QStringLiteral("Sdraio")));
        ASSERT_EQ(f.Codice->Text(), QStringLiteral("SDR"));
        ASSERT_TRUE(Scrivi(f.Qta, QStringLiteral("2")));
        ASSERT_TRUE(Clic(f.Ins2));
        ASSERT_EQ(f.GrigliaArticoliAttrezzature->Rows(), 2);
    }
    QStringList Componenti()
    {
        QStringList out;
        for (const Componente& c : LeggiComponenti(QStringLiteral("FAM")))
            out << c.codice + QLatin1Char('|') + c.qta + QLatin1Char('|') + c.tipo + QLatin1Char('|') + c.indiceAssociato;
        return out;
    }
};

}  // namespace

TEST_F(Pacchetti, EsciAsksBeforeDroppingComponentsNotSaved)
{
    // A new package typed and saved with the save button: the boxes empty again.
    F_TipologiaPacchettiSpiaggia* f = &Apri();
    ASSERT_TRUE(Scrivi(f->CodicePacchetto, QStringLiteral("FAM")));
    ASSERT_TRUE(Scrivi(f->Pacchetto, QStringLiteral("Famiglia")));
    ASSERT_TRUE(Clic(f->Command2));
    const QString indice =
        Valore(QStringLiteral("SELECT Indice FROM TabellaTipologiePacchettiSpiaggia WHERE CodicePacchetto = 'FAM'")).toString();
    ASSERT_FALSE(indice.isEmpty());
    EXPECT_TRUE(f->CodicePacchetto->Text().isEmpty());

    // Components added to it, then "Esci": asked; No closes and stores nothing.
    DueSdraio(*f);
    dialoghi.Answer(vbNo, Domanda);
    ASSERT_TRUE(Clic(f->Fine));
    EXPECT_EQ(dialoghi.Last().icon, vbCritical);
    EXPECT_FALSE(Forms::IsLoaded<F_TipologiaPacchettiSpiaggia>());
    EXPECT_TRUE(Componenti().isEmpty());

    // Again, and Yes: the package is saved with its components and the window closes.
    f = &Apri();
    DueSdraio(*f);
    dialoghi.Answer(vbYes, Domanda).Answer(vbYes, Aggiornamento);
    ASSERT_TRUE(Clic(f->Fine));
    EXPECT_FALSE(Forms::IsLoaded<F_TipologiaPacchettiSpiaggia>());
    EXPECT_EQ(Componenti(), QStringList{QStringLiteral("SDR|2|Attrezzatura|") + indice});

    // Nothing changed: "Esci" closes without a question.
    f = &Apri();
    ASSERT_TRUE(ClicRiga(f->RigheArt, QStringLiteral("FAM")));
    ASSERT_TRUE(Clic(f->Fine));
    EXPECT_FALSE(Forms::IsLoaded<F_TipologiaPacchettiSpiaggia>());

    // A component taken back, Yes, then No to the update: nothing is written
    // and the window stays with its grid; a second "Esci" and No close it.
    f = &Apri();
    ASSERT_TRUE(ClicRiga(f->RigheArt, QStringLiteral("FAM")));
    f->GrigliaArticoliAttrezzature->SetRow(1);
    f->GrigliaArticoliAttrezzature->DblClick();
    ASSERT_EQ(f->GrigliaArticoliAttrezzature->Rows(), 1);
    dialoghi.Answer(vbYes, Domanda).Answer(vbNo, Aggiornamento);
    ASSERT_TRUE(Clic(f->Fine));
    ASSERT_TRUE(Forms::IsLoaded<F_TipologiaPacchettiSpiaggia>());
    EXPECT_EQ(f->GrigliaArticoliAttrezzature->Rows(), 1);
    EXPECT_EQ(Componenti().size(), 1);
    // Components put in with no package in the boxes: Yes meets the save's
    // own refusal and the window stays.
    ASSERT_TRUE(Clic(f->Nuovo));
    ASSERT_TRUE(ScegliDallaLista(f->Descrizione, QStringLiteral("Sdraio")));
    ASSERT_TRUE(Clic(f->Ins2));
    dialoghi.Answer(vbYes, Domanda).Answer(vbOK, QStringLiteral("Attenzione, inserire un codice pacchetto!"));
    ASSERT_TRUE(Clic(f->Fine));
    ASSERT_TRUE(Forms::IsLoaded<F_TipologiaPacchettiSpiaggia>());
    dialoghi.Answer(vbNo, Domanda);
    ASSERT_TRUE(Clic(f->Fine));
    EXPECT_FALSE(Forms::IsLoaded<F_TipologiaPacchettiSpiaggia>());
    EXPECT_EQ(Componenti().size(), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaAssociataTipologiePacchettiSpiaggia")), 1);
}
