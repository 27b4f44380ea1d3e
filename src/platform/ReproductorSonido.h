#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QSoundEffect;

namespace quertix {

// Plays a wave file without waiting for it. A command never learns whether the sound
// played: a missing file, a broken one or a machine without audio all mean silence.
class ReproductorSonido {
public:
    virtual ~ReproductorSonido() = default;
    virtual void reproducir(const QString& ruta) = 0;
};

// Qt Multimedia. The audio backend is only created on the first real play, so a start-up
// that plays nothing never pays for it.
class ReproductorQt : public ReproductorSonido {
public:
    ReproductorQt();
    ~ReproductorQt() override;
    void reproducir(const QString& ruta) override;

private:
    QHash<QString, QSoundEffect*> m_efectos;
};

} // namespace quertix
