#pragma once

#include "app/Contexto.h"
#include "core/AdivinarTipo.h"
#include "forms/FilasFormulario.h"
#include "forms/LectorFormulario.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quertix {

// The rows of the open form (FilaFormulario, FilasDelFormulario) are forms/FilasFormulario.h:
// the terminal proposes the same.

// The names the Enter target may take: the form's controls that take the focus.
QStringList DestinosDelFormulario(const LecturaFormulario& lectura);

// What the batch did.
struct ResumenLote {
    int generados = 0;
    int rechazados = 0;
    QString texto; // "Se generaron 12 manejadores; 1 no se generó."
};

// Generates every ticked row in order, each through the main window's Generate with the
// row's name, Enter target and choices set on an option panel of its own: the same checks,
// questions and bytes as a single Generate. A refusal's message goes to its row (and the
// rest go on) instead of a box for each; the questions are asked through the context's
// dialogs, as ever. The option values of the main panel are left as they were, and the
// "Generar" cue plays once at the end when something was generated.
ResumenLote GenerarFilas(Contexto& c, QList<FilaFormulario>& filas);

} // namespace quertix
