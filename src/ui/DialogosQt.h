#pragma once

#include "platform/Dialogos.h"

class QWidget;

namespace quertix {

// The Qt dialogs, parented to the main window.
class DialogosQt : public Dialogos {
public:
    explicit DialogosQt(QWidget* padre) : m_padre(padre) {}

    Respuesta mensaje(const Mensaje& m) override;
    std::optional<QString> guardarArchivo(const QString& filtro, const QString& carpetaInicial) override;
    std::optional<QString> abrirArchivo(const QString& filtro, const QString& carpetaInicial) override;
    std::optional<QString> abrirArchivo(const QString& filtro, const QString& carpetaInicial,
                                        const QString& archivoElegido) override;
    std::optional<ColorVB> elegirColor(ColorVB colorEntregado, int banderas) override;
    std::optional<FuenteDialogo> elegirFuente(const FuenteDialogo& entregada, int banderas) override;

    // "Archivo de Texto (*.txt)| *.txt" becomes the Qt filter "Archivo de Texto (*.txt)".
    static QString filtroQt(const QString& filtro);

private:
    QWidget* padre() const;
    QWidget* m_padre;
};

} // namespace quertix
