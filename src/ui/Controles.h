#pragma once

#include "ui/CajaNombre.h"

#include <QFont>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QTreeView;
class QWidget;

// The small pieces the main window is built of: fonts, named controls, the frames' tight
// margins and the name fields' lists of the open form's controls.
namespace quertix::controles {

inline QFont Fuente(const QString& familia, double puntos, bool negrita = false) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}
inline QFont FuenteControl() {
    return Fuente(QStringLiteral("Arial"), 8.25);
}

inline QString T(const char16_t* texto) {
    return QString::fromUtf16(texto);
}

// The controls take the font of the window's central part (FuenteControl) from their
// parents as they are made; only those with another font set one of their own. A font set
// on each control instead would make every one of them lay its text out again.
template <typename W> W* Control(W* w, const char* nombre, const QString& accesible = QString()) {
    w->setObjectName(QLatin1String(nombre));
    if (!accesible.isEmpty())
        w->setAccessibleName(accesible);
    return w;
}

QCheckBox* Casilla(const char* nombre, const QString& texto, QWidget* padre);
QRadioButton* Opcion(const char* nombre, const QString& texto, QWidget* padre, QButtonGroup* grupo);
QGroupBox* Grupo(const char* nombre, const QString& titulo, QWidget* padre);

// Tight margins: the window keeps its classic 792 x 516 client area.
template <typename L> L* Capa(L* capa) {
    capa->setContentsMargins(6, 4, 6, 4);
    capa->setSpacing(2);
    return capa;
}

// A list of the open form's controls in two columns, the name and what it is.
QTreeView* VistaDeControles(QWidget* padre);
// The name field inside an editable list of the open form's controls (see the .cpp for why).
QComboBox* ListaDeNombres(CajaNombre* campo, const char* nombre, QWidget* padre);
// The list's two views, once: its drop-down and the popup of its suggestions.
void VistasDeLista(QComboBox* lista);

} // namespace quertix::controles
