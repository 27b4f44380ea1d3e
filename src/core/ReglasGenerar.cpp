/*
 * Builds the Spanish texts shown when a generation is refused or needs confirming, and turns the
 * panel's state plus the accepted set into a generation request. The text functions check nothing:
 * the caller has already found the condition and passes in the names to quote. The request builder
 * reads the state without changing it, while the last function fills the state's fixed classes.
 */
#include "core/ReglasGenerar.h"

#include "core/BancoPrueba.h"
#include "core/ClasesFijas.h"

namespace quertix {

QString TextoFaltaNombre() {
    return QStringLiteral("Ingrese el Nombre del TextBox.");
}

QString TextoPalabraReservada(const QString& nombre) {
    return QStringLiteral("El nombre ") + nombre + QStringLiteral(" es una palabra reservada de Visual Basic.");
}

QString TextoEnterIgualNombre() {
    return QString::fromUtf16(u"El nombre del Control que recibir\u00E1 el foco al presionar Enter,") +
           QStringLiteral("\r\nno puede llamarse igual que el TextBox validado.");
}

QString TextoSoloLectura() {
    return QStringLiteral("El TextBox ser\u00E1 de solo lectura, no acepta ning\u00FAn caracter");
}

QString PreguntaContinuar() {
    return QStringLiteral("Desea Continuar?");
}

// Joined with + instead of numbered placeholders, so a percent sign in a file name comes out as it
// is.
QString TextoSinControl(const QString& archivo, const QString& nombre) {
    return QStringLiteral("El formulario ") + archivo + QStringLiteral(" no tiene ningún control llamado ") + nombre +
           QLatin1Char('.');
}

QString TextoNoEsTextBox(const QString& archivo, const QString& nombre, const QString& clase) {
    return QStringLiteral("En el formulario ") + archivo + QStringLiteral(", ") + nombre + QStringLiteral(" es un ") +
           clase + QStringLiteral(", no un TextBox.");
}

// The names go in untrimmed and unchecked, so any refusal must come before this call.
PedidoGeneracion PedidoDelEstado(const EstadoPrincipal& e, const ConjuntoAceptado& conjunto, const QString& nombre,
                                 const QString& enter, bool arreglo) {
    PedidoGeneracion pedido;
    pedido.sNombre = nombre;
    pedido.sControlEnter = enter;
    // This field and the read-only, separator and sign flags below are all taken from the same
    // set, so they cannot disagree with one another; only the options come from the state.
    pedido.sAceptados = conjunto.literal();
    pedido.bSoloLectura = conjunto.vacio();
    pedido.bNoCopiarPegar = e.bNoCopiarPegar;
    pedido.bMensaje = e.bMensaje;
    pedido.bArreglo = arreglo;
    pedido.bFiltrarPegado = e.bFiltrarPegado;
    // The user's choice alone does not decide this: the set has a say too, so the request can
    // differ from the flag in the state.
    pedido.bNumeroBienFormado = NumeroBienFormadoAplica(e.bNumeroBienFormado, conjunto);
    pedido.iDecimales = e.iDecimales;
    pedido.bConSeparador = conjunto.tieneSeparador();
    pedido.bConSigno = conjunto.tieneSigno();
    return pedido;
}

// Overwrites whatever these fields held, so it has to run before anything reads them.
void GuardarClasesFijas(EstadoPrincipal& e) {
    e.sLetrasTildeMayMin = fijas::letrasTildeMayMin();
    e.sLetrasTildeMin = fijas::letrasTildeMin();
    e.sLetrasTildeMay = fijas::letrasTildeMay();
    e.sLetrasMayMin = fijas::letrasMayMin();
    e.sLetrasMin = fijas::letrasMin();
    e.sLetrasMay = fijas::letrasMay();
    e.sNumeros = fijas::numeros();
    e.sOperadores = fijas::operadores();
    e.sSignos = fijas::signos();
    e.sTipoEmail = fijas::tipoEmail();
    e.sTipoLiteralSimbolos = fijas::tipoLiteralSimbolos();
    e.sTipoLiteral = fijas::tipoLiteral();
    e.sTipoDecimales = fijas::tipoDecimales();
    e.sTipoEnteros = fijas::tipoEnteros();
    e.sTipoPassword = fijas::tipoPassword();
}

} // namespace quertix
