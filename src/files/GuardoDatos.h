#pragma once

#include "files/ResultadoArchivo.h"

#include <QString>

namespace quertix {

// Writes the text followed by CR LF to the file, as Windows-1252 bytes, replacing whatever
// the file held. The write is atomic: the file is either its old content or the new one,
// never a part, and a replaced file keeps its permissions (and, where the system lets us,
// its owner). A path through a symbolic link writes the link's target and leaves the link.
//
// Refused, with the file left exactly as it was:
// - a text holding a character Windows-1252 has no byte for (writing any stand-in would
//   change what the file says, so the user is told which character and on which line);
// - a path that exists and is not a regular file (folder, device, FIFO, socket);
// - a read-only file, meaning its owner's write bit is off, whoever runs the program
//   (the superuser included, who would otherwise pass every permission check), or one the
//   system does not let us write;
// - a folder that is missing or read-only in the same sense.
//
// `avance` hears how many characters are written, of how many; when it answers no, the write
// stops, the new file goes and the old one stays exactly as it was: the result is `cancelado`.
ResultadoArchivo GuardarTexto(const QString& texto, const QString& ruta, const AvanceArchivo& avance = {});

// A write past the user's file-size limit (ulimit -f) kills the process with SIGXFSZ unless
// the signal is ignored; ignored, the write fails with EFBIG and is told like any other
// failed write, with the unsaved pane still there. The program calls this once, first thing.
void IgnorarLimiteDeTamano();

// Copies the bytes of the source, unchanged, over the destination, atomically, with the
// destination's refusals of GuardarTexto. Fails without touching anything when the source
// is not an existing regular file or the folder (which the caller names, with its
// trailing separator) does not exist. A new destination gets the permissions of any new file.
ResultadoArchivo CopiarArchivo(const QString& origen, const QString& destino, const QString& carpeta);

// The last component of the path, extension included; empty for an empty path or one
// that ends with a separator. The path minus that many trailing characters is the folder
// with its trailing separator.
QString NombreArchivo(const QString& ruta);

// Deletes the file, also when it is read-only. A link is deleted, not its target. A missing
// path or a folder is left alone and nothing is reported.
void BorrarArchivo(const QString& ruta);

} // namespace quertix
