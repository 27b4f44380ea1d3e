#include "platform/AlmacenConfiguracion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace quertix {

bool AlmacenConfiguracion::escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores) {
    bool todo = true;
    // One value that cannot be stored does not keep the others from being tried.
    for (const ValorConfiguracion& v : valores) {
        try {
            if (!escribir(aplicacion, v.seccion, v.clave, v.valor))
                todo = false;
        } catch (...) {
            todo = false;
        }
    }
    return todo;
}

namespace {

QString Clave(const QString& seccion, const QString& clave) {
    return seccion + QLatin1Char('/') + clave;
}

// What a stored value reads as. Values this store wrote are always strings (QSettings escapes
// a leading "@" and quotes commas, so nothing it wrote is mistaken for another type). A file
// edited by hand can hold an unquoted list ("8,25" without quotes reads as two items): it is
// joined back with the comma it was split at. Anything else ("@Variant(...)" written by
// another program, or garbage) is not a text this program stored, and reads as nothing.
QString ComoTexto(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString();
    case QMetaType::QStringList:
        return valor.toStringList().join(QLatin1Char(','));
    default:
        return QString();
    }
}

bool SoloLectura(const QFileInfo& info) {
    // The permission bits themselves: run as root, every access check would pass.
    const QFile::Permissions escritura = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return (info.permissions() & escritura) == 0;
}

} // namespace

QString AlmacenQSettings::rutaArchivo(const QString& aplicacion) {
    QString nombre = aplicacion;
    // The name becomes a file name; it must not lead out of the settings folder.
    nombre.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (nombre.isEmpty() || nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        nombre = QStringLiteral("quertix");
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return carpeta + QLatin1String("/Quertix/") + nombre + QLatin1String(".ini");
}

QString AlmacenQSettings::leer(const QString& aplicacion, const QString& seccion, const QString& clave) {
    const QString ruta = rutaArchivo(aplicacion);
    const QFileInfo info(ruta);
    if (!info.isFile())
        return QString();
    // Reading takes no lock, so it never waits for a writer.
    QSettings s(ruta, QSettings::IniFormat);
    return ComoTexto(s.value(Clave(seccion, clave)));
}

bool AlmacenQSettings::escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                                const QString& valor) {
    const QString ruta = rutaArchivo(aplicacion);
    const QFileInfo info(ruta);
    if (info.exists() && (!info.isFile() || SoloLectura(info)))
        return false;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    {
        // QSettings waits, without limit, for the lock of a file that someone else is writing,
        // and up to half a minute for a lock left by another machine on a shared home folder.
        // The window is closing: better to skip the settings than to hang. A lock left by a
        // process of this machine that has ended is cleared here at once.
        QLockFile prueba(ruta + QLatin1String(".lock"));
        if (!prueba.tryLock(0))
            return false;
    }
    QSettings s(ruta, QSettings::IniFormat);
    s.setValue(Clave(seccion, clave), valor);
    s.sync();
    switch (s.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        return false;
    case QSettings::FormatError:
        break;
    }
    // The old file held lines that are not settings. QSettings then keeps reporting that and
    // no longer tells whether the new value reached the disk; a fresh read does.
    QSettings relectura(ruta, QSettings::IniFormat);
    return ComoTexto(relectura.value(Clave(seccion, clave))) == valor;
}

QString NombreAplicacion() {
    const QString ruta = QCoreApplication::applicationFilePath();
    const QString nombre = QFileInfo(ruta).completeBaseName();
    return nombre.isEmpty() ? QStringLiteral("quertix") : nombre;
}

} // namespace quertix
