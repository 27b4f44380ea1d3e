#pragma once

#include "files/ResultadoArchivo.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quertix {

// The comment line written above the appended result.
inline const QString kBannerQuertix = QStringLiteral(
    "'///////////////////////////////////CODIGO GENERADO POR QUERTIX///////////////////////////////////");

// The working copy's name, in the form file's folder.
inline const QString kTemporalFormulario = QStringLiteral("TempForm.txt");

// Why a merge stops when the folder already holds a "TempForm.txt" that is not a leftover of
// ours, why it is not removed, and what to do about it.
inline QString MotivoTemporalExistente() {
    return QStringLiteral("Ya existe %1 en la carpeta del formulario; b\u00F3rrelo o c\u00E1mbiele el nombre y "
                          "vuelva a intentarlo. No se toca porque no es una copia que Quertix dejara a medias.")
        .arg(kTemporalFormulario);
}
// The same on a file system that keeps no marks, where a leftover of ours cannot be told.
inline QString MotivoTemporalSinMarcas() {
    return QStringLiteral("Ya existe %1 en la carpeta del formulario; b\u00F3rrelo o c\u00E1mbiele el nombre y "
                          "vuelva a intentarlo. No se toca porque este sistema de archivos no guarda la marca con "
                          "la que Quertix reconoce las copias que dej\u00F3 a medias.")
        .arg(kTemporalFormulario);
}
// When another merge of ours is writing it right now.
inline QString MotivoTemporalEnUso() {
    return QStringLiteral("Otro Quertix est\u00E1 usando %1 en la carpeta del formulario; espere a que termine y "
                          "vuelva a intentarlo.")
        .arg(kTemporalFormulario);
}

struct LecturaFormulario;

// How the appended part is written: as the form it goes into is, so that the form keeps one
// kind of line break and one encoding.
struct FormaDelAnexo {
    bool soloLf = false; // LF alone (a form as git leaves it on Linux); otherwise CR LF, as Visual Basic writes
    bool utf8 = false;   // UTF-8 (a form an editor saved so); otherwise Windows-1252, as Visual Basic writes

    bool operator==(const FormaDelAnexo& o) const { return soloLf == o.soloLf && utf8 == o.utf8; }
};

// The form a reading saw: LF when more of its lines end with LF alone than with CR LF (so a
// form with no line break, or as many of each, gets CR LF); UTF-8 when the whole file is
// valid UTF-8 with some character outside ASCII. Anything else gets what Visual Basic writes.
FormaDelAnexo FormaDelFormulario(const LecturaFormulario& lectura);

// The bytes a text is appended as: each CR LF of it an LF for an LF form, in the form's
// encoding. Nothing when the encoding is Windows-1252 and the text has a character it lacks.
std::optional<QByteArray> BytesDelAnexo(const QString& texto, const FormaDelAnexo& forma);

enum class DesenlaceFusion {
    Extendido,            // the form file now ends with the appended part
    ArchivoIncorrecto,    // the path names no existing regular file
    ErrorCopia,           // the form file could not be extended; it is as it was
    TextoNoRepresentable, // a Windows-1252 form, and a character of the text it lacks; nothing touched
    Detenida,             // the caller decided on the form as read not to append; nothing touched
    Cancelada,            // the caller's Avance stopped the merge; nothing touched
};

struct ResultadoFusion {
    DesenlaceFusion desenlace = DesenlaceFusion::ErrorCopia;
    QString motivo; // why, when it did not extend the file
};

// Appends a line break, the banner, a line break and the text to the form file, keeping every
// byte it held, whatever they are. The line breaks and the text are written in the form the
// caller read the file to have (BytesDelAnexo); by default CR LF and Windows-1252, as Visual
// Basic writes, byte for byte what every merge wrote before forms were looked at for it.
//
// The file is never edited in place: its bytes are streamed into a new "TempForm.txt" in
// the folder of the chosen path, the new part is added, the copy is given the form file's
// permissions and owner and renamed over the form file, or over the file a link points to,
// so a link stays a link. The copy is forced to the disk before the rename and the folder after
// it; only then is the merge done. Where the rename cannot work (the link leads to
// another file system) the copy is copied back atomically instead. So at any moment the form
// file is its old content or its new one, and memory use does not grow with its size.
//
// While it is written, the copy carries our mark (an extended attribute naming the program
// and the process) and our lock. A "TempForm.txt" found with the mark and without the lock is
// what a killed merge left: it is removed and the merge goes on. Anything else already called
// "TempForm.txt" in that folder (a file, a folder, a link) is never written, followed or
// deleted: the merge fails with nothing changed. A read-only form file
// or folder fails the same way. Every run that created the copy removes it again.
ResultadoFusion FusionarFormulario(const QString& ruta, const QString& texto, const FormaDelAnexo& forma = {});

// What to append, decided on the form as it was read.
struct DecisionFusion {
    bool seguir = false; // false: append nothing, write nothing
    QString texto;
    FormaDelAnexo forma;
};
using DecidirFusion = std::function<DecisionFusion(const LecturaFormulario&)>;

// The same merge reading the form once: its bytes are read and copied in one pass, and
// `decidir` then says from that reading (left in `lectura`) what to append, before anything
// is renamed into place. A form that cannot be read ends as Detenida only if `decidir` says
// so; it sees the reading's error. `avance` hears, on the merge's thread, how many bytes are
// read of the form and then written of the new part, of both; its no ends the merge as
// Cancelada, with the form file as it was and no copy left.
ResultadoFusion FusionarFormularioLeyendo(const QString& ruta, const DecidirFusion& decidir, LecturaFormulario& lectura,
                                          const AvanceArchivo& avance = {});

} // namespace quertix
