// Fixture of the booking rows tests: the price list tests' throw-away
// archive (every table of the schema, a fixed day, scripted dialogs), with
// the error routine quiet, full access, and helpers that store rows, prices
// and a small catalogue and map.
#pragma once

#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"

#include "../../prices/ProvaListino.h"

#include <QDate>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace prova {


class ProvaRighe : public ProvaListino {
protected:
    void SetUp() override
    {
        ProvaListino::SetUp();
        core::AccessoCompleto = true;
        core::AmbienteErrori a;
        a.eseguiMessaggi = [] {};
        a.mostraAttendere = [] {};
        a.attendi = [](double) {};
        a.chiediRipetizione = [](int, const QString&) { return false; };
        a.avvisaInterruzione = [] {};
        a.avvisaAnnullamento = [this](const QString& t) { annullamenti << t; };
        core::ImpostaAmbienteErrori(a);
    }

    void TearDown() override
    {
        ProvaListino::TearDown();
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
    }

    int Aggiungi(const QString& tabella, const QVariantMap& campi) const
    {
        db::Recordset rs = Apri().OpenRecordset(S("SELECT * FROM ") + tabella + S(" WHERE 0 = 1"));
        rs.AddNew();
        for (auto it = campi.begin(); it != campi.end(); ++it)
            rs.SetField(it.key(), it.value());
        const int indice = db::toLong(rs.Fields(S("Indice")));
        rs.Update();
        return indice;
    }

    QVariant Valore(const QString& sql, const db::Params& p = {}) const
    {
        db::Recordset rs = Apri().OpenRecordset(sql, p);
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }

    // A price row; returns its Indice.
    int Prezzo(const QString& codice, const QDate& dal, const QDate& al, double prezzo, const QString& giorni,
               const QString& settore = QString(), const QString& tipo = S("Articolo"),
               const QString& listino = S("1")) const
    {
        return Aggiungi(S("TabellaListinoSpiaggia"), {{S("Listino"), listino},
                                                     {S("Codice"), codice},
                                                     {S("Descrizione"), codice},
                                                     {S("Dal"), dal},
                                                     {S("Al"), al},
                                                     {S("Prezzo"), prezzo},
                                                     {S("Iva"), 10},
                                                     {S("Giorni"), giorni},
                                                     {S("Settore"), settore},
                                                     {S("Tipo"), tipo}});
    }

    // The small catalogue and map of the tests: place types OMB (sector A on
    // the map as place 1, no sector as place 2) and CAB, equipment LET and
    // SDR, package FAM.
    void CatalogoEMappa() const
    {
        Esegui(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo) VALUES "
                 "('OMB', 'Ombrellone', 'Prenotabile'), ('CAB', 'Cabina', 'Prenotabile'), "
                 "('TOR', 'Torretta', 'Non Prenotabile')"));
        Esegui(S("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura) VALUES "
                 "('LET', 'Lettino'), ('SDR', 'Sdraio'), ('SED', 'Sedia')"));
        Esegui(S("INSERT INTO TabellaTipologiePacchettiSpiaggia (CodicePacchetto, Pacchetto) VALUES ('FAM', 'Famiglia')"));
        Esegui(S("INSERT INTO TabellaSettoriSpiaggia (CodiceSettore, Settore) VALUES ('A', 'Prima fila'), "
                 "('B', 'Seconda fila')"));
        Esegui(S("INSERT INTO TabellaStrutturaSpiaggia (Numero, CodiceArticolo, CodiceSettore, X, Y) VALUES "
                 "('1', 'OMB', 'A', 0, 0), ('2', 'OMB', '', 1, 0), ('1', 'CAB', 'B', 2, 0)"));
    }

    QStringList annullamenti;
};

}  // namespace prova
