/*
 * Answers registry reads from the Windows registry itself, and makes a new settings store or
 * registry object at every call. An opened key is known by a number, its place in a list the
 * object keeps, so the number means something only to the object that gave it. When the System
 * Information key cannot be opened, a reserved number stands in for it and its PATH value is built
 * from the system folder.
 */
#include "platform/ServiciosSistema.h"

#include "platform/AlmacenRegistro.h"

#include <QDir>

#include <windows.h>

namespace quertix {

namespace {

// The registry itself, read only, as the About window asks it.
class RegistroWindows : public Registro {
public:
    ClaveRegistro abrirClave(RaizRegistro raiz, const QString& clave) override {
        HKEY abierta = nullptr;
        const HKEY base = reinterpret_cast<HKEY>(static_cast<quintptr>(raiz));
        if (RegOpenKeyExW(base, reinterpret_cast<const wchar_t*>(clave.utf16()), 0, KEY_READ, &abierta) !=
            ERROR_SUCCESS)
            return sinClave(clave);
        m_claves.push_back(abierta);
        // The number is the slot plus one, which keeps 0 free for "none": the first key opened
        // sits in slot 0 and is answered as 1.
        return ClaveRegistro(m_claves.size());
    }

    std::optional<ValorRegistro> leerValor(ClaveRegistro clave, const QString& nombre) override {
        // This has to come before the range check, which would turn the reserved number away as
        // past the end of the list.
        if (clave == kClaveInfoPropia)
            return infoPropia(nombre);
        if (clave == 0 || clave > m_claves.size() || !m_claves[clave - 1])
            return std::nullopt;
        DWORD tipo = 0;
        // A value longer than the buffer makes the query fail, so it reads as nothing rather than
        // cut short.
        QByteArray datos(int(kTamanoBufferRegistro), '\0');
        DWORD largo = DWORD(datos.size());
        if (RegQueryValueExA(m_claves[clave - 1], nombre.toLocal8Bit().constData(), nullptr, &tipo,
                             reinterpret_cast<LPBYTE>(datos.data()), &largo) != ERROR_SUCCESS)
            return std::nullopt;
        // The query sets the length to the bytes stored; without the trim the zero filling would
        // pass for data.
        datos.resize(int(largo));
        return ValorRegistro{quint32(tipo), datos};
    }

    void cerrarClave(ClaveRegistro clave) override {
        if (clave == 0 || clave > m_claves.size() || !m_claves[clave - 1])
            return;
        RegCloseKey(m_claves[clave - 1]);
        // The slot is emptied, not erased: erasing would shift the keys after it and change what
        // their numbers mean. A second close finds null and does nothing.
        m_claves[clave - 1] = nullptr;
    }

private:
    // Windows versions that install System Information without its registry key (and Wine)
    // still have msinfo32.exe in the system folder: the key the About window looks at first
    // answers with it.
    static constexpr ClaveRegistro kClaveInfoPropia = 0xffffffffu;
    ClaveRegistro sinClave(const QString& clave) {
        return clave.compare(QLatin1String("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), Qt::CaseInsensitive) == 0 &&
                       !programaInfo().isEmpty()
                   ? kClaveInfoPropia
                   : 0;
    }
    static QByteArray programaInfo() {
        wchar_t sistema[MAX_PATH];
        const UINT n = GetSystemDirectoryW(sistema, MAX_PATH);
        // When the buffer is too small the call returns the size it needs, not a length that can
        // be used.
        if (n == 0 || n >= MAX_PATH)
            return QByteArray();
        const QString ruta = QString::fromWCharArray(sistema, int(n)) + QLatin1String("\\msinfo32.exe");
        return GetFileAttributesW(reinterpret_cast<const wchar_t*>(ruta.utf16())) == INVALID_FILE_ATTRIBUTES
                   ? QByteArray()
                   : ruta.toLocal8Bit();
    }
    static std::optional<ValorRegistro> infoPropia(const QString& nombre) {
        if (nombre.compare(QLatin1String("PATH"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QByteArray ruta = programaInfo();
        if (ruta.isEmpty())
            return std::nullopt;
        return ValorRegistro{kRegSz, ruta + '\0'};
    }

    std::vector<HKEY> m_claves;
};

} // namespace

std::shared_ptr<AlmacenConfiguracion> AlmacenDelSistema() {
    return std::make_shared<AlmacenRegistro>();
}

std::shared_ptr<Registro> RegistroDelSistema() {
    return std::make_shared<RegistroWindows>();
}

} // namespace quertix
