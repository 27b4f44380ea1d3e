#include "platform/ArchivosSistema.h"

#include "platform/Descriptor.h"
#include "platform/FallosArchivo.h"
#include "platform/SistemaWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <process.h>

// The Windows side of the file pieces: wide paths, binary descriptors of the C runtime over
// handles opened with every sharing mode, FlushFileBuffers for the flushes. Windows has no
// permission bits to carry over: the replace (ReemplazoAtomicoWindows.cpp) gives the new file
// the old one's attributes and access list itself (SetNamedSecurityInfoW) before its
// MoveFileExW. The owner is not carried: the new file is the saving user's.
namespace quertix::archivos {

using windows::ancho;
using windows::errnoDe;
using windows::manejador;

QByteArray nativo(const QString& ruta) {
    return ruta.toUtf8();
}
QString deNativo(const QByteArray& ruta) {
    return QString::fromUtf8(ruta);
}

QByteArray carpetaDe(const QByteArray& ruta) {
    const qsizetype barra = qMax(ruta.lastIndexOf('/'), ruta.lastIndexOf('\\'));
    if (barra < 0)
        return QByteArrayLiteral(".");
    // "C:/" and "/" keep their slash: without it they would name the current folder.
    if (barra == 0 || (barra == 2 && ruta.at(1) == ':'))
        return ruta.left(barra + 1);
    return ruta.left(barra);
}

namespace {

// What Windows says when a file cannot be opened for writing, in the user's words.
QString motivoDeEscritura(DWORD error, bool carpeta) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return carpeta ? QStringLiteral("no tiene permiso para escribir en la carpeta")
                       : QStringLiteral("no tiene permiso para escribir en el archivo");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("otro programa tiene el archivo abierto y no deja cambiarlo");
    case ERROR_WRITE_PROTECT:
        return carpeta ? QStringLiteral("la carpeta es de solo lectura")
                       : QStringLiteral("el disco está protegido contra escritura");
    default:
        return motivoDeError(errnoDe(error));
    }
}

} // namespace

QString motivoNoReemplazable(const QByteArray& ruta, const struct stat& datos) {
    if (!S_ISREG(datos.st_mode))
        return motivoNoRegular(datos.st_mode);
    if ((datos.st_mode & S_IWUSR) == 0)
        return QStringLiteral("el archivo es de solo lectura");
    // Asked as Windows will be asked: its access list, and any program that holds the file open
    // without sharing it for writing.
    const HANDLE h =
        CreateFileW(ancho(ruta).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return motivoDeEscritura(GetLastError(), false);
    CloseHandle(h);
    return QString();
}

QString motivoCarpetaNoEscribible(const QByteArray& carpeta) {
    struct stat datos {};
    if (const int e = datosDe(carpeta, datos)) {
        if (e == ENOENT)
            return QStringLiteral("la carpeta no existe");
        return motivoDeError(e);
    }
    if (!S_ISDIR(datos.st_mode))
        return QStringLiteral("una parte de la ruta no es una carpeta");
    // A folder's read-only attribute says nothing of whether files may be made in it; only
    // trying does (Program Files refuses a user who is not an administrator).
    const QByteArray prueba = carpeta + QByteArrayLiteral("/.quertix-prueba-") + QByteArray::number(numeroDeProceso());
    const HANDLE h = CreateFileW(ancho(prueba).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS)
            return motivoDeEscritura(e, true);
        return QString();
    }
    CloseHandle(h);
    return QString();
}

QByteArray destinoFinal(const QByteArray& ruta) {
    // A symbolic link on Windows is followed by every call that opens or renames through it.
    return ruta;
}

int escribirTodo(int fd, const char* datos, qint64 cantidad) {
    // Windows has no stretch-by-stretch flush to start as the write goes: the one at the end does it.
    return descriptor::escribirTodo(fd, datos, cantidad);
}

int copiarContenido(int desde, int hacia, qint64 limite) {
    std::vector<char> bloque(size_t(1) << 20);
    qint64 queda = limite;
    while (limite < 0 || queda > 0) {
        const unsigned int pedir =
            unsigned(limite < 0 ? qint64(bloque.size()) : qMin<qint64>(queda, qint64(bloque.size())));
        const int n = ::_read(desde, bloque.data(), pedir);
        if (n < 0)
            return errno ? errno : EIO;
        if (n == 0)
            return 0;
        if (const int e = escribirTodo(hacia, bloque.data(), n))
            return e;
        queda -= n;
    }
    return 0;
}

int confirmarDatos(int fd) {
    if (const int e = falloInyectado(PasoArchivo::Confirmar))
        return e;
    return confirmarDatosSinCostura(fd);
}

