#include "platform/AlmacenRegistro.h"

#include <QtEndian>

#include <optional>

#include <windows.h>

namespace quertix {

namespace {

// The registry through its own calls rather than QSettings: QSettings creates every key it
// reads from, reads binary data as UTF-16 text, and keeps its own marks in what it writes ("@@"
// before a text that starts with "@", binary data for a text with a NUL), which neither VB's
// GetSetting nor a person in regedit would read as the text itself.

const wchar_t* ancho(const QString& texto) {
    return reinterpret_cast<const wchar_t*>(texto.utf16());
}

// A key written as QSettings names them: the root key by its name, then the path below it.
struct Ubicacion {
    HKEY raiz = nullptr;
    QString ruta;
};

std::optional<Ubicacion> ubicar(const QString& clave) {
    const qsizetype barra = clave.indexOf(QLatin1Char('\\'));
    const QString raiz = clave.left(barra);
    const QString ruta = barra < 0 ? QString() : clave.mid(barra + 1);
    if (raiz.compare(QLatin1String("HKEY_CURRENT_USER"), Qt::CaseInsensitive) == 0)
        return Ubicacion{HKEY_CURRENT_USER, ruta};
    if (raiz.compare(QLatin1String("HKEY_LOCAL_MACHINE"), Qt::CaseInsensitive) == 0)
        return Ubicacion{HKEY_LOCAL_MACHINE, ruta};
    return std::nullopt;
}

const QString& raizAvisos() {
    static const QString raiz = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quertix\\Avisos");
    return raiz;
}

// A value as text. A string is its characters as stored, less the one NUL that ends it; a
// number (REG_DWORD, REG_QWORD) its decimal digits; anything else (binary data, a list) reads as
// nothing, as VB's GetSetting would not give it either. A key or value that is not there is
// nothing, and reading it creates nothing.
QString leerTexto(const QString& clave, const QString& nombre) {
    const std::optional<Ubicacion> donde = ubicar(clave);
    if (!donde)
        return QString();
    HKEY abierta = nullptr;
    if (RegOpenKeyExW(donde->raiz, ancho(donde->ruta), 0, KEY_QUERY_VALUE, &abierta) != ERROR_SUCCESS)
        return QString();
    DWORD tipo = REG_NONE;
    QByteArray datos;
    LONG resultado = ERROR_MORE_DATA;
    // Another program may make the value longer between asking its size and reading it.
    for (int intento = 0; intento < 4 && resultado == ERROR_MORE_DATA; ++intento) {
        DWORD largo = 0;
        resultado = RegQueryValueExW(abierta, ancho(nombre), nullptr, &tipo, nullptr, &largo);
        if (resultado != ERROR_SUCCESS)
            break;
        datos.resize(qsizetype(largo));
        resultado =
            RegQueryValueExW(abierta, ancho(nombre), nullptr, &tipo, reinterpret_cast<LPBYTE>(datos.data()), &largo);
        if (resultado == ERROR_SUCCESS)
            datos.resize(qsizetype(largo));
    }
    RegCloseKey(abierta);
    if (resultado != ERROR_SUCCESS)
        return QString();
    switch (tipo) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        qsizetype unidades = datos.size() / 2;
        const auto* texto = reinterpret_cast<const char16_t*>(datos.constData());
        if (unidades > 0 && texto[unidades - 1] == u'\0')
            --unidades;
        return QString::fromUtf16(texto, unidades);
    }
    case REG_DWORD:
        if (datos.size() != sizeof(quint32))
            return QString();
        return QString::number(qFromLittleEndian<quint32>(datos.constData()));
    case REG_QWORD:
        if (datos.size() != sizeof(quint64))
            return QString();
        return QString::number(qFromLittleEndian<quint64>(datos.constData()));
    default:
        return QString();
    }
}

// Stores the text as a string value, with its terminating NUL, in the section (when there is one)
// of the key, making the keys it needs. The key itself is opened for changing first: one the user
// may not change (its access list lets them only read it) takes no section below it either, so
// that the application's settings are written whole or not at all.
bool escribirTexto(const QString& clave, const QString& seccion, const QString& nombre, const QString& valor) {
    const std::optional<Ubicacion> donde = ubicar(clave);
    if (!donde || valor.size() >= qsizetype(MAXDWORD / 2))
        return false;
    HKEY abierta = nullptr;
    if (RegCreateKeyExW(donde->raiz, ancho(donde->ruta), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | KEY_CREATE_SUB_KEY, nullptr, &abierta, nullptr) != ERROR_SUCCESS)
        return false;
    if (!seccion.isEmpty()) {
        HKEY deSeccion = nullptr;
        const LONG creada = RegCreateKeyExW(abierta, ancho(seccion), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                            nullptr, &deSeccion, nullptr);
        RegCloseKey(abierta);
        if (creada != ERROR_SUCCESS)
            return false;
        abierta = deSeccion;
    }
    const DWORD bytes = DWORD(valor.size() + 1) * 2;
    const LONG resultado =
        RegSetValueExW(abierta, ancho(nombre), 0, REG_SZ, reinterpret_cast<const BYTE*>(valor.utf16()), bytes);
    RegCloseKey(abierta);
    return resultado == ERROR_SUCCESS;
}

void borrarValor(const QString& clave, const QString& nombre) {
    const std::optional<Ubicacion> donde = ubicar(clave);
    HKEY abierta = nullptr;
    if (!donde || RegOpenKeyExW(donde->raiz, ancho(donde->ruta), 0, KEY_SET_VALUE, &abierta) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(abierta, ancho(nombre));
    RegCloseKey(abierta);
}

} // namespace

AlmacenRegistro::AlmacenRegistro(QString raiz) : m_raiz(std::move(raiz)) {}

QString AlmacenRegistro::leer(const QString& aplicacion, const QString& seccion, const QString& clave) {
    if (!m_aplicacionesLeidas.contains(aplicacion)) {
        m_aplicacionesLeidas << aplicacion;
        // What the last run could not tell the user waits for this start.
        const QString dejado = leerTexto(raizAvisos(), aplicacion);
        if (!dejado.isEmpty()) {
            m_avisos << dejado;
            borrarValor(raizAvisos(), aplicacion);
        }
    }
    return leerTexto(m_raiz + QLatin1Char('\\') + aplicacion + QLatin1Char('\\') + seccion, clave);
}

bool AlmacenRegistro::escribir(const QString& aplicacion, const QString& seccion, const QString& clave,
                               const QString& valor) {
    if (!escribirTexto(m_raiz + QLatin1Char('\\') + aplicacion, seccion, clave, valor)) {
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
    if (avisos.isEmpty())
        borrarValor(raizAvisos(), aplicacion);
    else
        escribirTexto(raizAvisos(), QString(), aplicacion, avisos);
}

} // namespace quertix
