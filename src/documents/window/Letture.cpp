/*
 * Runs a query and copies its rows into memory, so callers hold plain values once the database is
 * closed. Both public readers open their own database and share one loop, which stops at the first
 * failed step and keeps the rows gathered until then.
 */
#include "documents/window/Letture.h"

#include "core/Errori.h"

namespace documents::window {

namespace {

std::vector<QVariantList> Leggi(db::Database& d, const QString& sql, const db::Params& parametri)
{
    std::vector<QVariantList> righe;
    db::Recordset rs;
    if (!core::Esegui([&] { rs = d.OpenRecordset(sql, parametri); }))
        return righe;
    bool fine = true;
    if (!core::Esegui([&] { fine = rs.Eof(); }))
        return righe;
    int colonne = 0;
    // On failure the count stays 0, and each record then yields an empty row.
    core::Esegui([&] { colonne = rs.FieldCount(); });
    while (!fine) {
        QVariantList riga;
        if (!core::Esegui([&] {
                // Starting from empty keeps a repeated run of this callable from appending columns
                // twice.
                riga.clear();
                for (int i = 0; i < colonne; ++i)
                    riga << rs.Fields(i);
            }))
            break;
        // Reached only when every column was read, so no partial row is returned.
        righe.push_back(riga);
        if (!core::Esegui([&] { rs.MoveNext(); }))
            break;
        if (!core::Esegui([&] { fine = rs.Eof(); }))
            break;
    }
    core::Esegui([&] { rs.Close(); });
    return righe;
}

}  // namespace

std::vector<QVariantList> LeggiRighe(const QString& sql, const db::Params& parametri)
{
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return {};
    auto righe = Leggi(*a, sql, parametri);
    a.Chiudi();
    return righe;
}

std::vector<QVariantList> LeggiRigheDa(const QString& percorso, const QString& sql, const db::Params& parametri)
{
    db::Database d;
    if (!core::Esegui([&] { d = db::Database::Open(percorso, db::OpenMode::ReadOnly); }))
        return {};
    auto righe = Leggi(d, sql, parametri);
    d.Close();
    return righe;
}

QString Testo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

}  // namespace documents::window
