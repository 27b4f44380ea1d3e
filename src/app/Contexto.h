#pragma once

#include "app/PanelResultado.h"
#include "app/Progreso.h"
#include "core/ColorVB.h"
#include "core/EstadoPrincipal.h"
#include "forms/LectorFormulario.h"
#include "platform/Dialogos.h"
#include "platform/ReproductorSonido.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace quertix {

// What the window's common dialog keeps between uses: the starting folder set at start-up
// and the last colour, which a colour command hands back unless it prepares its own.
struct DialogoComun {
    QString carpetaInicial;
    ColorVB color;
};

// The form the code is written for: the file the user opened (or last appended to) and what
// its reading found there.
struct FormularioAbierto {
    QString ruta;
    LecturaFormulario lectura;
};

// What a command of the main window works on. The window builds one and hands it to the
// commands of the other folders, which therefore need no knowledge of the window class.
struct Contexto {
    EstadoPrincipal& estado;
    PanelResultado& txtResultado;
    Dialogos& dialogos;
    ReproductorSonido& sonido;
    DialogoComun& cdGuardar;
    // Lets the window's pending events run once (repaints and clicks already waiting).
    std::function<void()> ceder = [] { QCoreApplication::processEvents(); };
    // The open form; none until the user opens one. Generate checks the names and the
    // procedures against it, and the name fields offer its controls.
    std::optional<FormularioAbierto> formulario = std::nullopt;
    // Told whenever the open form changes, so that the window shows it.
    std::function<void()> alCambiarFormulario = nullptr;
    // The settings as the store holds them as far as this run knows, by "section/key": what the
    // close would have stored right after start-up, then what it stored last (Configuracion.h).
    QMap<QString, QString> ajustesConocidos = {};
    // Where long work shows how far it is and can be cancelled (TrabajoLargo.h); none: the work
    // runs in place, to its end.
    Progreso* progreso = nullptr;
};

// Makes a form the open one and tells the window.
inline void AbrirFormularioLeido(Contexto& c, const QString& ruta, LecturaFormulario lectura) {
    c.formulario = FormularioAbierto{ruta, std::move(lectura)};
    if (c.alCambiarFormulario)
        c.alCambiarFormulario();
}

// A command's sound cue: the play request (the empty name included, which plays nothing)
// and then the yield.
inline void TocarSonidoYCeder(Contexto& c, const QString& ruta) {
    c.sonido.reproducir(ruta);
    if (c.ceder)
        c.ceder();
}

} // namespace quertix
