#include "documents/window/DescrizioneLunga.h"

namespace documents::window {

QStringList SpezzaDescrizione(const QString& testo)
{
    QStringList righe;
    const int L = int(testo.size());
    const QChar CR(13);
    int p = 0;  // 0-based position of the next character
    while (p < L) {
        // The right-most break within 65 characters: a CR, a blank or the end of the text.
        int k = 0;
        for (int off = 65; off >= 1; --off) {
            const int pos = p + off - 1;
            if (pos >= L || testo[pos] == CR || testo[pos] == QLatin1Char(' ')) {
                k = off;
                break;
            }
        }
        if (k <= 1)
            k = 64;
        QString riga;
        int n = 0;
        while (n < k && p < L && testo[p] != CR) {
            riga += testo[p];
            ++p;
            ++n;
        }
        if (p < L && testo[p] == CR) {
            p += 1;
            if (p < L && testo[p] == QChar(10))
                p += 1;
        }
        righe << riga;
    }
    return righe;
}

QString RaccogliDescrizione(const QStringList& descrizioni)
{
    QString t;
    for (const QString& d : descrizioni)
        t += d + QStringLiteral("\r\n");
    return t;
}

}  // namespace documents::window
