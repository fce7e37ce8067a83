#pragma once
// A setting of the named-value store (Variabili.h) that a window shows in one
// of its controls.

#include <QString>
#include <QVariant>

#include <utility>

namespace core {

// The window reads the setting as it loads; the control's handler stores it,
// and it is written only when the value differs from the one the window read
// (or stored last): filling the control at the load fires that handler and
// writes nothing, not even a look at the archive.
class ImpostazioneFinestra {
public:
    explicit ImpostazioneFinestra(QString nome) : nome_(std::move(nome)) {}

    // The stored value; `seVuota` when it is missing or empty, and then it
    // is that value the window counts as read.
    QString LeggiStringa(const QString& seVuota = {});
    double LeggiNumerica();

    bool ScriviStringa(const QString& valore);
    bool ScriviNumerica(double valore);

private:
    bool scrivi(const QVariant& valore, bool (*scrittura)(const QString&, const QVariant&));
    QString nome_;
    QVariant noto_;  // invalid until read or stored
};

}  // namespace core
