#pragma once

#include "platform/AlmacenConfiguracion.h"

namespace quertix {

// The settings in the Windows registry, where Visual Basic's own SaveSetting and GetSetting
// keep them: HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>,
// one string value per key. A value of another type (put there by hand or by another program)
// is read as its text when it has one and is otherwise nothing, and the next write replaces
// it: the registry has no file that could be damaged or set aside. What a run leaves for the
// next start waits under HKEY_CURRENT_USER\Software\Quertix\Avisos, one value per application.
// Windows only (AlmacenRegistroWindows.cpp).
class AlmacenRegistro : public AlmacenConfiguracion {
public:
    // `raiz` is the key the applications hang from, for the tests.
    explicit AlmacenRegistro(QString raiz = QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings"));

    QString leer(const QString& aplicacion, const QString& seccion, const QString& clave) override;
    bool escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                  const QString& valor) override;
    QString tomarAviso() override;
    QString avisoDeFallo() const override { return m_fallo; }
    void avisarAlArrancar(const QString& aplicacion, const QString& avisos) override;

private:
    QString m_raiz;
    QString m_fallo;
    QStringList m_avisos;
    QStringList m_aplicacionesLeidas;
};

} // namespace quertix
