#pragma once

#include "platform/ArchivosSistema.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace quertix::archivos {

// How the new file is named while it is written, beside the file it is to replace.
enum class Temporal {
    // Nameless where the file system offers it, else a hidden ".quertix-XXXXXX" name; marked
    // as ours, so that what a killed write leaves is known and cleared by the next one.
    Oculto,
    // Exactly `rutaTemporal`, created exclusively and marked. Whatever already has that name is
    // never replaced: only a killed write's leftover of ours is cleared first.
    Fijo,
    // Exactly `rutaTemporal`, made anew every time, unmarked: a name in a folder only this
    // program writes.
    Propio,
};

// The step a replacement stopped at.
enum class FaseReemplazo { Comprobar, Abrir, Escribir, Confirmar, Renombrar, ConfirmarCarpeta };

// One replacement of a file: a new file written beside it, forced to the disk, renamed over
// it, and the folder forced after it. The one way this program writes a file in place of
// another; each writer says how its temporary is named and what it keeps.
struct PedidoReemplazo {
    // The file to replace (or create). Links are followed to the file they lead to, as the user
    // expects of saving onto a link, unless `seguirEnlaces` is off: then a link there is itself
    // replaced.
    QByteArray destino;
    bool seguirEnlaces = true;
    Temporal temporal = Temporal::Oculto;
    QByteArray rutaTemporal; // for Fijo and Propio
    // The refusals first: a target that is no regular file, read-only or not ours to write, a
    // folder where no file may be made. Off for the program's own files, which it replaces
    // whatever their bits say.
    bool comprobar = true;
    // The replaced file's owner, group and permission bits go to the new one; otherwise, and
    // for a new file, `permisos` (or what the umask lets through of rw-rw-rw- when 0).
    bool conservarPropietario = true;
    mode_t permisos = 0;
    // After the rename, the leftovers of killed writes in the temporary's folder go too.
    bool barrerRestos = true;
    // Whether the steps go through the fault seam of the tests (the folder flush always does).
    bool costuras = true;
    // Writes the new content into the descriptor: 0 or an errno.
    std::function<int(int fd)> volcar;
    // Where replacing would change what the file is (a second hard link would keep the old
    // bytes, an owner the user cannot give back, a folder where the user may not rename), the
    // new content goes into the same file instead, after a durable copy of the old bytes in
    // this folder: removed after success, and one a kill left is named to the user
    // (RespaldosPendientes). Empty: always replaced.
    QByteArray carpetaRespaldo;
    // Writing in place: gets the file itself, at its start with its old content, and leaves it
    // at the new end. Without it, `volcar` writes the whole content from the start.
    std::function<int(int fd)> volcarEnSitio;
    // Where the rename cannot cross file systems (a link to another disk): finishes the work
    // from the temporary's path, already written and flushed, and answers the reason it
    // failed, or an empty text. Without it such a rename fails.
    std::function<QString(const QByteArray& temporal)> otroSistema;
    // Called just before the rename where the system renames over no file held open (Windows):
    // the writer lets go of the old file there. Never called on POSIX.
    std::function<void()> soltarAntesDeRenombrar;
};

struct ResultadoReemplazo {
    FaseReemplazo fase = FaseReemplazo::Comprobar;
    int error = 0;  // the errno the step failed with
    QString motivo; // a refusal of the checks, or what `otroSistema` answered
    // With a Fijo temporary that could not be made because its name is taken: what is there.
    Resto resto = Resto::Quitado;
    bool enSitio = false; // written into the same file
    bool hecho() const { return error == 0 && motivo.isEmpty(); }
};

ResultadoReemplazo reemplazar(const PedidoReemplazo& pedido);

// Whether a write to that existing file goes into it rather than replacing it (see
// PedidoReemplazo::carpetaRespaldo), for a caller that checks the folder itself.
bool seEscribiraEnSitio(const QByteArray& destino, const struct stat& datos);

// The copies of old bytes that an interrupted write in place left in a folder: the file they
// were and the copy. Nobody's write holds them any more.
struct RespaldoPendiente {
    QString archivo; // the file that was being written
    QString copia;   // where its old bytes are
};
std::vector<RespaldoPendiente> RespaldosPendientes(const QByteArray& carpetaRespaldo);

} // namespace quertix::archivos
