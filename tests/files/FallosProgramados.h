#pragma once

// Programmed faults through the file layer's seam: "fail the n-th time this step comes,
// with this errno". Also records the steps in the order they came, so a test can tell
// that the step it meant to break was reached at all.

#include "platform/FallosArchivo.h"

#include <QList>
#include <QMetaType>

namespace quertix::pruebas {

struct Fallo {
    PasoArchivo paso;
    int vez = 1; // 1: the first time the step comes
    int error = 0;
    bool operator==(const Fallo& o) const { return paso == o.paso && vez == o.vez && error == o.error; }
};
using Fallos = QList<Fallo>;

class FallosProgramados {
public:
    explicit FallosProgramados(const Fallos& fallos) : m_fallos(fallos) {
        fijarInyectorFallos([this](PasoArchivo paso) {
            pasos.append(paso);
            const int vez = static_cast<int>(pasos.count(paso));
            for (const Fallo& f : m_fallos)
                if (f.paso == paso && f.vez == vez)
                    return f.error;
            return 0;
        });
    }
    ~FallosProgramados() { fijarInyectorFallos({}); }
    FallosProgramados(const FallosProgramados&) = delete;
    FallosProgramados& operator=(const FallosProgramados&) = delete;

    // True when every programmed fault was reached.
    bool todosAlcanzados() const {
        for (const Fallo& f : m_fallos)
            if (pasos.count(f.paso) < f.vez)
                return false;
        return true;
    }

    QList<PasoArchivo> pasos;

private:
    Fallos m_fallos;
};

} // namespace quertix::pruebas

Q_DECLARE_METATYPE(quertix::pruebas::Fallos)
