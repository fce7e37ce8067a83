#pragma once
// Fixture of the beach map and main window tests: a temporary home with an
// archive of the program's schema (tables made straight from the schema, in
// one transaction), a settings row, the pictures of the place types beside
// it, and helpers that lay out places and write bookings.

#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/system/Folders.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace prova {

inline QString S(const char* s) { return QString::fromUtf8(s); }

// Temporary folders in memory when the system has such a place: every
// committed write of the archive waits for the disk otherwise. They go into
// the run's folder there, which the test program removes at its end.
inline QString ModelloCartellaTemporanea()
{
    // (Short names: the windows of the tests show the archive's path.)
    const QString memoria = qEnvironmentVariable("ONDARIS_CARTELLA_PROVE_MEMORIA");
    if (!memoria.isEmpty() && QFileInfo(memoria).isDir() && QFileInfo(memoria).isWritable())
        return memoria + S("/spiaggia-XXXXXX");
    const QFileInfo shm(S("/dev/shm"));
    return (shm.isDir() && shm.isWritable() ? S("/dev/shm") : QDir::tempPath()) + S("/ondaris-spiaggia-XXXXXX");
}
inline QDate D(int g, int m, int a = 2025) { return QDate(a, m, g); }

// What the error routine would show, recorded instead.
struct RegistroErrori {
    QStringList annullamenti;
    int domande = 0;
};

