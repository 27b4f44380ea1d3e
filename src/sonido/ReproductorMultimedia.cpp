// The Qt Multimedia player, built as a module of its own that the program loads the first
// time it really plays a cue. Qt Multimedia brings some twenty libraries with it (the sound
// server's client, codecs, networking); a start-up that plays nothing never loads them.

#include "platform/ReproductorSonido.h"

#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {

class ReproductorMultimedia : public quertix::ReproductorSonido {
public:
    ~ReproductorMultimedia() override { qDeleteAll(m_efectos); }

    void reproducir(const QString& ruta) override {
        QSoundEffect*& efecto = m_efectos[ruta];
        if (!efecto) {
            efecto = new QSoundEffect();
            efecto->setSource(QUrl::fromLocalFile(ruta));
        }
        // play() only queues the sound; it returns at once even while the file still loads.
        efecto->play();
    }

private:
    QHash<QString, QSoundEffect*> m_efectos;
};

} // namespace

extern "C" Q_DECL_EXPORT quertix::ReproductorSonido* quertix_crear_reproductor() {
    return new ReproductorMultimedia();
}
