#include "forms/LectorFormulario.h"

#include "forms/FuenteBytes.h"
#include "forms/GramaticaFormulario.h"
#include "platform/MotivosSistema.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace lectura;

LecturaFormulario LeerFormulario(const QString& ruta) {
    LecturaFormulario r;
    Analizador a(r, ruta);
    if (ruta.isEmpty()) {
        a.errorDeLectura(QStringLiteral("no se indicó ningún archivo"));
        return r;
    }
    const QByteArray nativa = QFile::encodeName(ruta);
    // Looked at before it is opened: opening a FIFO would wait for a writer, a device could
    // give bytes without end.
    struct stat datos {};
    if (::stat(nativa.constData(), &datos) != 0) {
        a.errorDeLectura(motivoDeLectura(errno));
        return r;
    }
    if (!S_ISREG(datos.st_mode)) {
        a.errorDeLectura(motivoNoRegular(datos.st_mode));
        return r;
    }
    const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        a.errorDeLectura(motivoDeLectura(errno));
        return r;
    }
    // The path may have been given to something else in between.
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        const int e = errno;
        a.errorDeLectura(S_ISREG(datos.st_mode) ? motivoDeLectura(e) : motivoNoRegular(datos.st_mode));
        ::close(fd);
        return r;
    }
    FuenteDescriptor fuente(fd);
    leerLineas(fuente, a);
    ::close(fd);
    r.indexar();
    return r;
}

LecturaFormulario LeerCodigo(const QString& codigo) {
    // As UTF-8, which the reader tells from Windows-1252 line by line.
    return LeerCodigo(codigo.toUtf8());
}

LecturaFormulario LeerCodigo(const QByteArray& codigo) {
    LecturaFormulario r;
    Analizador a(r, QString());
    a.empezarEnElCodigo();
    QByteArray bytes = codigo;
    QBuffer origen(&bytes);
    origen.open(QIODevice::ReadOnly);
    FuenteDispositivo fuente(origen);
    leerLineas(fuente, a);
    r.indexar();
    return r;
}

LecturaFormulario LeerFormulario(QIODevice& origen) {
    LecturaFormulario r;
    auto* archivo = qobject_cast<QFile*>(&origen);
    Analizador a(r, archivo ? archivo->fileName() : QString());
    if (!origen.isReadable()) {
        a.errorDeLectura(QStringLiteral("no está abierto para leer"));
        return r;
    }
    FuenteDispositivo fuente(origen);
    leerLineas(fuente, a);
    r.indexar();
    return r;
}

QStringList ProcedimientosDelCodigo(const QString& codigo) {
    QStringList nombres;
    for (const ProcedimientoFormulario& p : LeerCodigo(codigo).procedimientos)
        nombres.append(p.nombre);
    return nombres;
}

} // namespace quertix
