/*
 * Models the option panel's controls and turns their clicks into changes of the state in m_e. User
 * input enters through clicCasilla, elegirOpcion, elegirTipo or cambiarManual; the first two end
 * in click, which runs the handler for that control. Handlers change other controls through
 * fijarCasilla and seleccionarOpcion, which raise a further click only when the control really
 * changes. Because such a nested click can write to m_e, a handler's own final assignments have to
 * come after it.
 */
#include "core/PanelOpciones.h"

#include "core/ClasesFijas.h"

namespace quertix {

ControlBinario& PanelOpciones::casilla(Casilla c) {
    switch (c) {
    case Casilla::Letras:
        return chkLetras;
    case Casilla::Tilde:
        return chkTilde;
    case Casilla::Espacios:
        return chkEspacios;
    case Casilla::Numeros:
        return chkNumeros;
    case Casilla::Operadores:
        return chkOperadores;
    case Casilla::Literales:
        return chkLiterales;
    case Casilla::CopyPaste:
        return chkCopyPaste;
    case Casilla::Mensaje:
        return chkMensaje;
    }
    return chkMensaje;
}

ControlBinario& PanelOpciones::opcion(Opcion o) {
    switch (o) {
    case Opcion::Auto:
        return optAuto;
    case Opcion::Manual:
        return optManual;
    case Opcion::MayMin:
        return optMayMin;
    case Opcion::May:
        return optMay;
    case Opcion::Min:
        return optMin;
    }
    return optAuto;
}

// Raises the click even when the box already holds this value, unlike fijarCasilla.
void PanelOpciones::clicCasilla(Casilla c, bool marcada) {
    casilla(c).valor = marcada;
    click(c);
}

// The click runs only when the value differs, so setting Tilde to true when it is already true
// leaves m_e untouched.
void PanelOpciones::fijarCasilla(Casilla c, bool marcada) {
    ControlBinario& control = casilla(c);
    if (control.valor == marcada)
        return;
    control.valor = marcada;
    click(c);
}

void PanelOpciones::elegirOpcion(Opcion o) {
    seleccionarOpcion(o);
}

// An option already selected returns before the click, so a caller that depends on the click's
// effect must apply it itself, as clickChkLetras does.
void PanelOpciones::seleccionarOpcion(Opcion o) {
    ControlBinario& control = opcion(o);
    if (control.valor)
        return;
    // Options of one group exclude each other; only the newly selected one raises Click.
    if (o == Opcion::Auto || o == Opcion::Manual) {
        optAuto.valor = optManual.valor = false;
    } else {
        optMayMin.valor = optMay.valor = optMin.valor = false;
    }
    control.valor = true;
    click(o);
}

void PanelOpciones::click(Casilla c) {
    switch (c) {
    case Casilla::Letras:
        clickChkLetras();
        break;
    case Casilla::Tilde:
    case Casilla::Espacios:
        clickTildeEspacios();
        break;
    case Casilla::Numeros:
        // Unchecking stores an empty string, so the slot then counts as assigned, though it reads
        // the same as an unset one.
        m_e.vNumeros = chkNumeros.valor ? m_e.sNumeros : QString();
        break;
    case Casilla::Operadores:
        m_e.vOperadores = chkOperadores.valor ? m_e.sOperadores : QString();
        break;
    case Casilla::Literales:
        m_e.sSignosElegidos = chkLiterales.valor ? m_e.sSignos : QString();
        break;
    case Casilla::CopyPaste:
        m_e.bNoCopiarPegar = chkCopyPaste.valor;
        break;
    case Casilla::Mensaje:
        m_e.bMensaje = chkMensaje.valor;
        break;
    }
}

void PanelOpciones::click(Opcion o) {
    switch (o) {
    case Opcion::Auto:
        clickOptAuto();
        break;
    case Opcion::Manual:
        clickOptManual();
        break;
    case Opcion::MayMin:
    case Opcion::May:
    case Opcion::Min:
        letrasDe(o);
        break;
    }
}

// The case and the Tilde box together pick one of six classes: May with Tilde checked gives
// sLetrasTildeMay. The default branch serves Min.
void PanelOpciones::letrasDe(Opcion caso) {
    const bool tilde = chkTilde.valor;
    const bool espacios = chkEspacios.valor;
    QString clase;
    switch (caso) {
    case Opcion::MayMin:
        clase = tilde ? m_e.sLetrasTildeMayMin : m_e.sLetrasMayMin;
        break;
    case Opcion::May:
        clase = tilde ? m_e.sLetrasTildeMay : m_e.sLetrasMay;
        break;
    default:
        clase = tilde ? m_e.sLetrasTildeMin : m_e.sLetrasMin;
        break;
    }
    // Trimming drops the class's one trailing space, so the set then holds no space.
    m_e.vLetras = espacios ? clase : clase.trimmed();
}

// Recomputes vLetras for the selected case without looking at whether Letras is checked, so
// unchecking Letras has to clear vLetras afterwards.
void PanelOpciones::clickTildeEspacios() {
    if (optMayMin.valor)
        letrasDe(Opcion::MayMin);
    else if (optMay.valor)
        letrasDe(Opcion::May);
    else if (optMin.valor)
        letrasDe(Opcion::Min);
    // No case chosen yet: the letters stay as they are.
}

void PanelOpciones::clickChkLetras() {
    if (chkLetras.valor) {
        seleccionarOpcion(Opcion::MayMin);
        // Needed when MayMin was already selected: seleccionarOpcion then raises no click, and
        // vLetras would keep its previous value.
        m_e.vLetras = m_e.sLetrasTildeMayMin;
        optMayMin.habilitado = true;
        optMay.habilitado = true;
        optMin.habilitado = true;
        chkTilde.habilitado = true;
        chkEspacios.habilitado = true;
    } else {
        optMayMin.habilitado = false;
        optMay.habilitado = false;
        optMin.habilitado = false;
        chkTilde.habilitado = false;
        fijarCasilla(Casilla::Tilde, true);
        chkEspacios.habilitado = false;
        fijarCasilla(Casilla::Espacios, true);
        // Has to stay last: checking Tilde or Espacios above can run letrasDe, which fills vLetras
        // again.
        m_e.vLetras = QString();
    }
}

void PanelOpciones::clickOptAuto() {
    cmbTipos.habilitado = true;
    CargarTipos();
    label4Habilitado = true;
    chkNumeros.habilitado = false;
    fijarCasilla(Casilla::Letras, false);
    clickChkLetras(); // once more directly, so the unchecked branch always runs
    chkLetras.habilitado = false;
    chkOperadores.habilitado = false;
    chkLiterales.habilitado = false;
    txtManual.habilitado = false;
}

// Emptying the list makes elegirTipo refuse every index until CargarTipos runs again, and the
// chosen preset is dropped at the end. Letras starts unchecked, so the case options stay disabled
// until it is checked.
void PanelOpciones::clickOptManual() {
    cmbTipos.elementos.clear();
    cmbTipos.elegido = -1;
    cmbTipos.habilitado = false;
    label4Habilitado = false;
    chkNumeros.habilitado = true;
    fijarCasilla(Casilla::Letras, false);
    clickChkLetras();
    chkLetras.habilitado = true;
    chkOperadores.habilitado = true;
    chkLiterales.habilitado = true;
    txtManual.habilitado = true;
    m_e.sTipoElegido = QString();
}

// An index outside the list, such as -1, or 6 with the six names loaded, leaves both the selection
// and sTipoElegido as they were.
void PanelOpciones::elegirTipo(int indice) {
    if (indice < 0 || indice >= cmbTipos.elementos.size())
        return;
    cmbTipos.elegido = indice;
    const QString& t = cmbTipos.elementos.at(indice);
    // Exact, case-sensitive comparison in the list's order; anything else changes nothing.
    if (t == fijas::nombreLiteral())
        m_e.sTipoElegido = m_e.sTipoLiteral;
    else if (t == fijas::nombreLiteralSimbolos())
        m_e.sTipoElegido = m_e.sTipoLiteralSimbolos;
    else if (t == fijas::nombreEnteros())
        m_e.sTipoElegido = m_e.sTipoEnteros;
    else if (t == fijas::nombreDecimales())
        m_e.sTipoElegido = m_e.sTipoDecimales;
    else if (t == fijas::nombreEmail())
        m_e.sTipoElegido = m_e.sTipoEmail;
    else if (t == fijas::nombrePassword())
        m_e.sTipoElegido = m_e.sTipoPassword;
}

void PanelOpciones::cambiarManual(const QString& texto) {
    txtManual.texto = texto;
    m_e.sManual = texto;
}

void PanelOpciones::CargarTipos() {
    cmbTipos.elementos = QStringList{fijas::nombreLiteral(),   fijas::nombreLiteralSimbolos(), fijas::nombreEnteros(),
                                     fijas::nombreDecimales(), fijas::nombreEmail(),           fijas::nombrePassword()};
    cmbTipos.elegido = -1;
}

// A callback, when given, runs before anything is reset, so it still finds the old options in
// place. The choice between Auto and Manual is kept.
void PanelOpciones::LimpiarOpciones(const std::function<void()>& moverNombres) {
    if (moverNombres)
        moverNombres();
    fijarCasilla(Casilla::Letras, false);
    optMayMin.habilitado = false;
    optMay.habilitado = false;
    optMin.habilitado = false;
    fijarCasilla(Casilla::Numeros, false);
    fijarCasilla(Casilla::Operadores, false);
    fijarCasilla(Casilla::Literales, false);
    fijarCasilla(Casilla::CopyPaste, false);
    fijarCasilla(Casilla::Mensaje, false);
    if (!txtManual.texto.isEmpty())
        cambiarManual(QString());
    // Cleared directly as well, because fijarCasilla raises no click for a box that was already
    // unchecked and would leave its field as it was.
    m_e.vLetras = QString();
    m_e.vNumeros = QString();
    m_e.vOperadores = QString();
    m_e.sSignosElegidos = QString();
    m_e.sTipoElegido = QString();
    m_e.sManual = QString();
    CargarTipos();
}

} // namespace quertix
