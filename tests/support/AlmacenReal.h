#pragma once

// The system's own settings store, kept apart from the user's. On Linux it is the INI store, whose
// folder each test points elsewhere through XDG_CONFIG_HOME. On Windows it is the registry store
// under a key of the test program's own, in place of VB and VBA Program Settings, with helpers to
// put in a value of any type (as regedit or another program might) and to read one as the
// registry holds it.
#include "platform/AlmacenConfiguracion.h"

#ifdef Q_OS_WIN
#include "platform/AlmacenRegistro.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <windows.h>

// After windows.h, which it builds on.
#include <sddl.h>
#endif

namespace quertix::pruebas {

#ifdef Q_OS_WIN

// Below HKEY_CURRENT_USER: where the test program's applications hang from, and where every
// program's notices for the next start wait, one value per application.
inline QString ClavePruebas() {
    return QStringLiteral("Software\\Quertix\\Pruebas\\") + NombreAplicacion();
}
inline QString ClaveAvisos() {
    return QStringLiteral("Software\\Quertix\\Avisos");
}

class AlmacenReal : public AlmacenRegistro {
public:
    AlmacenReal() : AlmacenRegistro(QStringLiteral("HKEY_CURRENT_USER\\") + ClavePruebas()) {}
};

inline const wchar_t* ancho(const QString& texto) {
    return reinterpret_cast<const wchar_t*>(texto.utf16());
}

// The key of an application's section (an empty section: the application's own key).
inline QString ClaveDe(const QString& aplicacion, const QString& seccion = QString()) {
    QString clave = ClavePruebas() + QLatin1Char('\\') + aplicacion;
    if (!seccion.isEmpty())
        clave += QLatin1Char('\\') + seccion;
    return clave;
}

// Puts the bytes in as a value of that type, making its keys first. False when the registry
// refuses.
inline bool PonerValor(const QString& aplicacion, const QString& seccion, const QString& clave, DWORD tipo,
                       const QByteArray& datos) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, ancho(ClaveDe(aplicacion, seccion)), ancho(clave), tipo,
                           datos.constData(), DWORD(datos.size())) == ERROR_SUCCESS;
}

// A text as a string value holds it: UTF-16, with its terminating NUL when `conNul`.
inline QByteArray BytesDeTexto(const QString& texto, bool conNul = true) {
    QByteArray bytes(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    if (conNul)
        bytes.append(2, '\0');
    return bytes;
}

struct ValorCrudo {
    DWORD tipo = REG_NONE;
    QByteArray datos;
};

// A value as the registry holds it; nothing when it is not there.
inline std::optional<ValorCrudo> LeerValor(const QString& aplicacion, const QString& seccion, const QString& clave) {
    DWORD tipo = 0;
    DWORD largo = 0;
    const QString subclave = ClaveDe(aplicacion, seccion);
    if (RegGetValueW(HKEY_CURRENT_USER, ancho(subclave), ancho(clave), RRF_RT_ANY | RRF_NOEXPAND, &tipo, nullptr,
                     &largo) != ERROR_SUCCESS)
        return std::nullopt;
    QByteArray datos(qsizetype(largo), '\0');
    if (RegGetValueW(HKEY_CURRENT_USER, ancho(subclave), ancho(clave), RRF_RT_ANY | RRF_NOEXPAND, &tipo, datos.data(),
                     &largo) != ERROR_SUCCESS)
        return std::nullopt;
    datos.truncate(qsizetype(largo));
    return ValorCrudo{tipo, datos};
}

inline bool ExisteClave(const QString& subclave) {
    HKEY clave = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ancho(subclave), 0, KEY_READ, &clave) != ERROR_SUCCESS)
        return false;
    RegCloseKey(clave);
    return true;
}

// Leaves the application's key and every key below it readable only (their access lists let
// everyone read them and no more, as a locked-down profile would), or gives them back to everyone
// in full. False when it could not.
inline bool SoloLectura(const QString& subclave, bool solo) {
    HKEY clave = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ancho(subclave), 0, READ_CONTROL | WRITE_DAC | KEY_ENUMERATE_SUB_KEYS,
                      &clave) != ERROR_SUCCESS)
        return false;
    QStringList hijas;
    wchar_t nombre[256];
    for (DWORD i = 0;; ++i) {
        DWORD largo = 256;
        if (RegEnumKeyExW(clave, i, nombre, &largo, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        hijas << QString::fromWCharArray(nombre, int(largo));
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    bool hecho = ConvertStringSecurityDescriptorToSecurityDescriptorW(solo ? L"D:P(A;;KR;;;WD)" : L"D:P(A;;KA;;;WD)",
                                                                      SDDL_REVISION_1, &descriptor, nullptr);
    if (hecho) {
        hecho = RegSetKeySecurity(clave, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        LocalFree(descriptor);
    }
    RegCloseKey(clave);
    for (const QString& hija : hijas)
        hecho = SoloLectura(subclave + QLatin1Char('\\') + hija, solo) && hecho;
    return hecho;
}
inline bool SoloLecturaAplicacion(const QString& aplicacion, bool solo) {
    return SoloLectura(ClaveDe(aplicacion), solo);
}

// Takes away the test program's key and the notices its applications left: before each test,
// so that none sees what another left, and after it, so that nothing stays behind.
inline void LimpiarRegistro(const QStringList& aplicaciones) {
    HKEY avisos = nullptr;
    const bool hayAvisos =
        RegOpenKeyExW(HKEY_CURRENT_USER, ancho(ClaveAvisos()), 0, KEY_SET_VALUE, &avisos) == ERROR_SUCCESS;
    for (const QString& aplicacion : aplicaciones) {
        if (ExisteClave(ClaveDe(aplicacion)))
            SoloLecturaAplicacion(aplicacion, false);
        if (hayAvisos)
            RegDeleteValueW(avisos, ancho(aplicacion));
    }
    if (hayAvisos)
        RegCloseKey(avisos);
    RegDeleteTreeW(HKEY_CURRENT_USER, ancho(ClavePruebas()));
    RegDeleteKeyW(HKEY_CURRENT_USER, ancho(ClavePruebas()));
}

#else

using AlmacenReal = AlmacenQSettings;

#endif

} // namespace quertix::pruebas
