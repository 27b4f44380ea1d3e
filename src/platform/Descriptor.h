#pragma once

// Reading, writing and flushing an open file descriptor, with the system's interruptions and
// short transfers dealt with in one place: a signal that arrives mid-call (the close signals
// the program catches, a debugger) never turns into a failed save or a truncated read.

#include <QByteArray>
#include <QtGlobal>

#include <limits>

namespace quertix::descriptor {

// Reads up to `cuantos` bytes once, retrying an interrupted call. The number read (0 at the
// end of the file), or -1 with errno set.
qint64 leer(int fd, char* destino, qint64 cuantos);

// Writes up to `cantidad` bytes once, retrying an interrupted call. The number written, or -1
// with errno set.
qint64 escribirUnaVez(int fd, const char* datos, qint64 cantidad);

// Reads on to the end of the file, or until `tope` bytes are in. `bytes` is sized first for
// `previsto` bytes and one more, so that a file of the size fstat gave is found at its end
// without a second buffer; it grows from there as needed. 0, or the errno; `bytes` holds what
// was read either way.
constexpr qint64 kSinTope = std::numeric_limits<qsizetype>::max() - 1;
int leerTodo(int fd, QByteArray& bytes, qint64 previsto, qint64 tope = kSinTope);

// Writes every byte, retrying short writes and interruptions. 0, or the errno (EIO for a
// write that takes nothing and reports no error).
int escribirTodo(int fd, const char* datos, qint64 cantidad);

// Forces the file's data (sincronizarDatos: fdatasync) or its data and its entry (sincronizar:
// fsync, what a folder needs) to the disk, retrying an interrupted call. 0, or the errno.
int sincronizarDatos(int fd);
int sincronizar(int fd);

} // namespace quertix::descriptor
