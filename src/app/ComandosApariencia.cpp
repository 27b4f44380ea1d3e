#include "app/ComandosApariencia.h"

#include "core/ColorVB.h"
#include "core/TextoConfiguracion.h"

#include <QFont>

namespace quertix {
namespace {

ObjetoFuente& Predeterminada() {
    // Starts out with the default look already, so that nothing can ever take an empty name
    // or a zero size from it.
    static ObjetoFuente fuente{QStringLiteral("Arial"), 9.0, true, false};
    return fuente;
}

} // namespace

const ObjetoFuente& fntPredeterminada() {
    return Predeterminada();
}

void FuentePredeterminada() {
    ObjetoFuente& f = Predeterminada();
    f.negrita = true;
    f.nombre = QStringLiteral("Arial");
    f.cursiva = false;
    f.tamano = 9.0;
}

// Each dialog command ends, with nothing changed, when its dialog is cancelled or cannot be
// shown. After that, a value the pane cannot take (which no real dialog hands back) only
// skips its own step; the others still happen, and nothing is said.

void ComandoFuente(Contexto& c) {
    TocarSonidoYCeder(c, c.estado.sWavFuente);
    const QFont actual = c.txtResultado.fuente();
    FuenteDialogo entregada;
    entregada.nombre = c.txtResultado.nombreFuente();
    entregada.negrita = actual.bold();
    entregada.cursiva = actual.italic();
    // The dialog takes the size as a single-precision number.
    entregada.tamano = static_cast<double>(static_cast<float>(actual.pointSizeF()));
    const std::optional<FuenteDialogo> elegida = c.dialogos.elegirFuente(entregada, kBanderasDialogoFuente);
    if (!elegida)
        return;

    const bool nombreValido = NombreFuenteAdmitido(elegida->nombre);
    if (nombreValido)
        c.txtResultado.fijarNombreFuente(elegida->nombre);
    QFont nueva = c.txtResultado.fuente();
    if (nombreValido)
        nueva.setFamily(elegida->nombre);
    if (TamanoAdmitido(elegida->tamano))
        nueva.setPointSizeF(elegida->tamano);
    nueva.setBold(elegida->negrita);
    nueva.setItalic(elegida->cursiva);
    c.txtResultado.fijarFuente(nueva);
    c.txtResultado.colorear(c.estado.lColorFuente);
}

void ComandoColorFuente(Contexto& c) {
    TocarSonidoYCeder(c, c.estado.sWavFuente);
    // The dialog's colour is not prepared here: it is whatever its last use left.
    const std::optional<ColorVB> elegido = c.dialogos.elegirColor(c.cdGuardar.color, kBanderasDialogoColor);
    if (!elegido)
        return;
    c.cdGuardar.color = *elegido;
    if (!ColorConocido(*elegido))
        return;
    c.txtResultado.colorear(*elegido);
    c.estado.lColorFuente = *elegido;
}

void ComandoColorFondo(Contexto& c) {
    TocarSonidoYCeder(c, c.estado.sWavFuente);
    // Handed over before the dialog opens, so the dialog keeps it even when cancelled.
    c.cdGuardar.color = c.txtResultado.colorFondo();
    const std::optional<ColorVB> elegido = c.dialogos.elegirColor(c.cdGuardar.color, kBanderasDialogoColor);
    if (!elegido)
        return;
    c.cdGuardar.color = *elegido;
    if (ColorConocido(*elegido))
        c.txtResultado.fijarColorFondo(*elegido);
}

void ComandoConfDefault(Contexto& c) {
    TocarSonidoYCeder(c, c.estado.sWavFuente);
    const ObjetoFuente& predeterminada = fntPredeterminada();
    c.txtResultado.fijarNombreFuente(predeterminada.nombre);
    QFont nueva = c.txtResultado.fuente();
    nueva.setFamily(c.txtResultado.nombreFuente());
    nueva.setBold(predeterminada.negrita);
    nueva.setItalic(predeterminada.cursiva);
    nueva.setPointSizeF(predeterminada.tamano);
    c.txtResultado.fijarFuente(nueva);
    c.txtResultado.fijarColorFondo(colores::kAzulOscuro);
    c.txtResultado.colorear(colores::kFondoVentana);
    c.estado.lColorFuente = colores::kFondoVentana;
}

} // namespace quertix