int confirmarDatosSinCostura(int fd) {
    if (FlushFileBuffers(manejador(fd)))
        return 0;
    const DWORD e = GetLastError();
    // A handle that cannot be flushed (a console, a pipe) loses nothing by it.
    return e == ERROR_INVALID_HANDLE || e == ERROR_INVALID_FUNCTION ? 0 : errnoDe(e);
}

int sincronizarCarpeta(const QByteArray& carpeta) {
    (void)carpeta;
    if (const int e = falloInyectado(PasoArchivo::ConfirmarCarpeta))
        return e;
    // Windows keeps a folder's entries durable with the rename itself (MOVEFILE_WRITE_THROUGH):
    // there is no folder to flush.
    return 0;
}

QString motivoSinConfirmar(int error) {
    return QStringLiteral("el disco no confirmó lo escrito: %1").arg(motivoDeError(error));
}

int fijarPermisos(int fd, mode_t bits) {
    // All Windows keeps of the bits is whether the file is read-only.
    FILE_BASIC_INFO info{};
    if (!GetFileInformationByHandleEx(manejador(fd), FileBasicInfo, &info, sizeof info))
        return 0;
    const DWORD antes = info.FileAttributes;
    if (bits & S_IWUSR)
        info.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    else
        info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    if (info.FileAttributes == 0)
        info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (info.FileAttributes != antes)
        (void)SetFileInformationByHandle(manejador(fd), FileBasicInfo, &info, sizeof info);
    return 0;
}

bool propietarioDevolvible(const struct stat& datos) {
    (void)datos;
    // Windows gives a file away to no one: the replaced file's owner is not carried, and the
    // new one is the saving user's. What decides who may use it, the access list, is given to
    // it by the replace.
    return true;
}

int copiarPropietarioYPermisos(int fd, const struct stat& de, const QByteArray& ruta) {
    (void)fd;
    (void)de;
    (void)ruta;
    // The replace gives the new file the old one's attributes and access list by hand
    // (SetNamedSecurityInfoW), just before it is moved over the old one; the owner stays the
    // saving user's.
    return 0;
}

void quitarSiEsNuestro(const QByteArray& ruta, const struct stat& nuestro) {
    // Windows numbers no files in stat: the size and time written are what is compared.
    struct stat ahora {};
    if (datosDeEntrada(ruta, ahora) == 0 && S_ISREG(ahora.st_mode) && ahora.st_size == nuestro.st_size &&
        ahora.st_mtime >= nuestro.st_mtime)
        (void)borrar(ruta);
}

int abrirParaLeer(const QByteArray& ruta) {
    return windows::abrir(ruta, GENERIC_READ, OPEN_EXISTING, _O_RDONLY);
}

int abrirParaLeerSinSeguir(const QByteArray& ruta) {
    return abrirParaLeer(ruta);
}

int datosDe(const QByteArray& ruta, struct stat& datos) {
    // A path with a slash at its end is a folder's to the C runtime only without it.
    QByteArray sin = ruta;
    while (sin.size() > 3 && (sin.endsWith('/') || sin.endsWith('\\')))
        sin.chop(1);
    if (::_wstat64(ancho(sin).c_str(), &datos) == 0)
        return 0;
    return errno ? errno : ENOENT;
}

int datosDeEntrada(const QByteArray& ruta, struct stat& datos) {
    return datosDe(ruta, datos);
}

int borrar(const QByteArray& ruta) {
    const std::wstring w = ancho(ruta);
    if (DeleteFileW(w.c_str()))
        return 0;
    DWORD e = GetLastError();
    // POSIX removes a read-only file from a folder the user may write; Windows wants the
    // attribute gone first.
    if (e == ERROR_ACCESS_DENIED) {
        const DWORD atributos = GetFileAttributesW(w.c_str());
        if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_READONLY) &&
            !(atributos & FILE_ATTRIBUTE_DIRECTORY) &&
            SetFileAttributesW(w.c_str(), atributos & ~DWORD(FILE_ATTRIBUTE_READONLY))) {
            if (DeleteFileW(w.c_str()))
                return 0;
            e = GetLastError();
            SetFileAttributesW(w.c_str(), atributos);
        }
    }
    errno = errnoDe(e);
    return errno;
}

int crearCarpetaPrivada(const QByteArray& ruta) {
    // The user's own folders (local application data) are the user's alone already.
    if (CreateDirectoryW(ancho(ruta).c_str(), nullptr))
        return 0;
    errno = errnoDe(GetLastError());
    return errno;
}

bool nombresEnCarpeta(const QByteArray& carpeta, QList<QByteArray>& nombres) {
    WIN32_FIND_DATAW datos;
    const HANDLE h = FindFirstFileW((ancho(carpeta) + L"\\*").c_str(), &datos);
    if (h == INVALID_HANDLE_VALUE) {
        errno = errnoDe(GetLastError());
        return errno == ENOENT && GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        const QString nombre = QString::fromWCharArray(datos.cFileName);
        if (nombre != QLatin1String(".") && nombre != QLatin1String(".."))
            nombres.append(nombre.toUtf8());
    } while (FindNextFileW(h, &datos));
    FindClose(h);
    return true;
}

