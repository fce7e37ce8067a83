#include "customers/ProposteClienti.h"

#include "core/Errori.h"

namespace customers {

QString ColonnaRicerca(CampoRicerca campo)
{
    switch (campo) {
    case CampoRicerca::Cognome:
        return QStringLiteral("Cognome");
    case CampoRicerca::Nome:
        return QStringLiteral("Nome");
    case CampoRicerca::RagSociale:
        break;
    }
    return QStringLiteral("RagSociale");
}

QString VoceProposta(CampoRicerca campo, VoceNome voceNome, const RigaRicerca& riga)
{
    const QString primo = riga.campo.isNull() ? QString() : riga.campo.toString();
    if (campo == CampoRicerca::RagSociale)
        return primo;
    const QString altro = riga.altro.isNull() ? QString() : riga.altro.toString();
    if (campo == CampoRicerca::Nome && voceNome == VoceNome::CognomeNome)
        return altro + QStringLiteral(" - ") + primo;
    return primo + QStringLiteral(" - ") + altro;
}

Proposte ComponiProposte(CampoRicerca campo, VoceNome voceNome, const std::vector<RigaRicerca>& righe)
{
    Proposte p;
    if (righe.empty())
        return p;
    for (const RigaRicerca& r : righe) {
        if (p.voci.size() >= MassimoVoci)
            break;
        p.voci << VoceProposta(campo, voceNome, r);
        p.indici << QString::number(r.indice);
    }
    while (p.voci.size() < MinimoVoci)
        p.voci << QString();
    return p;
}

QString QueryRicerca(CampoRicerca campo)
{
    const QString c = ColonnaRicerca(campo);
    const QString altro = campo == CampoRicerca::Cognome ? QStringLiteral("Nome")
                          : campo == CampoRicerca::Nome ? QStringLiteral("Cognome")
                                                        : QStringLiteral("NULL");
    // The 99th value in the field's order bounds the rows, so that the cards
    // tied with it come too; with fewer than 99 rows the highest value does.
    // Both bounds are constants of the query, so an index on the field reads
    // only the rows listed.
    // Letter case and accents are not counted: the comparisons are those of
    // the field's search key (?1 is the text's key), through its index, and
    // the order is the names' (ONDARIS_NOCASE: by key, then the text folded).
    return QStringLiteral(
               "SELECT %1, %2, Indice FROM TabellaAnagrafiche WHERE %5 >= ?1 AND %5 <= "
               "COALESCE((SELECT %5 FROM TabellaAnagrafiche WHERE %5 >= ?1 ORDER BY %5 LIMIT 1 OFFSET %3), "
               "(SELECT Max(%5) FROM TabellaAnagrafiche)) "
               "ORDER BY %5, %1 COLLATE ONDARIS_NOCASE, Indice LIMIT %4")
        .arg(c, altro)
        .arg(RigheRicerca - 1)
        .arg(MassimoVoci)
        .arg(c + QStringLiteral("Chiave"));
}

std::vector<RigaRicerca> LeggiRigheRicerca(CampoRicerca campo, const QString& testo)
{
    std::vector<RigaRicerca> righe;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (!core::Esegui([&] { rs = a->OpenRecordset(QueryRicerca(campo), {db::searchKey(db::textBeforeNul(testo))}); })) {
        a.Chiudi();
        return righe;
    }
    bool fine = true;
    core::Esegui([&] { fine = rs.Eof(); });
    while (!fine && static_cast<int>(righe.size()) < MassimoVoci) {
        core::Esegui([&] {
            RigaRicerca r;
            r.campo = rs.Fields(0);
            r.altro = rs.Fields(1);
            r.indice = db::toLong(rs.Fields(2));
            righe.push_back(r);
        });
        if (!core::Esegui([&] { rs.MoveNext(); }))
            break;
        if (!core::Esegui([&] { fine = rs.Eof(); }))
            break;
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    return righe;
}

Proposte CercaProposte(CampoRicerca campo, VoceNome voceNome, const QString& testo)
{
    return ComponiProposte(campo, voceNome, LeggiRigheRicerca(campo, testo));
}

}  // namespace customers
