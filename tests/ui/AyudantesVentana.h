#pragma once

// What the window tests share: the texts they compare, the clicks and Tab walks they make, and the
// small form of their own that they open.

#include "VentanaPrueba.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace quertix::pruebas {

inline QString T(const char16_t* s) {
    return QString::fromUtf16(s);
}
inline const QString kAtencion = T(u"Atenci\u00f3n");

// A click where a check box or option reacts: on its indicator, not in the middle of a wide row.
inline void Clic(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
}

// The next control that Tab reaches.
inline QWidget* SiguienteTab(QWidget* w) {
    // The editor inside a spin box is the box's own stop, not one of its own.
    do {
        w = w->nextInFocusChain();
    } while (!((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) ||
             qobject_cast<QAbstractSpinBox*>(w->parentWidget()));
    return w;
}

inline QString TextoDe(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return QString();
}

// A small form of our own: a TextBox and a control array inside a frame, a button, a label,
// and a KeyPress the form already has.
inline const QByteArray kFormularioDatos = "VERSION 5.00\r\n"
                                           "Begin VB.Form frmDatos\r\n"
                                           "   Caption         =   \"Datos\"\r\n"
                                           "   Begin VB.Frame Frame1\r\n"
                                           "      Begin VB.TextBox txtEdad\r\n"
                                           "         Height          =   285\r\n"
                                           "      End\r\n"
                                           "      Begin VB.TextBox txtDato\r\n"
                                           "         Index           =   0\r\n"
                                           "      End\r\n"
                                           "      Begin VB.TextBox txtDato\r\n"
                                           "         Index           =   1\r\n"
                                           "      End\r\n"
                                           "   End\r\n"
                                           "   Begin VB.CommandButton cmdAceptar\r\n"
                                           "      Caption         =   \"Aceptar\"\r\n"
                                           "   End\r\n"
                                           "   Begin VB.Label lblNombre\r\n"
                                           "   End\r\n"
                                           "End\r\n"
                                           "Attribute VB_Name = \"frmDatos\"\r\n"
                                           "Private Sub txtEdad_KeyPress(KeyAscii As Integer)\r\n"
                                           "End Sub\r\n";

inline QString EscribirFormulario(const QTemporaryDir& dir, const QByteArray& bytes = kFormularioDatos) {
    const QString ruta = QDir(dir.path()).filePath("frmDatos.frm");
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return ruta;
}

inline void AbrirDesdeMenu(VentanaPrueba& v, const QString& ruta) {
    v.dialogos->archivos = {ruta};
    v.w->findChild<QAction*>("abrirFormulario")->trigger();
}

inline QStringList Ofrecidos(QLineEdit* campo, int rol, int columna = 0) {
    QStringList r;
    QAbstractItemModel* m = campo->completer() ? campo->completer()->model() : nullptr;
    for (int i = 0; m && i < m->rowCount(); ++i)
        r << m->index(i, columna).data(rol).toString();
    return r;
}

// Every text of the window's accessible tree, as an assistive technology walks it from the
// window down (a popup window of its own is not in it).
inline void TextosAccesibles(QAccessibleInterface* i, QStringList& textos, int profundidad = 0) {
    if (!i || profundidad > 40)
        return;
    textos << i->text(QAccessible::Name);
    for (int n = 0; n < i->childCount(); ++n)
        TextosAccesibles(i->child(n), textos, profundidad + 1);
}

} // namespace quertix::pruebas
