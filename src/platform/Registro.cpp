#include "platform/Registro.h"

#include "core/CodigoPagina.h"

#include <QDir>
#include <QFileInfo>

namespace quertix {

bool DecodificarValorRegistro(quint32 tipo, const QByteArray& datos, QString& KeyVal) {
    const qsizetype tamano = datos.size();
    if (tamano > kTamanoBufferRegistro) {
        KeyVal.clear();
        return false;
    }
    switch (tipo) {
    case kRegSz: {
        // The size the registry reports counts the terminating NUL when the value was
        // stored with one; that NUL is not part of the text. A value stored without one
        // keeps every character.
        const qsizetype guardados = (tamano > 0 && datos.at(tamano - 1) == '\0') ? tamano - 1 : tamano;
        KeyVal = cp1252::decodificar(datos.left(guardados));
        return true;
    }
    case kRegDword: {
        // Least significant byte first. A double word with more bytes than four holds a
        // number that does not fit, so it is no more readable than a value too long.
        if (tamano > 4) {
            KeyVal.clear();
            return false;
        }
        quint32 numero = 0;
        for (qsizetype i = tamano - 1; i >= 0; --i)
            numero = (numero << 8) | static_cast<unsigned char>(datos.at(i));
        KeyVal = QString::number(numero);
        return true;
    }
    default:
        // Found, but of a type the About window has no use for.
        return true;
    }
}

bool GetKeyValue(Registro& registro, RaizRegistro KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal) {
    const ClaveRegistro clave = registro.abrirClave(KeyRoot, KeyName);
    if (clave == 0) {
        KeyVal.clear();
        return false;
    }
    const std::optional<ValorRegistro> valor = registro.leerValor(clave, SubKeyRef);
    bool leido = false;
    if (valor)
        leido = DecodificarValorRegistro(valor->tipo, valor->datos, KeyVal);
    else
        KeyVal.clear();
    registro.cerrarClave(clave);
    return leido;
}

namespace {

constexpr ClaveRegistro kClaveInfo = 1;

const QString& NombreClaveInfo() {
    static const QString nombre = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    return nombre;
}

// The first program of the list installed in a folder of PATH, as registry bytes. Empty
// and relative entries of PATH are passed over: they would search the current folder,
// which is no place to pick a program to start from. A path the code page cannot hold
// could not be handed over intact, so that copy is passed over too.
std::optional<QByteArray> BuscarPrograma(const QStringList& programas) {
    const QStringList carpetas = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& programa : programas) {
        for (const QString& carpeta : carpetas) {
            if (QDir::isRelativePath(carpeta))
                continue;
            const QFileInfo candidato(QDir::cleanPath(carpeta + QLatin1Char('/') + programa));
            if (!candidato.isFile() || !candidato.isExecutable())
                continue;
            const std::optional<QByteArray> bytes = cp1252::codificar(candidato.filePath());
            if (bytes)
                return *bytes + '\0';
        }
    }
    return std::nullopt;
}

} // namespace

QStringList RegistroEscritorio::programasInfoSistema() {
    return {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
            QStringLiteral("gnome-system-monitor")};
}

RegistroEscritorio::RegistroEscritorio(QStringList programas) : m_programas(std::move(programas)) {}

ClaveRegistro RegistroEscritorio::abrirClave(RaizRegistro raiz, const QString& clave) {
    // Key names are not case-sensitive in the registry, so neither are they here.
    if (raiz == kHkeyLocalMachine && clave.compare(NombreClaveInfo(), Qt::CaseInsensitive) == 0)
        return kClaveInfo;
    return 0;
}

std::optional<ValorRegistro> RegistroEscritorio::leerValor(ClaveRegistro clave, const QString& nombre) {
    if (clave != kClaveInfo || nombre.compare(QLatin1String("PATH"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Looked up at every read: a program installed while Quertix runs is found at once.
    const std::optional<QByteArray> ruta = BuscarPrograma(m_programas);
    if (!ruta)
        return std::nullopt;
    return ValorRegistro{kRegSz, *ruta};
}

void RegistroEscritorio::cerrarClave(ClaveRegistro) {}

} // namespace quertix
