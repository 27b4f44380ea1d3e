#include "platform/AlmacenConfiguracion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace quertix {

QString AlmacenQSettings::leer(const QString& aplicacion, const QString& seccion, const QString& clave) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quertix"), aplicacion);
    return s.value(seccion + QLatin1Char('/') + clave).toString();
}

bool AlmacenQSettings::escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                                const QString& valor) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quertix"), aplicacion);
    s.setValue(seccion + QLatin1Char('/') + clave, valor);
    s.sync();
    return s.status() == QSettings::NoError;
}

QString NombreAplicacion() {
    const QString ruta = QCoreApplication::applicationFilePath();
    const QString nombre = QFileInfo(ruta).completeBaseName();
    return nombre.isEmpty() ? QStringLiteral("quertix") : nombre;
}

} // namespace quertix
