#pragma once

#include "platform/Dialogos.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>
#include <variant>

namespace quertix::pruebas {

// Answers every dialog from a script and records what was asked. A dialog that the
// script did not expect fails the running test (QTest's failure is recorded, then the
// dialog counts as cancelled so the program goes on).
class DialogosFalsos : public Dialogos {
public:
    struct Archivo {
        QString filtro;
        QString carpeta;
        bool guardar = false;
        QString elegido; // the file the dialog starts on, chosen; empty: none
    };
    using Accion = std::function<void()>;

    // What the next dialogs of each kind answer, in order.
    std::deque<Respuesta> respuestas;
    std::deque<std::optional<QString>> archivos;
    std::deque<std::optional<ColorVB>> colores;
    std::deque<std::optional<FuenteDialogo>> fuentes;
    // Run while a message box is "open", before it answers (to look at the state then).
    Accion alMostrarMensaje;

    QList<Mensaje> mensajes;
    QList<Archivo> pedidosArchivo;
    QList<std::pair<ColorVB, int>> pedidosColor;
    QList<std::pair<FuenteDialogo, int>> pedidosFuente;

    Respuesta mensaje(const Mensaje& m) override;
    std::optional<QString> guardarArchivo(const QString& filtro, const QString& carpeta) override;
    std::optional<QString> abrirArchivo(const QString& filtro, const QString& carpeta) override;
    std::optional<QString> abrirArchivo(const QString& filtro, const QString& carpeta, const QString& elegido) override;
    std::optional<ColorVB> elegirColor(ColorVB entregado, int banderas) override;
    std::optional<FuenteDialogo> elegirFuente(const FuenteDialogo& entregada, int banderas) override;

    // True when every scripted answer has been used.
    bool agotado() const { return respuestas.empty() && archivos.empty() && colores.empty() && fuentes.empty(); }
};

} // namespace quertix::pruebas
