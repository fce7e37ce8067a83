// The window audit itself, on a small window made for it: what a container
// kept outside on purpose holds, the elements of a control array, the values
// boxes show, covered pictures and tab strips too narrow for their tabs.
#include "finestre/Galleria.h"

#include "support/ui_audit.h"

#include <QPixmap>

namespace prova {
namespace {

class ProvaAudit : public ui::Form {
public:
    ProvaAudit() : Form(QStringLiteral("ProvaAudit"))
    {
        SetSize(6000, 4500);
        // A frame reaching past the left edge so that its border does not show.
        ui::Frame* fuori = AddFrame(S("Fuori"), {-300, 0, 3000, 900}, {}, {.border = 0});
        AddLabel(S("Tagliata"), {60, 100, 1200, 255}, S("Tagliata"), {.in = fuori});
        AddLabel(S("Intera"), {600, 400, 1200, 255}, S("Intera"), {.in = fuori});
        // A frame wholly beyond the right edge: nothing of it shows.
        ui::Frame* oltre = AddFrame(S("Oltre"), {7000, 0, 1500, 900}, {}, {.border = 0});
        AddLabel(S("Nascosta"), {60, 100, 1200, 255}, S("Nascosta"), {.in = oltre});
        // Two blank elements of a button array.
        for (int i = 1; i <= 2; ++i)
            AddButton(S("giorno"), {100 + i * 400.0, 1000, 375, 345}, QString(), {}, i);
        AddTextBox(S("Lungo"), {100, 1500, 900, 315}, S("Ombrellone con due lettini e sdraio"));
        AddTextBox(S("Breve"), {1100, 1500, 900, 315}, S("Lettino"));
        ui::ComboBox* c = AddComboBox(S("Scelta"), {2100, 1500, 1200, 315}, {}, {.style = ui::vbComboDropdownList});
        c->AddItem(S("Settore Azzurro del lungomare"));
        c->SetListIndex(0);
        // A picture, and a button drawn over a corner of it.
        ui::PictureBox* foto = AddPictureBox(S("Foto"), {100, 2100, 900, 900});
        QPixmap p(40, 40);
        p.fill(Qt::red);
        foto->SetPicture(p);
        AddButton(S("Sopra"), {500, 2500, 900, 345}, S("OK"));
        // A picture box without a picture decorates only.
        AddPictureBox(S("Vuota"), {2100, 2100, 900, 900});
        AddButton(S("SuVuota"), {2500, 2500, 900, 345}, S("OK"));
        AddSSTab(S("Schede"), {100, 3200, 1800, 900}, {S("NOMINATIVI AGGIUNTIVI"), S("SPESE AGGIUNTIVE ... Tot. € 10,00")});
    }
};

TEST(Audit, LooksIntoWhatThoseKeptOnPurposeHoldAndAtWhatShows)
{
    auto& f = ui::Forms::get<ProvaAudit>();
    f.Show();
    Attendi(10);
    const QStringList trovati = test::AuditWindow(f, {S("Fuori"), S("Oltre"), S("giorno(2)")});
    const auto riporta = [&](const QString& inizio) {
        return std::any_of(trovati.begin(), trovati.end(), [&](const QString& t) { return t.startsWith(inizio); });
    };
    const struct {
        const char* rilievo;
        bool atteso;
    } casi[] = {
        {"Tagliata: outside the window (in Fuori", true},
        {"Intera:", false},
        {"Nascosta:", false},
        // An array is named element by element.
        {"giorno(1): an empty face", true},
        {"giorno(2):", false},
        {"Lungo: value \"Ombrellone con due lettini e sdraio\" needs", true},
        {"Breve:", false},
        {"Scelta: value \"Settore Azzurro del lungomare\" needs", true},
        {"Schede: its tabs need", true},
    };
    for (const auto& c : casi)
        EXPECT_EQ(riporta(S(c.rilievo)), c.atteso) << c.rilievo << "\n" << trovati.join(S("\n")).toStdString();
    // The array's name alone exempts none of its elements.
    EXPECT_TRUE(test::AuditWindow(f, {S("Fuori"), S("Oltre"), S("giorno")}).filter(S("giorno(2)")).size() == 1);

    const QStringList sopra = test::AuditOverlays(f);
    EXPECT_EQ(sopra.filter(S("Foto: covered by Sopra")).size(), 1) << sopra.join(S("\n")).toStdString();
    EXPECT_TRUE(sopra.filter(S("Vuota")).isEmpty()) << sopra.join(S("\n")).toStdString();
    ui::Forms::Unload<ProvaAudit>();
}

}  // namespace
}  // namespace prova
