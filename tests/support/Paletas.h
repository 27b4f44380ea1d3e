#pragma once

#include "ui/CajaTextoRica.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>

namespace quertix::pruebas {

// A dark desktop as the common dark themes paint it: near-black window and text boxes,
// light text.
inline QPalette PaletaOscura() {
    QPalette p;
    const QColor fondo(0x1e, 0x1e, 0x1e);
    const QColor texto(0xe6, 0xe6, 0xe6);
    for (const QPalette::ColorRole rol : {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
        p.setColor(rol, fondo);
    p.setColor(QPalette::Button, QColor(0x2d, 0x2d, 0x2d));
    for (const QPalette::ColorRole rol : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(rol, texto);
    return p;
}

// A dark desktop whose text boxes are darker than the window, as many dark themes set Fusion.
inline QPalette PaletaOscuraCamposHondos() {
    QPalette p = PaletaOscura();
    const QColor ventana(0x35, 0x35, 0x35);
    for (const QPalette::ColorRole rol : {QPalette::Window, QPalette::Button, QPalette::AlternateBase})
        p.setColor(rol, ventana);
    p.setColor(QPalette::Base, QColor(0x19, 0x19, 0x19));
    p.setColor(QPalette::Text, Qt::white);
    return p;
}

// A dark palette whose own text colours are dark too, as a half-made theme can leave them.
inline QPalette PaletaOscuraSinTextoClaro() {
    QPalette p = PaletaOscura();
    for (const QPalette::ColorRole rol : {QPalette::Text, QPalette::WindowText})
        p.setColor(rol, QColor(0x30, 0x30, 0x30));
    return p;
}

// Sets the application's palette and lets the windows pass it on to their controls, which Qt
// does through posted events.
inline void PonerPaleta(const QPalette& paleta) {
    QApplication::setPalette(paleta);
    QCoreApplication::sendPostedEvents();
}

// Every colour the pane's text is painted in, stretch by stretch: a stretch's own colour when
// it has one, otherwise the pane's text colour, which is what a plain-text box paints with.
inline QList<QColor> ColoresPintados(const CajaTextoRica& c) {
    QList<QColor> r;
    for (QTextBlock b = c.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            r.append(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                 : c.palette().color(QPalette::Text));
        }
    return r;
}

} // namespace quertix::pruebas
