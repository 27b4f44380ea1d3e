#include "ui/Controles.h"

#include "ui/ModeloControles.h"

#include "core/CamposNombre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeView>

namespace quertix::controles {

QCheckBox* Casilla(const char* nombre, const QString& texto, QWidget* padre) {
    return Control(new QCheckBox(texto, padre), nombre, texto);
}

QRadioButton* Opcion(const char* nombre, const QString& texto, QWidget* padre, QButtonGroup* grupo) {
    auto* o = Control(new QRadioButton(texto, padre), nombre, texto);
    // Left auto-exclusive, which is what makes a screen reader hear an option button and not a
    // check box; the group it joins decides what it excludes, since the two options of the
    // mode sit in different frames and the frame of the case options holds more than them.
    // Which option is selected is still the panel's business (sincronizarPanel).
    grupo->addButton(o);
    return o;
}

// A list of the open form's controls in two columns, the name and what it is: wide enough for
// both, one line each, no tree to open.
QTreeView* VistaDeControles(QWidget* padre) {
    auto* vista = new QTreeView(padre);
    vista->setHeaderHidden(true);
    vista->setRootIsDecorated(false);
    vista->setItemsExpandable(false);
    vista->setUniformRowHeights(true);
    vista->setAllColumnsShowFocus(true);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setTextElideMode(Qt::ElideNone);
    vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return vista;
}

// The name field inside an editable list of the open form's controls. The field stays the
// field (its alphabet, its keys, its right-click lock); the list around it is what a screen
// reader can reach, where a completer's popup is a window of its own that the accessible tree
// of the program leaves out. Typing still suggests, in a popup with the same two columns
// (VistasDeLista, made with the first form: a start without one pays for no item views). The
// model is the list's for its whole life: a new form refills it, and nothing is handed to Qt
// and freed again.
QComboBox* ListaDeNombres(CajaNombre* campo, const char* nombre, QWidget* padre) {
    auto* lista = Control(new QComboBox(padre), nombre, campo->accessibleName());
    lista->setLineEdit(campo);
    lista->setInsertPolicy(QComboBox::NoInsert);
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // As wide as the field was on its own: the row is the name's.
    lista->setSizePolicy(QSizePolicy::Expanding, lista->sizePolicy().verticalPolicy());
    lista->setMinimumContentsLength(12);
    auto* modelo = new ModeloControles(lista);
    lista->setModel(modelo);
    lista->setModelColumn(0);
    lista->setCurrentIndex(-1);
    // The field keeps the focus itself, as before it had a list around it: its keys reach it
    // first, and those it leaves (Alt+Down, F4, the arrows) go on to the list.
    campo->setFocusProxy(nullptr);
    lista->setFocusProxy(campo);
    // An entry chosen from the list is set as it is, past the field's own checks: a control of
    // the form may have a longer name than the field takes.
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo](const QString& texto) {
        const QString saneado = SaneadoNombre(texto);
        if (saneado != texto)
            campo->setText(saneado);
    });
    return lista;
}

// The list's two views, once: its drop-down and the popup of its suggestions.
void VistasDeLista(QComboBox* lista) {
    if (qobject_cast<QTreeView*>(lista->view()))
        return;
    lista->setView(VistaDeControles(lista));
    auto* completador = new QCompleter(lista->model(), lista);
    completador->setCompletionColumn(0);
    completador->setCaseSensitivity(Qt::CaseInsensitive);
    completador->setFilterMode(Qt::MatchContains);
    completador->setPopup(VistaDeControles(nullptr));
    completador->popup()->setAccessibleName(lista->accessibleName());
    lista->setCompleter(completador);
}

QGroupBox* Grupo(const char* nombre, const QString& titulo, QWidget* padre) {
    return Control(new QGroupBox(titulo, padre), nombre, titulo);
}

} // namespace quertix::controles
