#include "platform/ReproductorSonido.h"

#include <QFileInfo>

#include <windows.h>

#include <mmsystem.h>

// Windows plays its cues itself (winmm's PlaySound), asynchronously as Qt Multimedia does on
// Linux: no module to load, nothing to wait for.
namespace quertix {

ReproductorQt::ReproductorQt() = default;

ReproductorQt::~ReproductorQt() {
    // A cue still sounding stops with the program rather than reading a freed name.
    if (m_cargado)
        PlaySoundW(nullptr, nullptr, 0);
}

QStringList ReproductorQt::rutasModulo() {
    return {};
}

void ReproductorQt::reproducir(const QString& ruta) {
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return;
    m_cargado = true;
    // SND_NODEFAULT: a broken file is silence, not the system's own beep.
    const std::wstring nombre = ruta.toStdWString();
    PlaySoundW(nombre.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

} // namespace quertix
