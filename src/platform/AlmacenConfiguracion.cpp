#include "platform/AlmacenConfiguracion.h"

#include <QCoreApplication>
#include <QFileInfo>

// What every system's settings store shares; the stores themselves are
// AlmacenConfiguracionPosix.cpp (an INI file) and AlmacenRegistroWindows.cpp (the registry).
namespace quertix {

bool IdentidadArchivo::operator==(const IdentidadArchivo& otra) const {
    if (existe != otra.existe)
        return false;
    return !existe || (dispositivo == otra.dispositivo && nodo == otra.nodo && tamano == otra.tamano &&
                       modificado.tv_sec == otra.modificado.tv_sec && modificado.tv_nsec == otra.modificado.tv_nsec &&
                       modo == otra.modo && propietario == otra.propietario);
}

bool AlmacenConfiguracion::escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores) {
    bool todo = true;
    // One value that cannot be stored does not keep the others from being tried.
    for (const ValorConfiguracion& v : valores) {
        try {
            if (v.soloSiFalta && !leer(aplicacion, v.seccion, v.clave).isEmpty())
                continue;
            if (!escribir(aplicacion, v.seccion, v.clave, v.valor))
                todo = false;
        } catch (...) {
            todo = false;
        }
    }
    return todo;
}

QString NombreAplicacion() {
    const QString ruta = QCoreApplication::applicationFilePath();
    const QString nombre = QFileInfo(ruta).completeBaseName();
    return nombre.isEmpty() ? QStringLiteral("quertix") : nombre;
}

} // namespace quertix
