#include "files/EscrituraSegura.h"
#include "files/NombresTemporales.h"

#include "core/CodigoPagina.h"
#include "files/FallosArchivo.h"
#include "files/LiberacionDiferida.h"
#include "platform/Descriptor.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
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

namespace {
// Texts are written through a buffer of this many bytes: a text of many megabytes is never
// held a second time.
constexpr qsizetype kTamanoTexto = qsizetype(256) << 10;
} // namespace

QString motivoSinWindows1252(QStringView texto) {
    const qsizetype donde = cp1252::primerSinByte(texto);
    if (donde < 0)
        return QString();
    const char16_t* c = texto.utf16();
    // Name the character as the user sees it, and where it is, so it can be found and
    // replaced in the pane.
    char32_t punto = c[donde];
    QString visible = QString(QChar(c[donde]));
    if (QChar::isHighSurrogate(c[donde]) && donde + 1 < texto.size() && QChar::isLowSurrogate(c[donde + 1])) {
        punto = QChar::surrogateToUcs4(c[donde], c[donde + 1]);
        visible = texto.mid(donde, 2).toString();
    }
    const qsizetype linea = texto.left(donde).count(QLatin1Char('\n')) + 1;
    return QStringLiteral("el texto tiene un carácter que no existe en Windows-1252: «%1» (U+%2), en la línea %3")
        .arg(visible, QString::number(punto, 16).toUpper().rightJustified(4, QLatin1Char('0')))
        .arg(linea);
}

int escribirTextoComo(int fd, QStringView texto, bool utf8, bool soloLf) {
    std::vector<char16_t> lineas;
    std::vector<char> bloque;
    for (qsizetype inicio = 0; inicio < texto.size();) {
        qsizetype fin = qMin(inicio + kTamanoTexto, texto.size());
        // A character of two halves stays in one piece.
        if (fin < texto.size() && fin - inicio > 1 && QChar::isHighSurrogate(texto[fin - 1].unicode()))
            --fin;
        QStringView tramo = texto.mid(inicio, fin - inicio);
        if (soloLf) {
            lineas.clear();
            for (qsizetype i = inicio; i < fin; ++i) {
                const char16_t c = texto[i].unicode();
                if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
                    continue;
                lineas.push_back(c);
            }
            tramo = QStringView(lineas.data(), static_cast<qsizetype>(lineas.size()));
        }
        if (utf8) {
            const QByteArray bytes = tramo.toUtf8();
            if (const int e = escribirTodo(fd, bytes.constData(), bytes.size()))
                return e;
        } else {
            bloque.resize(static_cast<size_t>(tramo.size()));
            if (cp1252::codificarEn(tramo, bloque.data()) >= 0)
                return kSinByte;
            if (const int e = escribirTodo(fd, bloque.data(), tramo.size()))
                return e;
        }
        inicio = fin;
    }
    return 0;
}

int escribirTexto1252(int fd, QStringView texto) {
    return escribirTextoComo(fd, texto, false, false);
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

} // namespace

int escribirTodo(int fd, const char* datos, qint64 cantidad) {
    const off_t antes = ::lseek(fd, 0, SEEK_CUR);
    if (const int e = descriptor::escribirTodo(fd, datos, cantidad))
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
        const qint64 n = descriptor::leer(desde, bloque.data(), kBloque);
        if (n == 0)
            return 0;
        if (n < 0)
            return errno;
        if (const int e = escribirTodo(hacia, bloque.data(), n))
            return e;
    }
}

namespace {
// A file system that cannot flush at all (some virtual ones, and pipes) loses nothing by it.
bool sinVolcadoPosible(int error) {
    return error == EINVAL || error == EROFS || error == ENOSYS || error == ENOTSUP;
}
} // namespace

int confirmarDatos(int fd) {
    if (const int e = falloInyectado(PasoArchivo::Confirmar))
        return e;
    const int e = descriptor::sincronizarDatos(fd);
    return sinVolcadoPosible(e) ? 0 : e;
}

int sincronizarCarpeta(const QByteArray& carpeta) {
    if (const int e = falloInyectado(PasoArchivo::ConfirmarCarpeta))
        return e;
    const int fd = ::open(carpeta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened to be flushed is one we cannot flush, as on some
    // network file systems.
    if (fd < 0)
        return 0;
    const int e = descriptor::sincronizar(fd);
    ::close(fd);
    return sinVolcadoPosible(e) ? 0 : e;
}

QString motivoSinConfirmar(int error) {
    return QStringLiteral("el disco no confirmó lo escrito: %1").arg(motivoDeError(error));
}

int copiarPropietarioYPermisos(int fd, const struct stat& de) {
    struct stat propio {};
    if (::fstat(fd, &propio) == 0 && (propio.st_uid != de.st_uid || propio.st_gid != de.st_gid)) {
        // At least the group, if we are in it; past that there is nothing more to try, and the
        // file keeps our own owner.
        if (::fchown(fd, de.st_uid, de.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), de.st_gid) != 0) {
        }
    }
    // After the chown, which clears set-id bits.
    if (::fchmod(fd, de.st_mode & 07777) != 0)
        return errno;
    return 0;
}

