/*
 * Shows a modal dialog that edits one manual character set and hands back the result as a new
 * TipoTextBox. The widgets hold no logic: a private PanelOpciones is loaded from the caller's set,
 * each click goes to it, and every button is then redrawn from its values and enabled flags. When
 * the user accepts, the result is read from that panel and not from the widgets. The panel must
 * therefore be loaded before the widgets are first synchronised, and the handlers connected before
 * the dialog runs.
 */
#include "ui/frmGenerarFormulario.h"

#include "core/ClasesFijas.h"
#include "core/PanelOpciones.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The editor of a whole-form row's manual set, apart from the table it is opened from.
namespace quertix {

namespace {
QString T(const char16_t* t) {
    return QString::fromUtf16(t);
}
} // namespace

// Blocks until the dialog closes. Both inputs are const and the work is done on copies, so
// cancelling, which returns nullopt, leaves the caller's set and the window's state as they were.
std::optional<TipoTextBox> EditarTipoManual(QWidget* padre, const EstadoPrincipal& clases, const TipoTextBox& actual) {
    // The option panel's own code decides what each click does and what is enabled, over a
    // state of its own that holds the same classes as the window's.
    EstadoPrincipal e;
    e.sLetrasTildeMayMin = clases.sLetrasTildeMayMin;
    e.sLetrasTildeMin = clases.sLetrasTildeMin;
    e.sLetrasTildeMay = clases.sLetrasTildeMay;
    e.sLetrasMayMin = clases.sLetrasMayMin;
    e.sLetrasMin = clases.sLetrasMin;
    e.sLetrasMay = clases.sLetrasMay;
    e.sNumeros = clases.sNumeros;
    e.sOperadores = clases.sOperadores;
    e.sSignos = clases.sSignos;
    PanelOpciones panel(e);
    // The row being edited may not be manual yet; the copy is marked so before it is loaded into
    // the panel.
    TipoTextBox inicial = actual;
    inicial.manual = true;
    AplicarEleccion(panel, e, {inicial});

    QDialog d(padre);
    d.setObjectName(QStringLiteral("frmTipoManual"));
    d.setWindowTitle(T(u"Tipo manual"));
    auto* rejilla = new QGridLayout(&d);
    using C = PanelOpciones::Casilla;
    using O = PanelOpciones::Opcion;
    // Ties a button to the panel member that governs it. A pointer to member lets one loop serve
    // check boxes and option buttons alike.
    struct Enlace {
        QAbstractButton* boton;
        ControlBinario PanelOpciones::*control;
    };
    std::vector<Enlace> enlaces;
    const auto agregar = [&](QAbstractButton* b, ControlBinario PanelOpciones::*control, int fila, int columna) {
        rejilla->addWidget(b, fila, columna);
        enlaces.push_back({b, control});
    };
    auto* letras = new QCheckBox(T(u"Aceptar datos Literales (a,b,c,d,...)"), &d);
    auto* mayMin = new QRadioButton(T(u"May\u00FAsculas y Min\u00FAsculas"), &d);
    auto* may = new QRadioButton(T(u"Solo May\u00FAsculas"), &d);
    auto* min = new QRadioButton(T(u"Solo Min\u00FAsculas"), &d);
    auto* tilde = new QCheckBox(T(u"Aceptar el tilde. (\u00E1,\u00C1,\u00FA,\u00FC,...)"), &d);
    auto* espacios = new QCheckBox(T(u"Aceptar espacios."), &d);
    auto* numeros = new QCheckBox(T(u"Aceptar datos Num\u00E9ricos (1234567890)."), &d);
    auto* operadores = new QCheckBox(T(u"Aceptar Operadores (+,-,/,*,<,>,%,...)"), &d);
    auto* signos = new QCheckBox(T(u"Aceptar Signos Literales (\u00BF,?,\u00A1,!,(,),...)"), &d);
    agregar(letras, &PanelOpciones::chkLetras, 0, 0);
    agregar(mayMin, &PanelOpciones::optMayMin, 1, 0);
    agregar(may, &PanelOpciones::optMay, 2, 0);
    agregar(min, &PanelOpciones::optMin, 3, 0);
    agregar(tilde, &PanelOpciones::chkTilde, 4, 0);
    agregar(espacios, &PanelOpciones::chkEspacios, 5, 0);
    agregar(numeros, &PanelOpciones::chkNumeros, 0, 1);
    agregar(operadores, &PanelOpciones::chkOperadores, 1, 1);
    agregar(signos, &PanelOpciones::chkLiterales, 2, 1);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so the panel could not
    // show all three options off. With exclusion disabled, what is selected comes from the panel
    // alone.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(mayMin), static_cast<QAbstractButton*>(may),
                               static_cast<QAbstractButton*>(min)})
        b->setAutoExclusive(false);
    auto* etiqueta = new QLabel(T(u"Otros caracteres:"), &d);
    auto* manual = new QLineEdit(panel.txtManual.texto, &d);
    manual->setObjectName(QStringLiteral("txtManualFila"));
    manual->setMaxLength(100);
    etiqueta->setBuddy(manual);
    rejilla->addWidget(etiqueta, 3, 1);
    rejilla->addWidget(manual, 4, 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    botones->button(QDialogButtonBox::Ok)->setText(T(u"Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(T(u"Cancelar"));
    rejilla->addWidget(botones, 6, 0, 1, 2);
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);

    // Copies the panel into the buttons, never the other way. Signals are blocked so that setting
    // a state by code is not announced as a change.
    const auto sincronizar = [&] {
        for (const Enlace& en : enlaces) {
            const QSignalBlocker bloqueo(en.boton);
            en.boton->setChecked((panel.*(en.control)).valor);
            en.boton->setEnabled((panel.*(en.control)).habilitado);
        }
    };
    const std::pair<QAbstractButton*, C> casillas[] = {{letras, C::Letras},         {tilde, C::Tilde},
                                                       {espacios, C::Espacios},     {numeros, C::Numeros},
                                                       {operadores, C::Operadores}, {signos, C::Literales}};
    // The handlers capture locals by reference, which holds because exec() runs inside this
    // function; c is copied, since it differs on each turn of the loop.
    for (const auto& [b, c] : casillas)
        QObject::connect(b, &QAbstractButton::clicked, &d, [&, c = c](bool marcada) {
            panel.clicCasilla(c, marcada);
            sincronizar();
        });
    const std::pair<QAbstractButton*, O> opciones[] = {{mayMin, O::MayMin}, {may, O::May}, {min, O::Min}};
    // Without auto-exclusion, clicking an option that is already checked makes Qt uncheck it; the
    // sincronizar() that follows puts back whatever the panel says.
    for (const auto& [b, o] : opciones)
        QObject::connect(b, &QAbstractButton::clicked, &d, [&, o = o] {
            panel.elegirOpcion(o);
            sincronizar();
        });
    // Connected after the field received its initial text, so only later edits reach the panel.
    // The buttons are not refreshed here.
    QObject::connect(manual, &QLineEdit::textChanged, &d, [&](const QString& t) { panel.cambiarManual(t); });
    sincronizar();
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;

    TipoTextBox t;
    t.manual = true;
    t.letras = panel.chkLetras.valor;
    // MayMin is also the fallback: with optMay and optMin both off, the case is MayMin even if
    // optMayMin is off too.
    t.caso = panel.optMay.valor ? CasoLetras::May : panel.optMin.valor ? CasoLetras::Min : CasoLetras::MayMin;
    t.tilde = panel.chkTilde.valor;
    t.espacios = panel.chkEspacios.valor;
    t.numeros = panel.chkNumeros.valor;
    t.operadores = panel.chkOperadores.valor;
    t.signos = panel.chkLiterales.valor;
    t.caracteres = panel.txtManual.texto;
    // The dialog has no control for these two values, so they pass through from the set it was
    // given.
    t.numeroBienFormado = actual.numeroBienFormado;
    t.decimales = actual.decimales;
    return t;
}

} // namespace quertix
