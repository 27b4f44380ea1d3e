#pragma once

// Small tools the file tests share: reading and laying out real files, and the fixture
// form files, which hold what real form files hold (Windows-1252 letters, both kinds of
// line end, bytes the code page leaves undefined, NUL bytes, no final line break).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace quertix::pruebas {

inline QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<no se pudo leer>");
    return f.readAll();
}

inline bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

#ifdef Q_OS_WIN
// The path as the C runtime's wide calls take it.
inline const wchar_t* rutaAncha(const QString& ruta) {
    return reinterpret_cast<const wchar_t*>(ruta.utf16());
}

// The mode the C runtime gives a path (type, and write bits from the read-only attribute);
// 0 when nothing is there.
inline mode_t modoDe(const QString& ruta) {
    struct _stat64 datos {};
    return ::_wstat64(rutaAncha(QDir::toNativeSeparators(ruta)), &datos) == 0 ? mode_t(datos.st_mode) : 0;
}

// Windows keeps one bit of all these: the read-only attribute, set when the owner may not write.
inline bool fijarPermisos(const QString& ruta, mode_t permisos) {
    const int modo = (permisos & 0200) ? (_S_IREAD | _S_IWRITE) : _S_IREAD;
    return ::_wchmod(rutaAncha(QDir::toNativeSeparators(ruta)), modo) == 0;
}
#else
// The whole mode (type and permission bits) of a path, without following a link; 0 when
// nothing is there.
inline mode_t modoDe(const QString& ruta) {
    struct stat datos {};
    return ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_mode : 0;
}

inline bool fijarPermisos(const QString& ruta, mode_t permisos) {
    return ::chmod(QFile::encodeName(ruta).constData(), permisos) == 0;
}
#endif

// Every entry of a folder, hidden ones included, sorted: what "nothing else was left
// behind" is checked against.
inline QStringList entradas(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

#ifndef Q_OS_WIN
// The mark a file of the program carries while it is being written, as another process
// would have put it; and what a path carries of it (empty when nothing).
inline bool marcar(const QString& ruta, const QByteArray& valor) {
    return ::setxattr(QFile::encodeName(ruta).constData(), "user.quertix", valor.constData(),
                      static_cast<size_t>(valor.size()), 0) == 0;
}
inline QByteArray marcaDe(const QString& ruta) {
    char valor[512];
    const ssize_t n = ::getxattr(QFile::encodeName(ruta).constData(), "user.quertix", valor, sizeof valor);
    return n < 0 ? QByteArray() : QByteArray(valor, n);
}

// Holds an flock on a file, as a running writer does, until it goes out of scope.
class Cerrojo {
public:
    explicit Cerrojo(const QString& ruta) : m_fd(::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC)) {
        m_tomado = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~Cerrojo() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Cerrojo(const Cerrojo&) = delete;
    Cerrojo& operator=(const Cerrojo&) = delete;
    bool tomado() const { return m_tomado; }

private:
    int m_fd = -1;
    bool m_tomado = false;
};

// Whether someone holds an flock on the file (tried through a descriptor of our own).
inline bool bloqueado(const QString& ruta) {
    Cerrojo c(ruta);
    return !c.tomado();
}

#endif

#ifdef Q_OS_WIN
// None of these kinds of entry can be made on Windows as POSIX makes them (a symbolic link
// asks for a privilege there); the tests and rows that need one skip on Windows.
inline bool crearFifo(const QString&) {
    return false;
}
inline bool crearSocket(const QString&) {
    return false;
}
inline bool crearDispositivo(const QString&) {
    return false;
}
inline bool crearEnlace(const QString&, const QString&) {
    return false;
}
inline QString destinoDeEnlace(const QString&) {
    return QString();
}
#else
inline bool crearFifo(const QString& ruta) {
    return ::mkfifo(QFile::encodeName(ruta).constData(), 0644) == 0;
}

// A listening UNIX socket's file; the descriptor stays open until the test ends.
inline bool crearSocket(const QString& ruta) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const QByteArray n = QFile::encodeName(ruta);
    if (static_cast<size_t>(n.size()) >= sizeof(direccion.sun_path))
        return false;
    std::memcpy(direccion.sun_path, n.constData(), static_cast<size_t>(n.size()));
    return ::bind(fd, reinterpret_cast<sockaddr*>(&direccion), sizeof(direccion)) == 0;
}

// A character device node with a number from the range left for local use, which no
// driver answers: the kind of a device without being one (only the superuser may make it).
inline bool crearDispositivo(const QString& ruta) {
    return ::mknod(QFile::encodeName(ruta).constData(), S_IFCHR | 0666, makedev(240, 77)) == 0;
}

inline bool crearEnlace(const QString& destino, const QString& ruta) {
    return ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(ruta).constData()) == 0;
}

inline QString destinoDeEnlace(const QString& ruta) {
    char destino[4096];
    const ssize_t n = ::readlink(QFile::encodeName(ruta).constData(), destino, sizeof(destino));
    return n < 0 ? QString() : QFile::decodeName(QByteArray(destino, n));
}

inline bool somosRoot() {
    return ::geteuid() == 0;
}
#endif

// The fixture form files, by name, as Windows-1252 bytes.
inline QList<QPair<const char*, QByteArray>> formulariosDePrueba() {
    return {
        {"formulario con CR LF y acentos",
         QByteArray("VERSION 5.00\r\nBegin VB.Form frmDatos\r\n   Caption         =   \"A\xf1o \xbfSe\xf1"
                    "al? \xe1\"\r\n"
                    "End\r\nAttribute VB_Name = \"frmDatos\"\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n")},
        {"formulario con LF y sin salto final", QByteArray("VERSION 5.00\nBegin VB.Form frmNi\xf1o\n   Caption = \"\xbf"
                                                           "D\xf3nde?\"\nEnd\nPrivate Sub x()\nEnd Sub")},
        {"bytes sin caracter en 1252 y NUL",
         QByteArray("Begin\r\n\x81\x8d\x8f\x90\x9d", 12) + QByteArray(3, '\0') + QByteArray("\xff\xfe\r\nEnd\r\n")},
        {"archivo vacio", QByteArray()},
    };
}

} // namespace quertix::pruebas
