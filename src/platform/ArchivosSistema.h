#pragma once

// The system-level pieces every write of a file shares: paths as the system wants them, the
// refusals, descriptors written and flushed, the owner and permissions, the marks of the
// temporaries and their leftovers. They speak in file descriptors and errno values; what the
// user reads is made of them by the commands. This is the POSIX side (ArchivosSistemaPosix.cpp,
// NombresTemporalesPosix.cpp).

#include "platform/MotivosSistema.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include <sys/stat.h>

namespace quertix::archivos {

// A path as the system wants it (the locale's file-name encoding).
QByteArray nativo(const QString& ruta);
QString deNativo(const QByteArray& ruta);

// The folder part of a path ("." for a bare name).
QByteArray carpetaDe(const QByteArray& ruta);

// A system error in the user's words.
using quertix::motivoDeError;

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
// kernel where it can, in large blocks otherwise; at most `limite` bytes when it is not
// negative (a file someone keeps appending to is copied as it was). 0 or the errno.
int copiarContenido(int desde, int hacia, qint64 limite = -1);

// Forces a new file's data to the disk (fdatasync), before the file takes any name that
// matters. 0, or the errno; a file system that cannot flush at all counts as done.
int confirmarDatos(int fd);
// The same, not through the fault seam of the tests: for a write the seam does not stand for.
int confirmarDatosSinCostura(int fd);

// Makes a finished rename durable (fsync of the folder). 0, or the errno; a folder that
// cannot be flushed at all counts as done.
int sincronizarCarpeta(const QByteArray& carpeta);

// The reason given when the disk did not take what was written.
QString motivoSinConfirmar(int error);

// Removes a file this program created, only if the entry at that path is still that file
// (`nuestro` is its fstat): whatever else was put under that name is not ours to delete.
void quitarSiEsNuestro(const QByteArray& ruta, const struct stat& nuestro);

// The mark of a temporary file this program is writing: an exclusive flock on its open file,
// held until the descriptor closes, then an extended attribute naming the program, the
// process and the machine. In that order, so that whoever sees the mark also meets the lock
// while the writer lives. Where the file system keeps no extended attributes (FAT, exFAT, some
// shares), the same words go into a small companion file beside it, ".quertix-marca-<name>",
// locked the same way: the next write there tells a killed one's leftover on every file
// system. Never fails the write.
struct Marca {
    QByteArray compania;       // the companion's path, when the mark is there
    int fd = -1;               // the companion, open and locked while the file is written
    bool sinAtributos = false; // the file system keeps no extended attributes
};
// Marks an open file that has (or is about to have) the name `ruta`. A nameless file, whose
// name is not known yet, passes an empty `ruta` and is marked in its attribute only.
Marca marcarComoNuestro(int fd, const QByteArray& ruta);
// Creates a new file of ours at the path, marked, for writing; an existing entry of any kind
// (a dangling link too) makes it fail with EEXIST and is not followed or changed. The file
// has the name only once it carries the mark, where the file system offers nameless files.
// The descriptor, or -1 with errno set.
int crearMarcado(const QByteArray& ruta, Marca& marca);
// Takes the mark off once the file has its final name: the user's file keeps nothing of ours.
// The lock goes with the descriptor.
void quitarMarca(int fd, Marca& marca);
// The companion of a file that was removed or renamed away.
void quitarCompania(Marca& marca);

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

// Gives a new file the owner, the permission bits, the access control lists and the extended
// attributes of the file it replaces. The owner is best effort (only the superuser may give a
// file away), and so are the attributes; a file system that keeps no modes at all (FAT
// through FUSE answers ENOSYS) is no failure. 0 or the errno of the chmod. `ruta` is the path
// of the file replaced, where its attributes are read.
int copiarPropietarioYPermisos(int fd, const struct stat& de, const QByteArray& ruta);
// Sets the permission bits of a new file; a file system that keeps none is no failure.
// 0 or the errno.
int fijarPermisos(int fd, mode_t bits);
// Whether the user could give a file back its owner and group after making a new one: only
// the superuser may give a file away, and a group only to one the user is in.
bool propietarioDevolvible(const struct stat& datos);

// What the readers and the recovery copy ask of paths, in the system's own terms so that no
// layer above calls the system itself. Each answers 0 or the errno (a descriptor or -1 with
// errno set for the openings).
// Opens a file to read it: never a controlling terminal, never blocking on a FIFO, not
// inherited by programs started later; in binary mode where the system has another.
int abrirParaLeer(const QByteArray& ruta);
// The same, without following a link at the path.
int abrirParaLeerSinSeguir(const QByteArray& ruta);
// What the path leads to (through links), and the entry itself (a link is not followed).
int datosDe(const QByteArray& ruta, struct stat& datos);
int datosDeEntrada(const QByteArray& ruta, struct stat& datos);
// Removes a name (a link itself, never a folder).
int borrar(const QByteArray& ruta);
// Makes one folder, for the user alone where the system has permissions.
int crearCarpetaPrivada(const QByteArray& ruta);
// The names of a folder's entries, "." and ".." left out; false when it cannot be read.
bool nombresEnCarpeta(const QByteArray& carpeta, QList<QByteArray>& nombres);
// The path with every link and "." or ".." resolved, or an empty array (errno set).
QByteArray rutaReal(const QByteArray& ruta);
// Opens (creating it, for the user alone) a lock file and takes its exclusive lock without
// waiting: the descriptor holding the lock, or -1 (errno set; EWOULDBLOCK when someone holds it).
int abrirConCerrojo(const QByteArray& ruta);
// Whether the lock file at that path is held by a running program (false when there is none).
bool cerrojoTomado(const QByteArray& ruta);
// Whether the user may create files in that folder (the program's own folder, for the dialogs).
bool carpetaEscribible(const QByteArray& carpeta);
// What a write into an existing file itself needs (ReemplazoEnSitio.cpp), in the system's terms.
// Opens the file to read and write it, without following a link at the path, shared with every
// other handle (a merge still holds its own on the form). The descriptor, or -1 (errno set).
int abrirParaEscribirEnSitio(const QByteArray& ruta);
// Moves the descriptor to that offset from the start. 0 or the errno.
int irA(int fd, qint64 posicion);
// Cuts the file at the descriptor's current offset. 0 or the errno.
int cortarAqui(int fd);
// Creates a new file for the user alone from a path ending in "XXXXXX", which are replaced
// with a name no other entry has, and takes the program's lock on it (as abrirConCerrojo does).
// The descriptor, or -1 (errno set).
int crearConCerrojo(QByteArray& plantilla);
// Whether nobody holds the program's lock on that open file (a descriptor to read is enough).
bool sinCerrojo(int fd);
// How many names (hard links) the file at the path has; 0 when it cannot be asked. Windows'
// stat always says one: this asks the file itself.
int numeroDeEnlaces(const QByteArray& ruta);
// Makes the file readable by its owner only (or read-only where that is all the system keeps).
void dejarSoloLectura(int fd);
// A write past the size limit a shell set fails with EFBIG instead of ending the process.
void ignorarLimiteDeTamano();
// One text for every path that names the same file: the canonical path (the absolute one for a
// file that is not there), folded to one case where the system's names ignore it (Windows).
QString claveDeRuta(const QString& ruta);
// The user's folder for what the program keeps between runs (the recovery copy): the state
// folder of the desktop (XDG_STATE_HOME, or ~/.local/state) or the local application data
// folder, with "quertix" at its end.
QString carpetaDeEstado();
// When the file was last modified, in nanoseconds since 1970 (to the second where the system
// keeps no finer time).
qint64 modificadoEnNanosegundos(const struct stat& datos);
// The process number, for names of files only this run writes.
qint64 numeroDeProceso();
// What tells an open file from every other (its device and its number there), or nothing when
// the system does not say. Windows' stat numbers no files: this asks the file itself.
std::optional<std::pair<quint64, quint64>> identidadDe(int fd);

} // namespace quertix::archivos
