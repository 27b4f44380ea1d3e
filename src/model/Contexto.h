#pragma once

#include "model/ColorVB.h"
#include "model/EstadoPrincipal.h"
#include "platform/Dialogos.h"
#include "platform/ReproductorSonido.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class QLineEdit;

namespace quertix {

class CajaTextoRica;

// What the window's common dialog keeps between uses: the starting folder set at start-up
// and the last colour, which a colour command hands back unless it prepares its own.
struct DialogoComun {
    QString carpetaInicial;
    ColorVB color;
};

// What a command of the main window works on. The window builds one and hands it to the
// commands of the other folders, which therefore need no knowledge of the window class.
struct Contexto {
    EstadoPrincipal& estado;
    CajaTextoRica& txtResultado;
    QLineEdit& txtFont;
    Dialogos& dialogos;
    ReproductorSonido& sonido;
    DialogoComun& cdGuardar;
    // Lets the window's pending events run once (repaints and clicks already waiting).
    std::function<void()> ceder = [] { QCoreApplication::processEvents(); };
};

// A command's sound cue: the play request (the empty name included, which plays nothing)
// and then the yield.
inline void TocarSonidoYCeder(Contexto& c, const QString& ruta) {
    c.sonido.reproducir(ruta);
    if (c.ceder)
        c.ceder();
}

} // namespace quertix
