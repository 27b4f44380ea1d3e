#pragma once

#include <QString>

#include <vector>

namespace quertix {

// One value of a batch: where it goes and its text.
struct ValorConfiguracion {
    QString seccion;
    QString clave;
    QString valor;
};

// The per-user settings store: text values by application, section and key. A value that
// was never written reads as the empty text.
class AlmacenConfiguracion {
public:
    virtual ~AlmacenConfiguracion() = default;
    virtual QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) = 0;
    // False when the value could not be stored.
    virtual bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                          const QString& valor) = 0;
    // Several values of one application, as the close stores them. A store that can write them
    // all in one pass does so; this one hands each to escribir in turn, in their order, tries
    // every one even after one fails or throws, and is false when any could not be stored.
    virtual bool escribirVarios(const QString& aplicacion, const std::vector<ValorConfiguracion>& valores);
    // What the store has found that the user should hear of (a file set aside, a path it can
    // never write), each thing only the first time; empty when there is nothing new.
    virtual QString tomarAviso() { return QString(); }
};

// An INI file per application in the user's configuration folder: XDG_CONFIG_HOME (or
// ~/.config) / Quertix / <application>.ini. The folder is looked up on every call, so a
// change of XDG_CONFIG_HOME takes effect at once. Any text, of any length and with any
// characters, reads back exactly as it was written. Writing never waits: a file that is
// read-only, a path that is not a regular file, a folder that cannot be created or a file
// that another program is writing at that moment make escribir return false at once.
class AlmacenQSettings : public AlmacenConfiguracion {
public:
    QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) override;
    bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                  const QString& valor) override;

    // The file an application's settings live in.
    static QString rutaArchivo(const QString& aplicacion);
};

// The name the running program keeps its settings under: its file name without extension.
QString NombreAplicacion();

} // namespace quertix
