#include "files/EscrituraSegura.h"

#include "files/FallosArchivo.h"
#include "platform/CodigoPagina.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace quertix::archivos {

QByteArray nativo(const QString& ruta) {
    return QFile::encodeName(ruta);
}
QString deNativo(const QByteArray& ruta) {
    return QFile::decodeName(ruta);
}

QByteArray carpetaDe(const QByteArray& ruta) {
    const qsizetype barra = ruta.lastIndexOf('/');
    if (barra < 0)
        return QByteArrayLiteral(".");
    if (barra == 0)
        return QByteArrayLiteral("/");
    return ruta.left(barra);
}

QString motivoDeError(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no queda espacio en el disco");
    case EDQUOT:
        return QStringLiteral("se agotó la cuota de disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case EROFS:
        return QStringLiteral("el sistema de archivos es de solo lectura");
    case ENOENT:
        return QStringLiteral("la carpeta o el archivo no existe");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("la ruta es una carpeta");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EFBIG:
        return QStringLiteral("el archivo es demasiado grande");
    case EXDEV:
        return QStringLiteral("el archivo está en otro sistema de archivos");
    case EEXIST:
        return QStringLiteral("ya existe");
    case ELOOP:
        return QStringLiteral("demasiados enlaces simbólicos encadenados");
    case ETXTBSY:
        return QStringLiteral("el archivo está en uso");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

namespace {

// Below 0x80 and from 0xA0 to 0xFF Windows-1252 is Latin-1; only the characters in between
// and above need the code page's table.
constexpr bool comoLatin1(char16_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// Texts are handled in blocks: a block of plain Latin-1 goes through a loop without branches,
// which the compiler vectorises, so a text of many megabytes costs about what copying it does.
constexpr qsizetype kBloqueTexto = 4096;

bool bloqueComoLatin1(const char16_t* c, qsizetype n) {
    unsigned otros = 0;
    for (qsizetype i = 0; i < n; ++i)
        otros |= unsigned(c[i] > 0xFF) | unsigned(unsigned(c[i] - 0x80) < 0x20);
    return otros == 0;
}

void codificarBloque(const char16_t* c, qsizetype n, char* destino) {
    for (qsizetype i = 0; i < n; ++i)
        destino[i] = static_cast<char>(c[i]);
    if (bloqueComoLatin1(c, n))
        return;
    for (qsizetype i = 0; i < n; ++i)
        if (!comoLatin1(c[i]))
            destino[i] = static_cast<char>(cp1252::byteDe(QChar(c[i])));
}

} // namespace

QString motivoSinWindows1252(QStringView texto) {
    const char16_t* c = texto.utf16();
    qsizetype donde = -1;
    for (qsizetype inicio = 0; inicio < texto.size() && donde < 0; inicio += kBloqueTexto) {
        const qsizetype n = qMin(kBloqueTexto, texto.size() - inicio);
        if (bloqueComoLatin1(c + inicio, n))
            continue;
        for (qsizetype i = inicio; i < inicio + n; ++i) {
            if (!comoLatin1(c[i]) && !cp1252::representable(QChar(c[i]))) {
                donde = i;
                break;
            }
        }
    }
    if (donde < 0)
        return QString();
    // Name the character as the user sees it, and where it is, so it can be found and
    // replaced in the pane.
    char32_t punto = c[donde];
    QString visible(QChar(c[donde]));
    if (QChar::isHighSurrogate(c[donde]) && donde + 1 < texto.size() && QChar::isLowSurrogate(c[donde + 1])) {
        punto = QChar::surrogateToUcs4(c[donde], c[donde + 1]);
        visible = texto.mid(donde, 2).toString();
    }
    const qsizetype linea = texto.left(donde).count(QLatin1Char('\n')) + 1;
    return QStringLiteral("el texto tiene un carácter que no existe en Windows-1252: «%1» (U+%2), en la línea %3")
        .arg(visible, QString::number(punto, 16).toUpper().rightJustified(4, QLatin1Char('0')))
        .arg(linea);
}

int escribirTexto1252(int fd, QStringView texto) {
    constexpr qsizetype kTamano = 64 * kBloqueTexto;
    std::vector<char> bloque(static_cast<size_t>(kTamano));
    const char16_t* c = texto.utf16();
    for (qsizetype inicio = 0; inicio < texto.size(); inicio += kTamano) {
        const qsizetype n = qMin(kTamano, texto.size() - inicio);
        for (qsizetype i = 0; i < n; i += kBloqueTexto)
            codificarBloque(c + inicio + i, qMin(kBloqueTexto, n - i), bloque.data() + i);
        if (const int e = escribirTodo(fd, bloque.data(), n))
            return e;
    }
    return 0;
}

QString motivoNoRegular(mode_t modo) {
    if (S_ISDIR(modo))
        return QStringLiteral("la ruta es una carpeta, no un archivo");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("la ruta es un dispositivo, no un archivo");
    if (S_ISFIFO(modo))
        return QStringLiteral("la ruta es una tubería (FIFO), no un archivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("la ruta es un socket, no un archivo");
    return QStringLiteral("la ruta no es un archivo común");
}

QString motivoNoReemplazable(const QByteArray& ruta, const struct stat& datos) {
    if (!S_ISREG(datos.st_mode))
        return motivoNoRegular(datos.st_mode);
    if ((datos.st_mode & S_IWUSR) == 0)
        return QStringLiteral("el archivo es de solo lectura");
    if (::access(ruta.constData(), W_OK) != 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM)
            return QStringLiteral("no tiene permiso para escribir en el archivo");
        return motivoDeError(e);
    }
    return QString();
}

QString motivoCarpetaNoEscribible(const QByteArray& carpeta) {
    struct stat datos {};
    if (::stat(carpeta.constData(), &datos) != 0) {
        const int e = errno;
        if (e == ENOENT)
            return QStringLiteral("la carpeta no existe");
        return motivoDeError(e);
    }
    if (!S_ISDIR(datos.st_mode))
        return QStringLiteral("una parte de la ruta no es una carpeta");
    if ((datos.st_mode & S_IWUSR) == 0)
        return QStringLiteral("la carpeta es de solo lectura");
    if (::access(carpeta.constData(), W_OK | X_OK) != 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM)
            return QStringLiteral("no tiene permiso para escribir en la carpeta");
        return motivoDeError(e);
    }
    return QString();
}

QByteArray destinoFinal(const QByteArray& ruta) {
    QByteArray actual = ruta;
    for (int vueltas = 0; vueltas < 40; ++vueltas) {
        struct stat datos {};
        if (::lstat(actual.constData(), &datos) != 0 || !S_ISLNK(datos.st_mode))
            return actual;
        std::vector<char> destino(static_cast<size_t>(datos.st_size > 0 ? datos.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(actual.constData(), destino.data(), destino.size());
        if (n <= 0 || static_cast<size_t>(n) >= destino.size())
            return actual;
        QByteArray siguiente(destino.data(), n);
        if (!siguiente.startsWith('/'))
            siguiente = carpetaDe(actual) + '/' + siguiente;
        actual = siguiente;
    }
    return actual;
}

namespace {

// How much is written before the disk is asked to start on it. The flush that makes a save
// durable then runs alongside the copy instead of after it, and waits only for the tail.
constexpr qint64 kTramo = qint64(16) << 20;

void empezarAVolcar(int fd, off_t desde, qint64 cantidad) {
    (void)::sync_file_range(fd, desde, cantidad, SYNC_FILE_RANGE_WRITE);
}

int escribirTramo(int fd, const char* datos, qint64 cantidad) {
    while (cantidad > 0) {
        const ssize_t n = ::write(fd, datos, static_cast<size_t>(cantidad));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        datos += n;
        cantidad -= n;
    }
    return 0;
}

} // namespace

int escribirTodo(int fd, const char* datos, qint64 cantidad) {
    const off_t antes = ::lseek(fd, 0, SEEK_CUR);
    if (const int e = escribirTramo(fd, datos, cantidad))
        return e;
    // Each whole stretch this write completed goes to the disk now.
    if (antes >= 0) {
        const off_t desde = antes / kTramo * kTramo;
        const off_t hasta = (antes + cantidad) / kTramo * kTramo;
        if (hasta > desde)
            empezarAVolcar(fd, desde, hasta - desde);
    }
    return 0;
}

int copiarContenido(int desde, int hacia) {
    off_t posicion = ::lseek(hacia, 0, SEEK_CUR);
    // In the kernel first: no copy through our memory, and as fast as the system copies.
    bool enNucleo = true;
    while (enNucleo) {
        const ssize_t n = ::copy_file_range(desde, nullptr, hacia, nullptr, static_cast<size_t>(kTramo), 0);
        if (n == 0)
            return 0;
        if (n > 0) {
            if (posicion >= 0)
                empezarAVolcar(hacia, posicion, n);
            posicion += n;
            continue;
        }
        const int e = errno;
        if (e == EINTR)
            continue;
        // Not offered for this pair of files: go on (from where it stopped) the plain way.
        if (e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == EBADF || e == EPERM)
            enNucleo = false;
        else
            return e;
    }
    constexpr size_t kBloque = size_t(1) << 20;
    std::vector<char> bloque(kBloque);
    for (;;) {
        const ssize_t n = ::read(desde, bloque.data(), kBloque);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int e = escribirTodo(hacia, bloque.data(), n))
            return e;
    }
}

void sincronizarCarpeta(const QByteArray& carpeta) {
    const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int copiarPropietarioYPermisos(int fd, const struct stat& de) {
    struct stat propio {};
    if (::fstat(fd, &propio) == 0 && (propio.st_uid != de.st_uid || propio.st_gid != de.st_gid)) {
        if (::fchown(fd, de.st_uid, de.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), de.st_gid); // at least the group, if we are in it
    }
    // After the chown, which clears set-id bits.
    if (::fchmod(fd, de.st_mode & 07777) != 0)
        return errno;
    return 0;
}

Resultado reemplazarAtomico(const QString& ruta, const std::function<int(int fd)>& volcar) {
    auto fallo = [](const QString& motivo) { return Resultado{false, motivo}; };
    if (ruta.isEmpty())
        return fallo(QStringLiteral("no se indicó ningún archivo"));

    // Where the bytes really go: through links, as the user expects of saving onto a link.
    const QByteArray destino = destinoFinal(nativo(ruta));
    struct stat datos {};
    const bool existe = ::stat(destino.constData(), &datos) == 0;
    if (!existe && errno != ENOENT)
        return fallo(motivoDeError(errno));
    if (existe) {
        const QString motivo = motivoNoReemplazable(destino, datos);
        if (!motivo.isEmpty())
            return fallo(motivo);
    }
    {
        const QString motivo = motivoCarpetaNoEscribible(carpetaDe(destino));
        if (!motivo.isEmpty())
            return fallo(motivo);
    }

    if (const int e = falloInyectado(PasoArchivo::Abrir))
        return fallo(motivoDeError(e));
    QSaveFile archivo(deNativo(destino));
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fallo(archivo.errorString());
    const int fd = archivo.handle();

    // Written straight to the descriptor so that a failure comes with its errno, which
    // becomes a reason in the user's words.
    int e = falloInyectado(PasoArchivo::Escribir);
    if (!e)
        e = volcar(fd);
    if (!e && existe)
        e = copiarPropietarioYPermisos(fd, datos);
    if (e) {
        archivo.cancelWriting();
        return fallo(motivoDeError(e));
    }
    e = falloInyectado(PasoArchivo::Confirmar);
    if (!e && ::fdatasync(fd) != 0)
        e = errno;
    if (e) {
        archivo.cancelWriting();
        return fallo(motivoDeError(e));
    }
    if (const int r = falloInyectado(PasoArchivo::Renombrar)) {
        archivo.cancelWriting();
        return fallo(motivoDeError(r));
    }
    if (!archivo.commit())
        return fallo(QStringLiteral("no se pudo poner el archivo nuevo en su lugar (%1)").arg(archivo.errorString()));
    sincronizarCarpeta(carpetaDe(destino));
    return {true, QString()};
}

} // namespace quertix::archivos
