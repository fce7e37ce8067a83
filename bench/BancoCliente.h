// A host window carrying the customer block, as the booking window does, for
// the benchmarks of the search as you type.
#pragma once

#include "customers/BloccoCliente.h"
#include "platform/ui/Ui.h"

#include <memory>

// Builds in code a form that holds two text boxes and the customer block. The constructor sizes
// the form, adds the boxes, fills a layout with the rectangles of the block's controls, and hands
// the form, layout and boxes to the block.
class F_Banco : public ui::Form {
public:
    explicit F_Banco(const QString& nome = QStringLiteral("F_Banco")) : Form(nome)
    {
        SetSize(9000, 6000);
        Indirizzo = AddTextBox(QStringLiteral("Indirizzo"), {120, 1560, 6000, 315});
        Piva = AddTextBox(QStringLiteral("Piva"), {120, 2320, 2000, 315});
        customers::DisposizioneBlocco d;
        d.codiceAnagrafica = customers::PostoControllo{{120, 120, 1500, 315}, {}};
        d.ragSociale = {{120, 500, 6000, 315}, {}};
        d.cognome = customers::PostoControllo{{120, 880, 3000, 315}, {}};
        d.nome = customers::PostoControllo{{3240, 880, 3000, 315}, {}};
        d.cap = {{120, 1940, 900, 315}, {}};
        d.citta = {{1140, 1940, 3000, 315}, {}};
        d.provincia = {{4260, 1940, 600, 315}, {}};
        d.capV = {{120, 1620, 900, 315}, {}};
        d.cittaV = {{1140, 1620, 3000, 315}, {}};
        d.provinciaV = {{4260, 1620, 600, 315}, {}};
        d.cittaVL = {{1140, 500, 3000, 1100}, {}};
        // Made last, because CampiOspite takes the pointers that the AddTextBox calls above have
        // set.
        blocco = std::make_unique<customers::BloccoCliente>(
            *this, customers::ProfiloBlocco::Di(customers::OspiteBlocco::SchedaCliente), d,
            customers::CampiOspite{Indirizzo, Piva, Indirizzo});
    }
    ui::TextBox* Indirizzo;
    ui::TextBox* Piva;
    // Members are destroyed before the Form base, so the block goes while the form it was given
    // still stands.
    std::unique_ptr<customers::BloccoCliente> blocco;
};
