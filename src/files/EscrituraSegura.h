#pragma once

// The system-level pieces the file operations of this folder share. Not for other folders:
// they speak in file descriptors and errno values.

#include "files/ResultadoArchivo.h"
#include "platform/MotivosSistema.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

namespace quertix::archivos {

// A path as the system wants it (the locale's file-name encoding).
QByteArray nativo(const QString& ruta);
QString deNativo(const QByteArray& ruta);

// The folder part of a path ("." for a bare name).
QByteArray carpetaDe(const QByteArray& ruta);

// A system error in the user's words (shared with the form reader).
using quertix::motivoDeError;

// Why the text cannot be written as Windows-1252 (naming its first character that has no
// byte there, and the line), or an empty string when it can. Reads the text once, fast.
QString motivoSinWindows1252(QStringView texto);

// Writes a text as Windows-1252, through a small buffer: a text of many megabytes is never
// held a second time, and is read only once. 0, the errno, or kSinByte when it meets a
// character the code page has no byte for (motivoSinWindows1252 then says which); what was
// written by then is not the text, and must be thrown away.
constexpr int kSinByte = -1;
int escribirTexto1252(int fd, QStringView texto);
// The same as UTF-8 (utf8) or as Windows-1252, with each CR LF of the text written as LF alone
// (soloLf) or as it is: the bytes BytesDelAnexo gives, through the same small buffer.
int escribirTextoComo(int fd, QStringView texto, bool utf8, bool soloLf);

// Why something that exists at a path is not a regular file ("la ruta es una carpeta").
using quertix::motivoNoRegular;

// Why an existing regular file must not be replaced, or an empty string when it may.
// Read-only is decided on the bits, not only on access(): the superuser passes access().
QString motivoNoReemplazable(const QByteArray& ruta, const struct stat& datos);

// Why no file may be created in (or renamed into) a folder, or an empty string.
QString motivoCarpetaNoEscribible(const QByteArray& carpeta);

// The final path a chain of symbolic links leads to; the path itself when it is no link.
// Works for a link whose target does not exist yet.
QByteArray destinoFinal(const QByteArray& ruta);

// Writes every byte, retrying short writes and interruptions. 0 or the errno.
int escribirTodo(int fd, const char* datos, qint64 cantidad);

// Streams the rest of one descriptor into another without holding it in memory: in the
// kernel where it can, in large blocks otherwise. 0 or the errno.
int copiarContenido(int desde, int hacia);

// Forces a new file's data to the disk (fdatasync), before the file takes any name that
// matters. 0, or the errno; a file system that cannot flush at all counts as done.
int confirmarDatos(int fd);

// Makes a finished rename durable (fsync of the folder). 0, or the errno; a folder that
// cannot be flushed at all counts as done.
int sincronizarCarpeta(const QByteArray& carpeta);

// The reason given when the disk did not take what was written.
QString motivoSinConfirmar(int error);

// Removes a file this program created, only if the entry at that path is still that file
// (`nuestro` is its fstat): whatever else was put under that name is not ours to delete.
void quitarSiEsNuestro(const QByteArray& ruta, const struct stat& nuestro);

// The mark of a temporary file this program is writing: an exclusive flock on its open file,
// held until the descriptor closes, then an extended attribute naming the program and the
// process. In that order, so that whoever sees the attribute also meets the lock while the
// writer lives. A file system without extended attributes leaves the file unmarked, which
// only means a leftover of it is never removed. Never fails the write.
void marcarComoNuestro(int fd);
// Creates a new file of ours at the path, marked, for writing; an existing entry of any kind
// (a dangling link too) makes it fail with EEXIST and is not followed or changed. The file
// has the name only once it carries the mark, where the file system offers nameless files.
// The descriptor, or -1 with errno set.
int crearMarcado(const QByteArray& ruta);
// Takes the attribute off once the file has its final name: the user's file keeps nothing of
// ours. The lock goes with the descriptor.
void quitarMarca(int fd);

// What was found under the name of one of this program's temporary files.
enum class Resto {
    Quitado,      // our mark and nobody's lock: left by a write that was killed; now removed
    EnUso,        // our mark, and another running write of ours holds it
    SinMarca,     // a regular file without our mark: the user's, never touched
    SinAtributos, // a regular file on a file system that keeps no marks: cannot be told apart
    NoEsArchivo,  // a folder, a link, a device, a FIFO...: never touched
    Ilegible,     // cannot be opened to be looked at
};
// Removes the file at the path only when it is a killed write's leftover (Resto::Quitado).
Resto quitarRestoAbandonado(const QByteArray& ruta);

// Removes from a folder the leftovers of killed saves and merges: entries named like a save's
// temporary that carry our mark and no lock, or that are empty and unlocked (killed before
// the mark). Everything else is left as it is.
void quitarRestosDeGuardado(const QByteArray& carpeta);

// Gives a new file the owner and the permission bits of the file it replaces. The owner is
// best effort (only the superuser may give a file away); 0 or the errno of the chmod.
int copiarPropietarioYPermisos(int fd, const struct stat& de);

// Atomic replacement of a file: a new file beside it, renamed over it. With the refusals
// GuardarTexto documents, the steps of the fault seam, the replaced file's owner and
// permissions kept (a new file gets the umask's), the data forced to the disk before the
// rename and the folder after it; it answers only once all of that is done. `volcar` writes
// the new content into the descriptor and answers 0 or an errno.
ResultadoArchivo reemplazarAtomico(const QString& ruta, const std::function<int(int fd)>& volcar);

} // namespace quertix::archivos
