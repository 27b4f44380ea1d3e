#include "platform/TextoIni.h"

#include "platform/Descriptor.h"

#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <unistd.h>

namespace quertix::ini {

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

// QSettings knows the INI form, but only through files it opens itself, and for a write it
// takes the file's lock, waiting for it without limit. So it is never pointed at the store: it
// reads a copy of the bytes and writes its text in a private folder of its own that nobody
// else knows, and the store's file is looked at, opened, locked and replaced here.

std::optional<LecturaIni> LeerIni(const QByteArray& texto) {
    LecturaIni lectura;
    lectura.esConfiguracion = true;
    if (texto.isEmpty())
        return lectura;
    // The copy QSettings reads lives in memory only: a file in a folder of its own would cost a
    // start more than the whole parse. A read takes no lock, so the path of the descriptor serves.
    const int fd = ::memfd_create("quertix-ajustes", MFD_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto cerrar = qScopeGuard([fd] { ::close(fd); });
    if (descriptor::escribirTodo(fd, texto.constData(), texto.size()) != 0)
        return std::nullopt;
    QSettings s(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
    // QSettings parses a section only when it is asked for: allKeys asks for all of them, so
    // that a line it cannot read anywhere in the file is seen.
    const QStringList claves = s.allKeys();
    switch (s.status()) {
    case QSettings::NoError:
        break;
    case QSettings::FormatError:
        lectura.esConfiguracion = false;
        return lectura;
    case QSettings::AccessError:
        return std::nullopt;
    }
    for (const QString& clave : claves)
        lectura.valores.insert(clave, s.value(clave));
    return lectura;
}

// A key that QSettings would not store under the same name (no name at all, or an empty part):
// it cannot be what any program wrote, and it is not carried over.
bool ClaveSinNombre(const QString& clave) {
    return clave.isEmpty() || clave.startsWith(QLatin1Char('/')) || clave.endsWith(QLatin1Char('/')) ||
           clave.contains(QLatin1String("//"));
}

std::optional<QByteArray> TextoIni(const QMap<QString, QVariant>& valores) {
    const QTemporaryDir borrador;
    if (!borrador.isValid())
        return std::nullopt;
    const QString ruta = borrador.filePath(QStringLiteral("nuevo.ini"));
    {
        QSettings s(ruta, QSettings::IniFormat);
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            if (!ClaveSinNombre(it.key()))
                s.setValue(it.key(), it.value());
        }
        s.sync();
        if (s.status() != QSettings::NoError)
            return std::nullopt;
    }
    QFile nuevo(ruta);
    if (!nuevo.exists())
        return QByteArray(); // nothing to store: QSettings wrote no file
    if (!nuevo.open(QIODevice::ReadOnly))
        return std::nullopt;
    return nuevo.readAll();
}

} // namespace quertix::ini
