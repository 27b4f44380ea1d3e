#pragma once

// The floor of the start-up figures that counts the widgets: a copy of a main window made of
// the plain Qt classes its widgets derive from, with the same tree, layouts, texts, fonts,
// palettes, pictures, toolbar, menus and status bar, and none of its logic. The copy is taken
// from the real window each time the bench runs (its widgets are read through Qt's own
// properties), so it follows the window whenever the window changes; nothing is written here
// by hand about what the window holds.
//
// VolcarVentana writes the window, as it is once shown and idle, to a stream; CopiarVentana
// builds the copy from that stream, ready to be shown.

#include <QDataStream>
#include <QMainWindow>

#include <memory>

namespace banco {

void VolcarVentana(const QMainWindow& ventana, QDataStream& salida);
// Null, with the reason on stderr, when the stream is not a window written by VolcarVentana.
// widgetsOriginal, when given, receives ContarWidgets() of the original as it was written.
std::unique_ptr<QMainWindow> CopiarVentana(QDataStream& entrada, int* widgetsOriginal = nullptr);

// Every widget of the application, each window's internal parts included: what a copy should
// match the original in.
int ContarWidgets();

} // namespace banco
