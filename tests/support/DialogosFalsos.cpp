/*
 * A dialog call first logs its request in the matching list, then answers with the front of the
 * matching queue, so a test fills the queues beforehand and reads the lists afterwards. Open and
 * save dialogs share the `archivos` queue, so their answers must be scripted in the order of the
 * calls.
 */
#include "support/DialogosFalsos.h"

#include <QTest>

namespace quertix::pruebas {

Respuesta DialogosFalsos::mensaje(const Mensaje& m) {
    mensajes.append(m);
    if (alMostrarMensaje)
        alMostrarMensaje();
    // The queue is looked at only after the hook has run, so `alMostrarMensaje` can still push the
    // answer to this very box.
    if (respuestas.empty()) {
        // A plain OK box needs no script; anything that asks a question does.
        if (m.botones == Botones::Aceptar)
            return Respuesta::Aceptar;
        QTest::qFail(qPrintable(QStringLiteral("pregunta inesperada: ") + m.texto), __FILE__, __LINE__);
        return Respuesta::Cancelar;
    }
    const Respuesta r = respuestas.front();
    respuestas.pop_front();
    return r;
}

namespace {
// An empty queue is an unscripted dialog and fails the test; a nullopt at the front is a scripted
// cancel, used up without a failure.
template <typename T> std::optional<T> Siguiente(std::deque<std::optional<T>>& cola, const char* que) {
    if (cola.empty()) {
        QTest::qFail(que, __FILE__, __LINE__);
        return std::nullopt;
    }
    const bool hay = cola.front().has_value();
    T valor = hay ? *cola.front() : T();
    // The answer was copied out above because this destroys the element.
    cola.pop_front();
    if (!hay)
        return std::nullopt;
    return valor;
}
} // namespace

std::optional<QString> DialogosFalsos::guardarArchivo(const QString& filtro, const QString& carpeta) {
    pedidosArchivo.append({filtro, carpeta, true, QString()});
    return Siguiente(archivos, "dialogo de guardar inesperado");
}

std::optional<QString> DialogosFalsos::abrirArchivo(const QString& filtro, const QString& carpeta) {
    return abrirArchivo(filtro, carpeta, QString());
}

std::optional<QString> DialogosFalsos::abrirArchivo(const QString& filtro, const QString& carpeta,
                                                    const QString& elegido) {
    pedidosArchivo.append({filtro, carpeta, false, elegido});
    return Siguiente(archivos, "dialogo de abrir inesperado");
}

std::optional<ColorVB> DialogosFalsos::elegirColor(ColorVB entregado, int banderas) {
    pedidosColor.append({entregado, banderas});
    return Siguiente(colores, "dialogo de color inesperado");
}

std::optional<FuenteDialogo> DialogosFalsos::elegirFuente(const FuenteDialogo& entregada, int banderas) {
    pedidosFuente.append({entregada, banderas});
    return Siguiente(fuentes, "dialogo de fuente inesperado");
}

} // namespace quertix::pruebas