class ArchivioSpiaggia : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        sys::SetHomeRoot(tmp_.path());
        QDir(tmp_.path()).mkpath(S("Documents"));
        QDir(tmp_.path()).mkpath(S("archivio/Immagini Spiaggia"));
        core::AzzeraValoriGlobali();
        core::PercorsoDatabase = tmp_.path() + S("/archivio/Archivio.mdb");
        core::PercorsoImmaginiSpiaggia = tmp_.path() + S("/archivio/Immagini Spiaggia/");
        core::AmbienteErrori a;
        a.eseguiMessaggi = [] {};
        a.mostraAttendere = [] {};
        a.attendi = [](double) {};
        a.chiediRipetizione = [this](int, const QString&) {
            ++errori.domande;
            return false;
        };
        a.avvisaInterruzione = [] {};
        a.avvisaAnnullamento = [this](const QString& t) { errori.annullamenti << t; };
        core::ImpostaAmbienteErrori(a);
        CreaArchivio();
    }

    void TearDown() override
    {
        ui::Forms::UnloadAll();
        core::ChiudiConnessioneArchivio();
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::AzzeraValoriGlobali();
        sys::SetHomeRoot(QString());
    }

    // Every table of the schema, and the settings row: a grid of `righe` x
    // `colonne`, the season 01/06 - 15/09, two notice days.
    // The empty tables are made once per test program and copied.
    void CreaArchivio(int righe = 6, int colonne = 10)
    {
        static QTemporaryDir modello(ModelloCartellaTemporanea());
        const QString file = modello.path() + S("/Archivio.mdb");
        if (!QFile::exists(file)) {
            db::Database d = db::Database::Create(file);
            d.BeginTrans();
            for (const archive::DefinizioneTabella& t : archive::TabelleArchivio()) {
                const QString nome = QString::fromLatin1(t.nome);
                d.CreateTable(nome, archive::ComeFieldDef(t.campi[0]));
                for (size_t i = 1; i < t.campi.size(); ++i)
                    d.AppendField(nome, archive::ComeFieldDef(t.campi[i]));
                for (const auto& x : t.indici)
                    d.AppendIndex(nome, archive::ComeIndexDef(x));
            }
            d.CommitTrans();
        }
        ASSERT_TRUE(QFile::copy(file, core::FileArchivio(core::PercorsoDatabase)));
        db::Database d = Apri();
        Aggiungi(d, S("Configurazioni"),
                 {{S("RagSociale"), S("Bagni Ondaris")}, {S("RigheSpiaggia"), righe}, {S("ColonneSpiaggia"), colonne},
                  {S("StagionaleDal"), S("01/06")}, {S("StagionaleAl"), S("15/09")}, {S("GiorniPreavviso"), 2}});
        Aggiungi(d, S("TabellaVersione"), {{S("Versione"), S("6.3.6")}});
    }

    db::Database Apri() const { return db::Database::Open(core::FileArchivio(core::PercorsoDatabase)); }

    static int Aggiungi(db::Database& d, const QString& tabella, const QVariantMap& campi)
    {
        db::Recordset rs = d.OpenRecordset(S("SELECT * FROM ") + tabella);
        rs.AddNew();
        for (auto it = campi.begin(); it != campi.end(); ++it)
            rs.SetField(it.key(), it.value());
        const QVariant indice = rs.HasField(S("Indice")) ? rs.Fields(S("Indice")) : QVariant();
        rs.Update();
        return indice.toInt();
    }
    int Aggiungi(const QString& tabella, const QVariantMap& campi)
    {
        db::Database d = Apri();
        return Aggiungi(d, tabella, campi);
    }

    // A place type with its two pictures (written beside the archive unless
    // `conImmagini` is false), `larghezza` x `altezza` cells each.
    void Tipologia(const QString& codice, const QString& descrizione, const QString& tipo = S("Prenotabile"),
                   double larghezza = 1, double altezza = 1, bool conImmagini = true)
    {
        const QString libero = codice + S("_libero.png");
        const QString occupato = codice + S("_occupato.png");
        if (conImmagini) {
            Immagine(libero, QColor(40, 160, 60));
            Immagine(occupato, QColor(200, 40, 40));
        }
        Aggiungi(S("TabellaTipologieArticoliSpiaggia"),
                 {{S("CodiceArticolo"), codice}, {S("Articolo"), descrizione},
                  {S("PercorsoImmagineArticoloLibero"), libero}, {S("PercorsoImmagineArticoloOccupato"), occupato},
                  {S("LarghezzaArticoloLibero"), larghezza}, {S("AltezzaArticoloLibero"), altezza},
                  {S("LarghezzaArticoloOccupato"), larghezza}, {S("AltezzaArticoloOccupato"), altezza},
                  {S("Tipo"), tipo}});
    }

    void Immagine(const QString& nome, const QColor& colore)
    {
        QImage img(24, 24, QImage::Format_RGB32);
        img.fill(colore);
        QPainter p(&img);
        p.setPen(Qt::white);
        p.drawEllipse(4, 4, 16, 16);
        p.end();
        ASSERT_TRUE(img.save(core::PercorsoImmaginiSpiaggia + nome));
    }

    void Posto(const QString& codice, const QString& numero, int x, int y)
    {
        Aggiungi(S("TabellaStrutturaSpiaggia"),
                 {{S("CodiceArticolo"), codice}, {S("Numero"), numero}, {S("X"), x}, {S("Y"), y}});
    }

    // A booking header; returns its Indice.
    int Prenotazione(int numero, int saldato = 0, double acconto = 0, double totale = 100,
                     const QString& stato = S("Aperto"))
    {
        return Aggiungi(S("TabellaPrenotazioniSpiaggia"),
                        {{S("NumeroPrenotazione"), numero}, {S("DataPrenotazione"), D(1, 5)},
                         {S("Stato"), stato}, {S("Saldato"), saldato}, {S("TotaleAcconto"), acconto},
                         {S("Totale"), totale}});
    }

    // A booked place of a booking.
    int RigaPosto(int prenotazione, const QString& codice, const QString& numero, const QDate& dal, const QDate& al,
                  const QString& stato = S("Aperto"), int daConfermare = 0)
    {
        return Aggiungi(S("TabellaMovimentiSpiaggia"),
                        {{S("IndicePrenotazioneAssociata"), prenotazione}, {S("Tipo"), S("PrenotazioneArticolo")},
                         {S("CodiceArticolo"), codice}, {S("Numero"), numero}, {S("Descrizione"), S("Posto ") + numero},
                         {S("Dal"), dal}, {S("Al"), al}, {S("Stato"), stato},
                         {S("PrenotazioneDaConfermare"), daConfermare}});
    }

    void Nominativo(int prenotazione, const QString& nome, const QString& tipo = S("INTESTATARIO"))
    {
        Aggiungi(S("TabellaNominativiAggiuntivi"),
                 {{S("IndicePrenotazioneAssociata"), prenotazione}, {S("Nominativo"), nome}, {S("Tipo"), tipo}});
    }

    QVariant Valore(const QString& sql, const db::Params& p = {}) const
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(sql, p);
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }

    QString Cartella() const { return tmp_.path(); }

    RegistroErrori errori;

private:
    QTemporaryDir tmp_{ModelloCartellaTemporanea()};
};

}  // namespace prova
