#pragma once

#include "app/Contexto.h"
#include "app/OfertaControles.h"
#include "core/EstadoPrincipal.h"
#include "core/PanelOpciones.h"
#include "ui/AccionesVentana.h"
#include "ui/Servicios.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolBar;

namespace quertix {

class CajaManual;
class GuardianRecuperacion;
class CajaPrueba;
class CajaNombre;
class CajaTextoRica;
class CampoVentana;
class PanelVentana;

// The program's one working window. It owns the state record and the controls, wires them
// to the handlers of the other folders, routes the toolbar and the menus, and keeps the
// close order; the logic of each command lives with its own folder.
class frmQuertix : public QMainWindow {
    Q_OBJECT
public:
    explicit frmQuertix(Servicios servicios = {}, QWidget* padre = nullptr);
    ~frmQuertix() override;

    EstadoPrincipal& estado() { return m_estado; }
    PanelOpciones& panel() { return m_panel; }
    Contexto& contexto() { return *m_contexto; }

    // Toolbar entry by its 1-based index (separators included), as the menus address them.
    QAction* boton(int indice) const;
    // The toolbar button of a command.
    QAction* accion(Comando comando) const;
    // The toolbar's click handling: runs the command named by the button's caption.
    void despachar(QAction* boton);
    // The Click of the Generate button, also run by the toolbar's "Generar".
    void cmdGenerar_Click();

    // SIGTERM, SIGHUP, SIGINT: the close without questions. The settings are written and the
    // recovery file holds the unsaved pane (or is gone when there is none); then the event loop
    // ends with 128 + the signal's number, as a shell reports a signal.
    void cerrarPorSenal(int senal);
    // Opens the form the program was started with, as Abrir .frm would.
    void abrirFormularioDe(const QString& ruta);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void construir();
    void construirBarra();
    void construirMenus();
    void ejecutar(Comando comando);
    // "Generar para el formulario...": its dialog, over the open form.
    void generarParaElFormulario();
    void conectar();
    void ordenarTabulacion();
    void arrancar();

    // Shows the panel's values and enabled states on its widgets.
    void sincronizarPanel();
    // The result pane's Change.
    void txtResultado_Change();
    // The name field's LostFocus.
    void txtNombre_LostFocus();
    void acercaQuertix_Click();
    // Shows the open form in the status bar and offers its controls in the name fields.
    void mostrarFormulario();
    // One name list refilled with what the open form offers; the typed name stays.
    void llenarLista(QComboBox* lista, const QList<ControlOfrecido>& ofrecidos);
    // The test bench: the sample decided by the set Generate would use now.
    void actualizarBanco();
    // The settings, as every close writes them.
    void guardarAjustes();
    // The recovery file follows the pane a short while after each change, off this thread.
    void programarRecuperacion();
    void actualizarRecuperacion();
    // The end of the run: the recovery file kept up to date (conservar) or removed, and no
    // request after this one changes it.
    void terminarRecuperacion(bool conservar);
    // The close that asks nothing: the settings written, the recovery file kept up to date and
    // sealed. False when the run was already closed so.
    bool cerrarEnOrden();
    // At start: a recovery file some earlier run left is offered back.
    void ofrecerRecuperacion();

    Servicios m_servicios;
    EstadoPrincipal m_estado;
    PanelOpciones m_panel{m_estado};
    DialogoComun m_cdGuardar;
    std::unique_ptr<PanelVentana> m_panelVentana;
    std::unique_ptr<CampoVentana> m_campoNombre;
    std::unique_ptr<CampoVentana> m_campoEnter;
    std::unique_ptr<Contexto> m_contexto;
    std::unique_ptr<GuardianRecuperacion> m_recuperacion;
    QTimer* m_temporizadorRecuperacion = nullptr;

    // Controls, by the names the form gives them.
    CajaNombre* txtNombre = nullptr;
    CajaNombre* txtEnter = nullptr;
    QComboBox* cmbNombre = nullptr; // txtNombre's list of the open form's TextBoxes
    QComboBox* cmbEnter = nullptr;  // txtEnter's list of the controls that take the focus
    QAbstractButton* chkCopyPaste = nullptr;
    QAbstractButton* chkMensaje = nullptr;
    QAbstractButton* chkFiltrarPegado = nullptr;
    QAbstractButton* chkNumeroBienFormado = nullptr;
    QSpinBox* spnDecimales = nullptr;
    QAbstractButton* optAuto = nullptr;
    QAbstractButton* optManual = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbTipos = nullptr;
    QAbstractButton* chkNumeros = nullptr;
    QAbstractButton* chkLetras = nullptr;
    QAbstractButton* optMayMin = nullptr;
    QAbstractButton* optMay = nullptr;
    QAbstractButton* optMin = nullptr;
    QButtonGroup* m_grupoModo = nullptr; // optAuto, optManual
    QButtonGroup* m_grupoCaso = nullptr; // optMayMin, optMay, optMin
    QAbstractButton* chkTilde = nullptr;
    QAbstractButton* chkEspacios = nullptr;
    CajaManual* txtManual = nullptr;
    QAbstractButton* chkOperadores = nullptr;
    QAbstractButton* chkLiterales = nullptr;
    QPushButton* cmdGenerar = nullptr;
    CajaPrueba* txtProbar = nullptr;
    QLineEdit* txtRechazados = nullptr;
    QLineEdit* txtConCtrlV = nullptr;
    QLineEdit* txtSinTeclado = nullptr;
    QLabel* lblRutas = nullptr;
    CajaTextoRica* txtResultado = nullptr;
    QLineEdit* txtFont = nullptr;
    QToolBar* TBTextBox = nullptr;
    std::vector<QAction*> m_botones;                      // index 0 is toolbar button 1
    std::array<QAction*, kCantidadComandos> m_acciones{}; // by Comando
    QAction* guardar = nullptr;
    QAction* limpiar = nullptr;
    QAction* salir = nullptr;
    QAction* acercaQuertix = nullptr;
    QAction* abrirFormulario = nullptr;
    QAction* generarFormulario = nullptr;
    QLabel* lblFormulario = nullptr;

    struct Enlace {
        QAbstractButton* boton;
        ControlBinario PanelOpciones::*control;
    };
    std::vector<Enlace> m_enlaces;
};

} // namespace quertix
