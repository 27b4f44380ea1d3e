#pragma once

#include <QString>

#include <memory>

namespace quertix {

// Plays a wave file without waiting for it. A command never learns whether the sound
// played: a missing file, a broken one or a machine without audio all mean silence.
class ReproductorSonido {
public:
    virtual ~ReproductorSonido() = default;
    virtual void reproducir(const QString& ruta) = 0;
};

// Qt Multimedia, loaded from the program's sound module on the first real play, so that a
// start-up that plays nothing pays neither for the audio backend nor for its libraries.
class ReproductorQt : public ReproductorSonido {
public:
    ReproductorQt();
    ~ReproductorQt() override;
    void reproducir(const QString& ruta) override;

    // Where the module is looked for, in order: beside the program, then the build folder.
    static QStringList rutasModulo();

private:
    std::unique_ptr<ReproductorSonido> m_real;
    bool m_cargado = false;
};

} // namespace quertix
