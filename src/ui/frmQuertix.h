#pragma once

#include "model/EstadoPrincipal.h"
#include "ui/Servicios.h"

#include <QMainWindow>

class QLineEdit;

namespace quertix {

class CajaTextoRica;

// The program's one working window. It owns the state record and the controls, wires them
// to the handlers of the other folders and keeps none of their logic.
class frmQuertix : public QMainWindow {
    Q_OBJECT
public:
    explicit frmQuertix(Servicios servicios = {}, QWidget* padre = nullptr);
    ~frmQuertix() override;

    EstadoPrincipal& estado() { return m_estado; }
    const Servicios& servicios() const { return m_servicios; }

private:
    void construir();
    void arrancar();

    Servicios m_servicios;
    EstadoPrincipal m_estado;
    CajaTextoRica* m_txtResultado = nullptr;
    QLineEdit* m_txtFont = nullptr;
};

} // namespace quertix