QByteArray rutaReal(const QByteArray& ruta) {
    wchar_t lleno[32768];
    const DWORD n = GetFullPathNameW(ancho(ruta).c_str(), DWORD(std::size(lleno)), lleno, nullptr);
    if (n == 0 || n >= std::size(lleno)) {
        errno = ENOENT;
        return QByteArray();
    }
    struct stat datos {};
    const QByteArray r = QDir::fromNativeSeparators(QString::fromWCharArray(lleno, int(n))).toUtf8();
    if (datosDe(r, datos) != 0)
        return QByteArray();
    return r;
}

int abrirConCerrojo(const QByteArray& ruta) {
    const int fd = windows::abrir(ruta, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, _O_RDWR);
    if (fd < 0)
        return -1;
    if (!windows::tomarCerrojo(fd)) {
        ::_close(fd);
        errno = EWOULDBLOCK;
        return -1;
    }
    return fd;
}

bool cerrojoTomado(const QByteArray& ruta) {
    const int fd = windows::abrir(ruta, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR);
    if (fd < 0)
        return false;
    const bool libre = windows::cerrojoLibre(fd);
    ::_close(fd);
    return !libre;
}

bool carpetaEscribible(const QByteArray& carpeta) {
    return motivoCarpetaNoEscribible(carpeta).isEmpty();
}

int abrirParaEscribirEnSitio(const QByteArray& ruta) {
    return windows::abrir(ruta, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, _O_RDWR);
}

int irA(int fd, qint64 posicion) {
    return ::_lseeki64(fd, posicion, SEEK_SET) == posicion ? 0 : (errno ? errno : EIO);
}

int cortarAqui(int fd) {
    // The C runtime's offset of a binary descriptor is its handle's own.
    return SetEndOfFile(manejador(fd)) ? 0 : errnoDe(GetLastError());
}

int crearConCerrojo(QByteArray& plantilla) {
    static constexpr char kLetras[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const qsizetype inicio = plantilla.size() - 6;
    if (inicio < 0 || !plantilla.endsWith("XXXXXX")) {
        errno = EINVAL;
        return -1;
    }
    for (int intento = 0; intento < 100; ++intento) {
        for (qsizetype i = inicio; i < plantilla.size(); ++i)
            plantilla[i] = kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))];
        const int fd = windows::abrir(plantilla, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, _O_RDWR);
        if (fd >= 0) {
            (void)windows::tomarCerrojo(fd);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

bool sinCerrojo(int fd) {
    return windows::cerrojoLibre(fd);
}

int numeroDeEnlaces(const QByteArray& ruta) {
    const HANDLE h =
        CreateFileW(ancho(ruta).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool visto = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return visto ? int(info.nNumberOfLinks) : 0;
}

void dejarSoloLectura(int fd) {
    // The descriptor was opened to read: Windows sets attributes only through a handle that
    // may write them (FILE_WRITE_ATTRIBUTES), so a second handle to the same file is asked for
    // that right alone. Wine does not check it; Windows does.
    HANDLE atributos = ReOpenFile(manejador(fd), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (atributos == INVALID_HANDLE_VALUE)
        return;
    FILE_BASIC_INFO info{};
    if (GetFileInformationByHandleEx(atributos, FileBasicInfo, &info, sizeof info) &&
        !(info.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
        (void)SetFileInformationByHandle(atributos, FileBasicInfo, &info, sizeof info);
    }
    CloseHandle(atributos);
}

void ignorarLimiteDeTamano() {
    // Windows sets no size limit on a process's files.
}

QString claveDeRuta(const QString& ruta) {
    const QString canonica = QFileInfo(ruta).canonicalFilePath();
    return (canonica.isEmpty() ? QFileInfo(ruta).absoluteFilePath() : canonica).toCaseFolded();
}

QString carpetaDeEstado() {
    // %LOCALAPPDATA%: the user's own, not roamed to other machines, as a copy of unsaved work
    // should be.
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return (local.isEmpty() ? QDir::homePath() : local) + QLatin1String("/quertix");
}

qint64 numeroDeProceso() {
    return qint64(GetCurrentProcessId());
}

std::optional<std::pair<quint64, quint64>> identidadDe(int fd) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(manejador(fd), &info))
        return std::nullopt;
    return std::pair<quint64, quint64>(info.dwVolumeSerialNumber,
                                       (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

qint64 modificadoEnNanosegundos(const struct stat& datos) {
    return qint64(datos.st_mtime) * 1000000000;
}

} // namespace quertix::archivos
