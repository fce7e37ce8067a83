// The archive creation window, never shown.
#include "archive/F_CreazioneDB.h"

#include "archive/CreazioneArchivio.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace archive {
namespace {

constexpr int kTwipsPerPixel = 15;

int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

const QString kComandoEseguito = QStringLiteral("COMANDO ESEGUITO");

}  // namespace

F_CreazioneDB::F_CreazioneDB(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F_CreazioneDB"));
    setWindowTitle(QStringLiteral("CreazioneDB"));
    resize(Px(7200), Px(5400));

    Label1 = new QLabel(QStringLiteral("CREAZIONE ARCHIVI"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(Px(120), Px(120), Px(6960), Px(400));

    Help = new QTableWidget(1, 1, this);
    Help->setObjectName(QStringLiteral("Help"));
    Help->setGeometry(Px(120), Px(600), Px(6960), Px(3900));
    Help->horizontalHeader()->hide();
    Help->verticalHeader()->hide();

    riga = new QLineEdit(this);
    riga->setObjectName(QStringLiteral("riga"));
    riga->setGeometry(Px(120), Px(4620), Px(6960), Px(420));
    riga->setEnabled(false);
    riga->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"), 12);
    f.setBold(true);
    riga->setFont(f);
    connect(riga, &QLineEdit::textChanged, this, &F_CreazioneDB::riga_Change);

    CreaDB = new QPushButton(QStringLiteral("Creazione Archivio"), this);
    CreaDB->setObjectName(QStringLiteral("CreaDB"));
    CreaDB->setVisible(false);
    CreazioneArchivioLog = new QPushButton(QStringLiteral("Creazione Archivio Log"), this);
    CreazioneArchivioLog->setObjectName(QStringLiteral("CreazioneArchivioLog"));
    CreazioneArchivioLog->setVisible(false);
    connect(CreaDB, &QPushButton::clicked, this, [this] { CreaDB_Click(); });
    connect(CreazioneArchivioLog, &QPushButton::clicked, this, [this] { CreazioneArchivioLog_Click(); });

    // The load: centred, 200 twips above the middle of the screen; the log in
    // one column as wide as riga; no step listed yet.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2 - Px(200));
    }
    Help->setColumnWidth(0, riga->width());
    contatore_ = 0;
}

void F_CreazioneDB::ImpostaTopRow(int r)
{
    topRow_ = r;
    if (QTableWidgetItem* it = Help->item(r, 0))
        Help->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

void F_CreazioneDB::riga_Change(const QString& testo)
{
    if (testo == kComandoEseguito)
        return;
    ++contatore_;
    Help->insertRow(contatore_);
    Help->setItem(contatore_, 0, new QTableWidgetItem(QStringLiteral("n.%1 %2").arg(contatore_).arg(testo)));
    if (Help->rowCount() > 15)
        ImpostaTopRow(Help->rowCount() - 15);
}

QStringList F_CreazioneDB::RigheElencate() const
{
    QStringList r;
    for (int i = 1; i < Help->rowCount(); ++i)
        if (const QTableWidgetItem* it = Help->item(i, 0))
            r << it->text();
    return r;
}

bool F_CreazioneDB::CreaDB_Click()
{
    CreazioneArchivio run([this](const QString& testo) {
        riga->setText(testo);
        if (testo == kComandoEseguito && Help->rowCount() > 9)
            ImpostaTopRow(Help->rowCount() - 9);
    });
    const bool ok = run.Esegui();
    falliti_ = run.PassiFalliti();
    return ok;
}

bool F_CreazioneDB::CreazioneArchivioLog_Click()
{
    CreazioneArchivio run([this](const QString& testo) { riga->setText(testo); });
    const bool ok = run.CreazioneArchivioLog();
    falliti_ = run.PassiFalliti();
    return ok;
}

bool CreaDB_Click()
{
    F_CreazioneDB finestra;
    return finestra.CreaDB_Click();
}

}  // namespace archive
