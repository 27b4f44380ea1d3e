#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QObject;

// Quertix from a terminal: the subcommands (generar, revisar), --help and --version, and the
// way to the window, which lives in a module of its own so that none of these paths loads a
// library of the desktop. Qt Core alone.
namespace quertix {

// The answer to a command line: the exit status, the bytes for standard output (generated code
// goes out as it would be saved) and the text for standard error.
struct RespuestaTerminal {
    int estado = 0;
    QByteArray salida;
    QString errores;
};

// The exit statuses.
inline constexpr int kSalidaBien = 0;
inline constexpr int kSalidaRechazo = 1; // generar refused or the merge failed; revisar: a TextBox lacks KeyPress
inline constexpr int kSalidaUso = 2;     // wrong options; revisar: a file that cannot be read

// True when the first argument names a subcommand.
bool EsOrden(const QString& argumento);

// Runs a subcommand: argumentos[0] is its name.
RespuestaTerminal EjecutarOrden(const QStringList& argumentos);

// "quertix generar ...": one handler to standard output, or merged into a form (--formulario).
RespuestaTerminal OrdenGenerar(const QStringList& opciones);
// "quertix formulario FORMULARIO": every TextBox of a form at once, as the whole-form dialog
// guesses them or as a rules file says, merged into it (or only said, with --simular).
RespuestaTerminal OrdenFormulario(const QStringList& opciones);
// "quertix revisar RUTA...": which TextBoxes of forms, projects and folders have which handlers.
RespuestaTerminal OrdenRevisar(const QStringList& opciones);

// Reads the arguments after the program's name when they name no subcommand: --help and
// --version are answered without a display, and anything the program does not take is refused
// with status 2 instead of being silently ignored. Qt's own options (-style, -platform, ...)
// are let through for QApplication. Nothing when the window is to open.
std::optional<RespuestaTerminal> LeerArgumentos(const QStringList& argumentos);

// True when there is a display to open the window on; otherwise says so in one line on
// standard error, so that Qt does not abort with a long message.
bool HayPantalla();

// Called with the window before it is first shown (the bench uses it to see it idle).
using AlAbrirVentana = void (*)(QObject* ventana);

// Loads the window's module (beside the program, or where the build left it) and runs the
// window in it until it closes: its exit status. A missing or broken module is said on
// standard error, with status 1.
int AbrirVentana(int argc, char* argv[], AlAbrirVentana alAbrir = nullptr);

// The whole program: a subcommand, --help or --version in the terminal, or the window.
int Principal(int argc, char* argv[]);

} // namespace quertix
