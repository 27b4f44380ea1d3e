#pragma once

#include "forms/ResultadoFormulario.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace quertix {

// Reads the form (.frm) or user control (.ctl) file at that path. Anything that is not an
// existing regular file (a folder, a device, a FIFO) is refused without being opened for
// reading, so a FIFO cannot hang the caller.
LecturaFormulario LeerFormulario(const QString& ruta);
// The same, telling `avance` after each piece how many bytes are read of the file's size; its
// no stops the reading, and the answer is then a reading that is not ok, with `cancelada` set.
LecturaFormulario LeerFormulario(const QString& ruta, const std::function<bool(qint64 hecho, qint64 total)>& avance,
                                 bool& cancelada);

// The code part alone (no description before it), read with the same rules: what a piece of
// code, such as the result pane, would add to a form. The text is read as UTF-8 with its own
// line breaks; the bytes, as they are, for the prints of the code as a form would hold it.
LecturaFormulario LeerCodigo(const QString& codigo);
LecturaFormulario LeerCodigo(const QByteArray& bytes);

// The names of the procedures a piece of code declares (Sub, Function, Property), in order:
// what the pane would add to a form. Read by the form reader's own rules, so that a pane the
// user edited by hand is read as a form's code would be.
QStringList ProcedimientosDelCodigo(const QString& codigo);

// The same, from a device already open for reading, from where it stands to its end. A
// sequential device is waited on until it has no more to give.
LecturaFormulario LeerFormulario(QIODevice& origen);

} // namespace quertix