namespace {

// The permission bits a new file gets when nothing is replaced: what the user's umask lets
// through of rw-rw-rw-, as for any file a program creates. Read once; umask can only be read
// by setting it.
mode_t permisosNuevos() {
    static const mode_t bits = [] {
        const mode_t mascara = ::umask(022);
        ::umask(mascara);
        return static_cast<mode_t>(0666 & ~mascara);
    }();
    return bits;
}

} // namespace

void quitarSiEsNuestro(const QByteArray& ruta, const struct stat& nuestro) {
    struct stat ahora {};
    if (::lstat(ruta.constData(), &ahora) == 0 && ahora.st_dev == nuestro.st_dev && ahora.st_ino == nuestro.st_ino)
        ::unlink(ruta.constData());
}

ResultadoArchivo reemplazarAtomico(const QString& ruta, const std::function<int(int fd)>& volcar) {
    const auto fallo = &ResultadoArchivo::fallo;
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
    const QByteArray carpeta = carpetaDe(destino);
    {
        const QString motivo = motivoCarpetaNoEscribible(carpeta);
        if (!motivo.isEmpty())
            return fallo(motivo);
    }

    // The new file, in the same folder (so the rename stays within one file system): without
    // a name until the rename where the file system allows it; elsewhere under a short hidden
    // name of its own, created exclusively, so nothing else is ever overwritten. Marked as
    // ours either way, so that a next save can tell a killed one's leftover.
    int e = falloInyectado(PasoArchivo::Abrir);
    QByteArray nueva;
    int fd = e ? -1 : abrirSinNombre(carpeta);
    const bool sinNombre = fd >= 0;
    if (!e && !sinNombre) {
        nueva = carpeta + QByteArrayLiteral("/.quertix-XXXXXX");
        fd = ::mkostemp(nueva.data(), O_CLOEXEC);
    }
    if (fd < 0)
        return fallo(motivoDeError(e ? e : errno));
    marcarComoNuestro(fd);
    struct stat nuestra {};
    ::fstat(fd, &nuestra);
    const auto abandonar = [&](int error, bool alConfirmar = false) {
        if (!nueva.isEmpty())
            quitarSiEsNuestro(nueva, nuestra);
        ::close(fd);
        return fallo(alConfirmar ? motivoSinConfirmar(error) : motivoDeError(error));
    };

    // Written straight to the descriptor so that a failure comes with its errno, which
    // becomes a reason in the user's words.
    e = falloInyectado(PasoArchivo::Escribir);
    if (!e)
        e = volcar(fd);
    if (!e)
        e = existe ? copiarPropietarioYPermisos(fd, datos) : (::fchmod(fd, permisosNuevos()) != 0 ? errno : 0);
    // On the disk before it takes the old file's place: a power cut after the rename then
    // finds the new content whole, on every file system, not only on those that write a
    // file's data before the rename that follows it.
    if (!e) {
        if (const int ec = confirmarDatos(fd))
            return abandonar(ec, true);
    }
    if (!e)
        e = falloInyectado(PasoArchivo::Renombrar);
    if (!e && sinNombre)
        e = nombrarSinNombre(fd, carpeta, nueva);
    // Holds the file being replaced (a path descriptor needs no permission on it), so that
    // freeing its blocks happens away from the command (LiberacionDiferida).
    const int anterior = !e && existe ? ::open(destino.constData(), O_PATH | O_CLOEXEC) : -1;
    if (!e && std::rename(nueva.constData(), destino.constData()) != 0)
        e = errno;
    if (e) {
        if (anterior >= 0)
            ::close(anterior);
        return abandonar(e);
    }
    // The mark goes only now: until the rename, a kill leaves a file a next save removes.
    quitarMarca(fd);
    ::close(fd);
    LiberarDespues(anterior);
    // What killed saves left here goes too, before the folder is flushed once for all of it.
    quitarRestosDeGuardado(carpeta);
    // The new name is durable only once the folder is: until then the save is not done.
    if (const int ec = sincronizarCarpeta(carpeta))
        return fallo(motivoSinConfirmar(ec));
    return ResultadoArchivo::exito();
}

} // namespace quertix::archivos
