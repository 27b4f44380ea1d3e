#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Between the replace protocol and the temporaries it writes: what the save needs of the
// nameless file that the rest of the program never sees.
namespace quertix::archivos {

// A save's temporary is ".quertix-" and six letters or digits, as mkostemp makes them: whether a
// folder's entry is named so, and a new such name in that folder, chosen at random.
bool esNombreDeTemporal(QByteArrayView nombre);
QByteArray nombreTemporalAlAzar(const QByteArray& carpeta);

// A file with no name in that folder (O_TMPFILE), or -1 with errno where the file system
// refuses it.
int abrirSinNombre(const QByteArray& carpeta);
// Gives the nameless file a temporary name of ours in that folder, just before the rename.
// 0, or the errno; `nombre` holds the name given.
int nombrarSinNombre(int fd, const QByteArray& carpeta, QByteArray& nombre);

} // namespace quertix::archivos
