#pragma once

#include "files/ResultadoArchivo.h"
#include "forms/ResultadoFormulario.h"
#include "platform/Dialogos.h"

#include <QString>
#include <QStringList>

// "Guardar .frm" without its dialogs: the checks, the merge and what the user is told, the same
// whether the window or the terminal asks for it.
namespace quertix {

inline const QString kArchivoIncorrecto = QStringLiteral("El archivo seleccionado es incorrecto");
inline const QString kErrorCopia = QStringLiteral("Error al copiar el archivo");
inline const QString kFormularioExtendido = QStringLiteral("Se adicionó correctamente el Código al Formulario ");
inline const QString kNoSeGuardo = QStringLiteral("No se pudo guardar el archivo.");
// What a merge or a save stopped by the user says: the file is exactly as it was.
inline const QString kFusionCancelada =
    QStringLiteral("Se canceló la adición del código; el formulario no se modificó.");
inline const QString kGuardadoCancelado = QStringLiteral("Se canceló el guardado; el archivo no se modificó.");

// The message of a merge or a save the user cancelled, naming the file.
Mensaje MensajeCancelado(const QString& ruta, const QString& texto);
// The message of a write that failed: what, where and why. The command that shows it then
// stops as if its dialog had been cancelled, so nothing that depends on the save happens.
Mensaje MensajeNoSeGuardo(const QString& ruta, const QString& motivo);
// The message that refuses to append code whose procedures the form already declares.
Mensaje MensajeProcedimientosRepetidos(const QString& formulario, const QStringList& procedimientos);
// The message that refuses to append code to a file the form reader refuses, with its reason.
Mensaje MensajeFormularioIlegible(const QString& ruta, const QString& motivo);
// The line added to the success message when some procedures were already in the form.
QString LineaYaEstaban(const QStringList& procedimientos);
// The message when every procedure of the pane is already in the form, as it is there.
Mensaje MensajeTodoYaEstaba(const QString& formulario, const QStringList& procedimientos);

enum class DesenlacePanel {
    Extendido,            // the form now ends with the procedures it lacked
    TodoYaEstaba,         // every procedure was there with the same text: nothing written
    Repetidos,            // a procedure is there with another text: nothing written
    Ilegible,             // the form reader refuses the file: nothing written
    ArchivoIncorrecto,    // the path names no existing regular file
    ErrorCopia,           // the form could not be extended; it is as it was
    TextoNoRepresentable, // a Windows-1252 form, and a character of the code it lacks; nothing touched
    Cancelado,            // stopped by the caller's Avance before the end; nothing touched
};

struct FusionDelPanel {
    DesenlacePanel desenlace = DesenlacePanel::ErrorCopia;
    // The form as it is afterwards, for Extendido and TodoYaEstaba (the appended procedures
    // included): what becomes the open form. As it was read otherwise.
    LecturaFormulario lectura;
    QStringList yaEstaban; // left out: the form holds them with the same text
    QStringList repetidos; // as the form writes them
    QString motivo;        // why, when a write failed or the form could not be read

    // The form holds the code now.
    bool contieneCodigo() const {
        return desenlace == DesenlacePanel::Extendido || desenlace == DesenlacePanel::TodoYaEstaba;
    }
};

// Appends code (handlers, lines joined with CR LF, as the pane holds them) to the form file. The
// file must be one the form reader takes; a procedure it holds with the same text is left out,
// one it holds with another text stops the merge with nothing written. The rest is
// FusionarFormulario, in the form's own line breaks and encoding. `avance` hears how far the
// merge is (FusionarFormularioLeyendo); its no ends it as Cancelado, the form as it was.
FusionDelPanel FusionarPanel(const QString& ruta, const QString& codigo, const AvanceArchivo& avance = {});

// What the user is told of a merge into the form at that path.
Mensaje MensajeDeFusion(const QString& ruta, const FusionDelPanel& fusion);

} // namespace quertix
