#include "platform/ReemplazoAtomico.h"

#include "platform/FallosArchivo.h"
#include "platform/NombresTemporales.h"
#include "platform/ReemplazoEnSitio.h"
#include "platform/SistemaWindows.h"

#include <cerrno>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

// The replace protocol on Windows: the new file written beside the old one under a hidden,
// marked name, flushed (FlushFileBuffers), CLOSED — Windows renames no file that is open
// without delete sharing, and a handle still open keeps the new bytes from being the file's —
// then put in place with one MoveFileExW (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
// after the old file's attributes and access list are given to it: one rename, so a kill leaves
// the old file or the new one. ReplaceFileW only where that rename is refused because another
// handle holds the old file open (Windows renames over no open file): it moves the old file
// away and the new one in, two steps with a moment between them when the name is empty. A file
// with a second hard link, or in a folder where the user may write the file but make none, is
// written in place instead (ReemplazoEnSitio.cpp), as on POSIX: a new file would leave the other
// names with the old bytes, or could not be made at all.
namespace quertix::archivos {

namespace {

// Gives the new file what the user set on the old one: its attributes (hidden, archive...) and
// its access list, the inherited part of which the folder gives both alike. Best effort: where
// the user may not write the list, the new file keeps the folder's.
void llevarAtributosYAcceso(const std::wstring& viejo, const std::wstring& nuevo) {
    const DWORD atributos = GetFileAttributesW(viejo.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY))
        SetFileAttributesW(nuevo.c_str(), atributos & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
    PACL acceso = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(viejo.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acceso,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (acceso && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        const SECURITY_INFORMATION que =
            DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                       : UNPROTECTED_DACL_SECURITY_INFORMATION);
        (void)SetNamedSecurityInfoW(const_cast<wchar_t*>(nuevo.c_str()), SE_FILE_OBJECT, que, nullptr, nullptr, acceso,
                                    nullptr);
    }
    LocalFree(descriptor);
}

// The rename over the old file. Windows renames over no file another handle holds open, and
// others open the program's own files for a moment too (a search indexer, a virus scanner, a
// look of the user's at the recovery copy): that refusal is waited out a short while before it
// is taken as the answer, or the copy would stay behind the pane until the next change.
bool moverEncima(const std::wstring& desde, const std::wstring& hacia) {
    for (int intento = 0;; ++intento) {
        if (MoveFileExW(desde.c_str(), hacia.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD e = GetLastError();
        if ((e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION) || intento == 50) {
            SetLastError(e);
            return false;
        }
        Sleep(20);
    }
}

// Puts the written file in the old one's place. 0, or the errno.
int ponerEnSuSitio(const QByteArray& nueva, const QByteArray& destino, bool existe, bool conservar) {
    const std::wstring desde = windows::ancho(nueva);
    const std::wstring hacia = windows::ancho(destino);
    if (existe && conservar) {
        llevarAtributosYAcceso(hacia, desde);
        if (MoveFileExW(desde.c_str(), hacia.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        DWORD e = GetLastError();
        if (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION)
            return windows::errnoDe(e);
        if (ReplaceFileW(hacia.c_str(), desde.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
            return 0;
        e = GetLastError();
        // Nothing was changed by those: the plain rename is tried. Any other answer is the
        // system's refusal of this replace, which the rename would meet too. "Another drive"
        // cannot be true of a temporary beside its file; Wine says it where it cannot read a
        // volume's serial number (its Z: drive), and the rename then works.
        if (e != ERROR_UNABLE_TO_MOVE_REPLACEMENT && e != ERROR_UNABLE_TO_REMOVE_REPLACED &&
            e != ERROR_INVALID_PARAMETER && e != ERROR_NOT_SUPPORTED && e != ERROR_INVALID_FUNCTION &&
            e != ERROR_CALL_NOT_IMPLEMENTED && e != ERROR_NOT_SAME_DEVICE)
            return windows::errnoDe(e);
    }
    if (!conservar) {
        // The program's own files are replaced whatever their read-only attribute says (a
        // recovery copy that fell behind is made read-only on purpose).
        const DWORD atributos = GetFileAttributesW(hacia.c_str());
        if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(hacia.c_str(), atributos & ~DWORD(FILE_ATTRIBUTE_READONLY));
    }
    if (moverEncima(desde, hacia))
        return 0;
    return windows::errnoDe(GetLastError());
}

} // namespace

bool seEscribiraEnSitio(const QByteArray& destino, const struct stat& datos) {
    // The link count is the file's own: the C runtime's stat always says one. A file Windows
    // gives away to no one keeps its owner only by being written in place, but the replace
    // carries its access list, which is what decides who may use it: the owner alone does not
    // send it here.
    return S_ISREG(datos.st_mode) && (numeroDeEnlaces(destino) > 1 || !carpetaEscribible(carpetaDe(destino)));
}

ResultadoReemplazo reemplazar(const PedidoReemplazo& p) {
    const auto costura = [&](PasoArchivo paso) { return p.costuras ? falloInyectado(paso) : 0; };

    const QByteArray& destino = p.destino;
    struct stat datos {};
    const int sinDatos = datosDe(destino, datos);
    const bool existe = sinDatos == 0;
    if (!existe && sinDatos != ENOENT)
        return fallo(FaseReemplazo::Comprobar, sinDatos);
    const DecisionPrevia antes = decidirAntes(p, destino, existe, datos);
    if (!antes.rechazo.isEmpty())
        return rechazo(antes.rechazo);
    // Every handle of the program's opens the file sharing it for writing (a merge still holds
    // its own on the form): the write in place needs none let go of.
    if (antes.enSitio)
        return reemplazarEnSitio(p, destino, costura);
    if (!p.comprobar && existe && !S_ISREG(datos.st_mode))
        return fallo(FaseReemplazo::Comprobar, EISDIR);
    const QByteArray carpeta = carpetaDe(destino);
    const QByteArray carpetaTemporal = p.temporal == Temporal::Oculto ? carpeta : carpetaDe(p.rutaTemporal);

    int e = costura(PasoArchivo::Abrir);
    QByteArray nueva;
    int fd = -1;
    Resto resto = Resto::Quitado;
    Marca marca;
    if (!e) {
        switch (p.temporal) {
        case Temporal::Oculto:
            // A hidden name of its own, created exclusively; another write's name is never taken.
            for (int intento = 0; intento < 20 && fd < 0; ++intento) {
                nueva = nombreTemporalAlAzar(carpeta);
                fd = crearMarcado(nueva, marca);
                if (fd < 0 && errno != EEXIST)
                    break;
            }
            break;
        case Temporal::Fijo:
            nueva = p.rutaTemporal;
            fd = crearMarcado(nueva, marca);
            if (fd < 0 && errno == EEXIST) {
                resto = quitarRestoAbandonado(nueva);
                if (resto == Resto::Quitado)
                    fd = crearMarcado(nueva, marca);
                else
                    errno = EEXIST;
            }
            break;
        case Temporal::Propio:
            nueva = p.rutaTemporal;
            if (borrar(nueva) != 0 && errno != ENOENT)
                break;
            fd = windows::abrir(nueva, GENERIC_READ | GENERIC_WRITE | DELETE, CREATE_NEW, _O_RDWR);
            break;
        }
        if (fd < 0)
            e = errno ? errno : EIO;
    }
    if (fd < 0) {
        ResultadoReemplazo r = fallo(FaseReemplazo::Abrir, e);
        r.resto = resto;
        return r;
    }
    bool abierto = true;
    const auto abandonar = [&](FaseReemplazo fase, int error) {
        if (abierto)
            ::_close(fd);
        (void)borrar(nueva);
        quitarCompania(marca);
        return fallo(fase, error);
    };

    e = costura(PasoArchivo::Escribir);
    if (!e)
        e = p.volcar ? p.volcar(fd) : 0;
    if (!e && !(existe && p.conservarPropietario))
        e = fijarPermisos(fd, p.permisos ? p.permisos : mode_t(S_IRUSR | S_IWUSR));
    if (e)
        return abandonar(FaseReemplazo::Escribir, e);
    if (const int ec = p.costuras ? confirmarDatos(fd) : confirmarDatosSinCostura(fd))
        return abandonar(FaseReemplazo::Confirmar, ec);

    // A failure the seam gives the rename is taken as the move's own, EXDEV included: it leads to
    // the copy back as a move to another drive does.
    e = costura(PasoArchivo::Renombrar);
    // Closed before the move: Windows moves no file held open without delete sharing, and the
    // C runtime's handle is one.
    ::_close(fd);
    abierto = false;
    if (!e && p.soltarAntesDeRenombrar)
        p.soltarAntesDeRenombrar();
    if (!e)
        e = ponerEnSuSitio(nueva, destino, existe, p.conservarPropietario);
    if (e == EXDEV && p.otroSistema) {
        if (const int f = costura(PasoArchivo::CopiarDeVuelta))
            return abandonar(FaseReemplazo::Renombrar, f);
        const QString motivo = p.otroSistema(nueva);
        (void)borrar(nueva);
        quitarCompania(marca);
        if (p.barrerRestos)
            quitarRestosDeGuardado(carpetaTemporal);
        return rechazo(motivo);
    }
    if (e)
        return abandonar(FaseReemplazo::Renombrar, e);
    quitarCompania(marca);
    return terminarEnCarpetas(p, carpeta, carpetaTemporal);
}

} // namespace quertix::archivos
