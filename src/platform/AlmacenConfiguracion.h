#pragma once

#include <QString>

namespace quertix {

// The per-user settings store: text values by application, section and key. A value that
// was never written reads as the empty text.
class AlmacenConfiguracion {
public:
    virtual ~AlmacenConfiguracion() = default;
    virtual QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) = 0;
    // False when the value could not be stored.
    virtual bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                          const QString& valor) = 0;
};

// An INI file per application in the user's configuration folder (XDG_CONFIG_HOME).
class AlmacenQSettings : public AlmacenConfiguracion {
public:
    QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) override;
    bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                  const QString& valor) override;
};

// The name the running program keeps its settings under: its file name without extension.
QString NombreAplicacion();

} // namespace quertix
