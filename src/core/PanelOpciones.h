#pragma once

#include "core/EstadoPrincipal.h"

#include <QStringList>

#include <functional>

namespace quertix {

// One check box or option button as the panel's logic sees it.
struct ControlBinario {
    bool valor = false;
    bool habilitado = true;
};

// The option panel: the values and enabled states of its controls and the handlers that
// turn the user's choices into the components of the accepted set. The window only mirrors
// these values on its widgets and reports the user's clicks; setting a value here in code
// runs that control's Click right away when the value changes, as the form's own controls do.
class PanelOpciones {
public:
    enum class Casilla { Letras, Tilde, Espacios, Numeros, Operadores, Literales, CopyPaste, Mensaje };
    enum class Opcion { Auto, Manual, MayMin, May, Min };

    explicit PanelOpciones(EstadoPrincipal& estado) : m_e(estado) {
        chkTilde = {true, false};
        chkEspacios = {true, false};
        optMayMin.habilitado = optMay.habilitado = optMin.habilitado = false;
    }

    ControlBinario optAuto, optManual;
    ControlBinario chkLetras, optMayMin, optMay, optMin, chkTilde, chkEspacios;
    ControlBinario chkNumeros, chkOperadores, chkLiterales, chkCopyPaste, chkMensaje;
    struct Lista {
        QStringList elementos;
        int elegido = -1; // no item chosen
        bool habilitado = true;
    } cmbTipos;
    bool label4Habilitado = true;
    struct Texto {
        QString texto;
        bool habilitado = true;
    } txtManual;

    bool modoManual() const { return optManual.valor; }

    // The user ticked or cleared a box (its new value).
    void clicCasilla(Casilla c, bool marcada);
    // The user selected an option button.
    void elegirOpcion(Opcion o);
    // The user picked an item of the preset list.
    void elegirTipo(int indice);
    // The text of the manual characters box changed.
    void cambiarManual(const QString& texto);

    // Values set in code: each runs the control's Click when the value changes.
    void fijarCasilla(Casilla c, bool marcada);
    void seleccionarOpcion(Opcion o);

    void CargarTipos();
    // Resets the panel after a generation. moverNombres copies the Enter target into the
    // name field and empties the Enter target (the panel does not own those fields).
    void LimpiarOpciones(const std::function<void()>& moverNombres);

    // The Click handlers, callable directly as the form does.
    void clickChkLetras();

private:
    ControlBinario& casilla(Casilla c);
    ControlBinario& opcion(Opcion o);
    void click(Casilla c);
    void click(Opcion o);
    void clickTildeEspacios();
    void letrasDe(Opcion caso);
    void clickOptAuto();
    void clickOptManual();

    EstadoPrincipal& m_e;
};

} // namespace quertix
