#pragma once

// The program's terminal side as each system has it: its arguments, its own folder, whether a
// window can open, and the bytes it writes, so that accents read right on a Linux terminal and
// in a Windows console alike.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace quertix::consola {

// The arguments after the program's name, as the user typed them.
QStringList argumentos(int argc, char* argv[]);
// The folder of the program's own file, with the links that lead to it resolved.
QString carpetaDelPrograma();
// Whether a window could be shown; false, after saying why on standard error, when not.
bool hayPantalla();
// Just before the window opens: on Windows, a console that was made for this program alone (it
// was started from the start menu or Explorer, being a console program) goes away, so that no
// empty black window stands behind Quertix's. A console the user typed the command in stays.
void antesDeLaVentana();
// A text as the program writes it to standard output or error: the locale's encoding on
// Linux, UTF-8 on Windows.
QByteArray bytes(const QString& texto);
// The text of bytes made by bytes(), as a reader of the program's output decodes them.
QString texto(const QByteArray& bytes);
// Writes bytes made by bytes(): to a Windows console as its own characters, to a file or a
// pipe as they are. False when they could not all be written.
bool escribir(std::FILE* flujo, const QByteArray& bytes);

} // namespace quertix::consola
