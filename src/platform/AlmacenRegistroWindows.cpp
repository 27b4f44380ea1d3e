#include "platform/AlmacenRegistro.h"

#include <QSettings>

namespace quertix {

namespace {

const QString& raizAvisos() {
    static const QString raiz = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quertix\\Avisos");
    return raiz;
}

QString comoTexto(const QVariant& valor) {
    // A string value is the text itself; a number (REG_DWORD) its decimal digits; anything
    // else (binary data, a list) reads as nothing, as VB's GetSetting would not give it either.
    if (valor.typeId() == QMetaType::QString)
        return valor.toString();
    if (valor.canConvert<qlonglong>() && valor.typeId() != QMetaType::QByteArray &&
        valor.typeId() != QMetaType::QStringList)
        return valor.toString();
    return QString();
}

} // namespace

AlmacenRegistro::AlmacenRegistro(QString raiz) : m_raiz(std::move(raiz)) {}

QString AlmacenRegistro::leer(const QString& aplicacion, const QString& seccion, const QString& clave) {
    if (!m_aplicacionesLeidas.contains(aplicacion)) {
        m_aplicacionesLeidas << aplicacion;
        // What the last run could not tell the user waits for this start.
        QSettings avisos(raizAvisos(), QSettings::NativeFormat);
        const QString dejado = avisos.value(aplicacion).toString();
        if (!dejado.isEmpty()) {
            m_avisos << dejado;
            avisos.remove(aplicacion);
        }
    }
    QSettings ajustes(m_raiz + QLatin1Char('\\') + aplicacion, QSettings::NativeFormat);
    return comoTexto(ajustes.value(seccion + QLatin1Char('/') + clave));
}

bool AlmacenRegistro::escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                               const QString& valor) {
    QSettings ajustes(m_raiz + QLatin1Char('\\') + aplicacion, QSettings::NativeFormat);
    ajustes.setValue(seccion + QLatin1Char('/') + clave, valor);
    ajustes.sync();
    if (ajustes.status() != QSettings::NoError) {
        m_fallo = QStringLiteral("No se pudo guardar la configuración en el registro de Windows (%1\\%2).")
                      .arg(m_raiz, aplicacion);
        return false;
    }
    m_fallo.clear();
    return true;
}

QString AlmacenRegistro::tomarAviso() {
    const QString aviso = m_avisos.join(QLatin1Char('\n'));
    m_avisos.clear();
    return aviso;
}

void AlmacenRegistro::avisarAlArrancar(const QString& aplicacion, const QString& avisos) {
    QSettings dejados(raizAvisos(), QSettings::NativeFormat);
    if (avisos.isEmpty())
        dejados.remove(aplicacion);
    else
        dejados.setValue(aplicacion, avisos);
}

} // namespace quertix
