#pragma once

#include "app/Progreso.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

namespace quertix::pruebas {

// Long work's progress without a dialog: it records what it was told and, from a given step
// on, answers that the work is cancelled. `alAvanzar` runs at each step, before the answer (to
// do there what a user or a signal would do while the work goes on).
class ProgresoFalso final : public Progreso {
public:
    // From which step (0 is the first avanzar of a piece of work) the answer is "cancel"; -1 never.
    int cancelarEn = -1;
    std::function<void(int paso)> alAvanzar;

    QStringList empezados;
    QList<std::pair<qint64, qint64>> avances; // of the current piece of work
    int terminados = 0;

    void empezar(const QString& que) override {
        empezados.append(que);
        avances.clear();
    }
    bool avanzar(qint64 hecho, qint64 total) override {
        const int paso = int(avances.size());
        avances.append({hecho, total});
        if (alAvanzar)
            alAvanzar(paso);
        return cancelarEn < 0 || paso < cancelarEn;
    }
    void terminar() override { ++terminados; }
};

} // namespace quertix::pruebas
