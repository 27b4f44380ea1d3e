#include "platform/ReproductorSonido.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace quertix {

ReproductorQt::ReproductorQt() = default;

ReproductorQt::~ReproductorQt() = default;

QStringList ReproductorQt::rutasModulo() {
    const QString nombre = QStringLiteral("libquertix_sonido.so");
    QStringList rutas{QCoreApplication::applicationDirPath() + QLatin1Char('/') + nombre};
#ifdef QUERTIX_CARPETA_MODULO_COMPILADO
    // Programs run from the build tree (tests, benchmarks) find the module where it was built.
    rutas << QStringLiteral(QUERTIX_CARPETA_MODULO_COMPILADO) + QLatin1Char('/') + nombre;
#endif
    return rutas;
}

void ReproductorQt::reproducir(const QString& ruta) {
    // An empty name plays nothing, and so does anything that is not a readable file.
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return;
    if (!m_cargado) {
        m_cargado = true;
        using Crear = ReproductorSonido* (*)();
        for (const QString& modulo : rutasModulo()) {
            if (!QFileInfo(modulo).isFile())
                continue;
            // The library stays loaded for the life of the program: the player lives in it.
            QLibrary biblioteca(modulo);
            if (auto crear = reinterpret_cast<Crear>(biblioteca.resolve("quertix_crear_reproductor"))) {
                m_real.reset(crear());
                break;
            }
        }
    }
    // Without the module the program is simply silent.
    if (m_real)
        m_real->reproducir(ruta);
}

} // namespace quertix
