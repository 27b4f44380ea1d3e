#pragma once

#include "app/Progreso.h"
#include "platform/AlmacenConfiguracion.h"
#include "platform/Dialogos.h"
#include "platform/Lanzador.h"
#include "platform/Registro.h"
#include "platform/ReproductorSonido.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quertix {

// What the main window takes from outside. Anything left empty is filled with the real
// desktop implementation; tests hand in doubles and a temporary program folder.
struct Servicios {
    std::shared_ptr<Dialogos> dialogos;
    std::shared_ptr<ReproductorSonido> sonido;
    std::shared_ptr<AlmacenConfiguracion> almacen;
    std::shared_ptr<Registro> registro;
    std::shared_ptr<Lanzador> lanzador;
    QString carpetaPrograma;  // empty: the folder of the running program
    QString nombreAplicacion; // empty: the running program's file name without extension
    // Where the unsaved pane is kept against a kill. Unset: the user's state folder; empty: no
    // recovery file at all.
    std::optional<QString> carpetaRecuperacion;
    // How long work shows its progress; empty: a progress dialog over the window.
    std::shared_ptr<Progreso> progreso;
};

} // namespace quertix
