// The window audit over every state that the files stati_*.cpp register (see
// Galleria.h), the gallery of their pictures, and the check that every window
// class of the program is among them.
#include "finestre/Galleria.h"

#include "archive/Migrazioni.h"
#include "beach/main/Finestra.h"
#include "platform/ui/Application.h"
#include "platform/ui/Geometry.h"
#include "support/ui_audit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace prova {

namespace {
std::vector<StatoFinestra>& registro()
{
    static std::vector<StatoFinestra> stati;
    return stati;
}
}  // namespace

bool RegistraStati(std::vector<StatoFinestra> stati)
{
    for (StatoFinestra& s : stati)
        registro().push_back(std::move(s));
    return true;
}

const std::vector<StatoFinestra>& StatiRegistrati() { return registro(); }

void Galleria::SetUp()
{
    Finestra::SetUp();
    ui::LoadQtTranslations();
    // The register's table of VAT rates and departments, as a new archive's
    // creation run writes it.
    EXPECT_TRUE(archive::ImpostaRepartiMisuratoreFiscale());
    ui::Forms::UnloadAll();
    // Whatever the windows ask while they open is answered by default.
    dialoghi.reset();
    tolleranti = std::make_unique<ui::ScriptedDialogs>([](const QString&) {});
}

void Galleria::TearDown()
{
    beach::main::UscitaConsentita = true;
    ui::Forms::UnloadAll();
    ui::Screen::SetSimulatedSize({});
    tolleranti.reset();
    Finestra::TearDown();
}

namespace {

QString NomeStato(const StatoFinestra& s)
{
    QString n = QString::fromUtf8(s.finestra);
    if (*s.stato)
        n += QLatin1Char('-') + QString::fromUtf8(s.stato);
    return n;
}

// A finding with its figures left out, as the lists of open findings name it.
QString SenzaCifre(QString f) { return f.replace(QRegularExpression(QStringLiteral("-?\\d+")), QStringLiteral("#")); }

class Audit : public Galleria, public ::testing::WithParamInterface<size_t> {};

TEST_P(Audit, EveryControlShowsWholeAndUsable)
{
    const StatoFinestra& s = StatiRegistrati()[GetParam()];
    ui::ClearMissingPictures();
    ui::Form& f = s.apri(*this);
    Attendi(10);
    ASSERT_TRUE(f.IsLoaded());
    QStringList trovati = test::AuditWindow(f, s.fuori) + test::AuditOverlays(f, s.sopra) + test::AuditPictures();
    // The screen of the test program is 1366x768 (schermo.json).
    trovati += test::AuditPlacement(f, {1366, 768});
    QStringList aperti;
    QStringList elenco = s.aperti;
    if (auto it = RilieviAperti().find(NomeStato(s)); it != RilieviAperti().end())
        elenco += it->second;
    for (const QString& a : elenco)
        aperti << SenzaCifre(a);
    QStringList nuovi;
    for (const QString& t : trovati) {
        if (!aperti.removeOne(SenzaCifre(t)))
            nuovi << t;
    }
    EXPECT_EQ(nuovi, QStringList());
    EXPECT_EQ(aperti, QStringList()) << "open findings no longer reported: take them off the list";
    const QString cartella = qEnvironmentVariable("ONDARIS_BIN_DIR", QDir::currentPath()) + QStringLiteral("/galleria");
    QDir().mkpath(cartella);
    EXPECT_TRUE(f.grab().save(cartella + QLatin1Char('/') + NomeStato(s) + QStringLiteral(".png")));
}

// Every state on a larger screen: the window opens on it whole.
TEST_P(Audit, LiesOnALargerScreen)
{
    const StatoFinestra& s = StatiRegistrati()[GetParam()];
    const QSize grande(1920, 1080);
    ui::Screen::SetSimulatedSize(grande);
    ui::Form& g = s.apri(*this);
    Attendi(10);
    ASSERT_TRUE(g.IsLoaded());
    EXPECT_EQ(test::AuditPlacement(g, grande), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Finestre, Audit, ::testing::Range<size_t>(0, StatiRegistrati().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             QString n = NomeStato(StatiRegistrati()[i.param]);
                             n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return n.toStdString() + "_" + std::to_string(i.param);
                         });

// Classes deriving from a window class, found in the sources; those that are
// only bases of other windows are audited through them.
TEST(Finestre, EveryWindowClassIsAudited)
{
    const QString sorgenti = qEnvironmentVariable("ONDARIS_SOURCE_DIR") + QStringLiteral("/src");
    ASSERT_TRUE(QDir(sorgenti).exists()) << sorgenti.toStdString();
    const QRegularExpression classe(QStringLiteral(R"(^\s*class\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:]+))"),
                                    QRegularExpression::MultilineOption);
    std::map<QString, QString> basi;  // class -> base
    QDirIterator it(sorgenti, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(file.readAll());
        for (auto m = classe.globalMatch(testo); m.hasNext();) {
            const auto c = m.next();
            basi[c.captured(1)] = c.captured(2).section(QStringLiteral("::"), -1);
        }
    }
    QSet<QString> finestre;
    for (bool nuove = true; nuove;) {
        nuove = false;
        for (const auto& [c, b] : basi)
            if ((b == QLatin1String("Form") || finestre.contains(b)) && c != QLatin1String("Form") &&
                !finestre.contains(c)) {
                finestre.insert(c);
                nuove = true;
            }
    }
    // The base of the two one-day print windows is never opened on its own.
    const QSet<QString> soloBasi = {QStringLiteral("F_StampaGiornaliera")};
    QSet<QString> auditate;
    for (const StatoFinestra& s : StatiRegistrati())
        auditate.insert(QString::fromUtf8(s.finestra));
    QStringList mancanti;
    for (const QString& c : finestre)
        if (!auditate.contains(c) && !soloBasi.contains(c))
            mancanti << c;
    mancanti.sort();
    EXPECT_EQ(mancanti, QStringList()) << "window classes no audited state names";
    EXPECT_FALSE(finestre.isEmpty());
}

}  // namespace
}  // namespace prova
