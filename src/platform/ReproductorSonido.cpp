#include "platform/ReproductorSonido.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace quertix {

ReproductorQt::ReproductorQt() = default;

ReproductorQt::~ReproductorQt() { qDeleteAll(m_efectos); }

void ReproductorQt::reproducir(const QString& ruta) {
    // An empty name plays nothing, and so does anything that is not a readable file.
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return;
    QSoundEffect*& efecto = m_efectos[ruta];
    if (!efecto) {
        efecto = new QSoundEffect();
        efecto->setSource(QUrl::fromLocalFile(ruta));
    }
    // play() only queues the sound; it returns at once even while the file still loads.
    efecto->play();
}

} // namespace quertix
