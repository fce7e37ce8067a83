#pragma once
// The computer's data of the settings window: host name, first IPv4 address
// and the public address read from a web page.

#include <QString>

namespace settings {

inline const QString NessunaPagina = QStringLiteral("(impossibile accedere alla pagina)");
inline const QString NessunIp = QStringLiteral("(impossibile trovare IP)");

// The computer's host name; "" on failure.
QString LeggiNomeHost();
// The first IPv4 address the host name resolves to; "" on failure.
QString LeggiIndirizzoIP();
// The text between the apostrophes that follow "var ip =" in a page;
// NessunIp when the marker or either apostrophe is missing.
QString IpDaPagina(const QString& pagina);
// Fetches the page into memory, waiting at most attesaMs, and reads the
// address from it; NessunaPagina when it cannot be fetched in time.
QString LeggiIPPubblico(const QString& indirizzo, int attesaMs);

// The page's address and the wait, from the program's settings file.
QString PaginaIpPubblicoPredefinita();
int AttesaIpPubblicoPredefinita();

}  // namespace settings
