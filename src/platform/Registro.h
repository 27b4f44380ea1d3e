#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace quertix {

// The system registry, as far as the About window reads it: open a key, read one typed
// value, close the key. Everything here depends on Qt Core only.

// A 32-bit root handle, as the registry numbers its predefined keys.
using RaizRegistro = quint32;
constexpr RaizRegistro kHkeyLocalMachine = 0x80000002u;

// An open key; 0 stands for none.
using ClaveRegistro = quint32;

// The value types the About window tells apart; every other type is read but not decoded.
constexpr quint32 kRegSz = 1;    // string
constexpr quint32 kRegDword = 4; // 32-bit number, least significant byte first

// The characters a read holds; a longer value does not fit and counts as unreadable.
constexpr qsizetype kTamanoBufferRegistro = 1024;

// A value as the registry stores it: its type and its data bytes, strings in the system
// code page.
struct ValorRegistro {
    quint32 tipo = 0;
    QByteArray datos;
};

class Registro {
public:
    virtual ~Registro() = default;
    // Opens the key for reading only. 0 when it is missing or cannot be read.
    virtual ClaveRegistro abrirClave(RaizRegistro raiz, const QString& clave) = 0;
    // Nothing when the key holds no value of that name or it cannot be read.
    virtual std::optional<ValorRegistro> leerValor(ClaveRegistro clave, const QString& nombre) = 0;
    virtual void cerrarClave(ClaveRegistro clave) = 0;
};

// Turns the bytes of a value that was read into KeyVal. A string loses one terminating NUL;
// a double word becomes its decimal text; any other type leaves KeyVal as it was. False,
// with KeyVal emptied, when the value does not fit the read buffer or a double word has
// more than four bytes. Pure: safe on any type and any bytes.
bool DecodificarValorRegistro(quint32 tipo, const QByteArray& datos, QString& KeyVal);

// Reads the value SubKeyRef of the key KeyName under KeyRoot into KeyVal. True when the
// value was read; false, with KeyVal empty, when the key or the value is missing or the
// value cannot be read. Every key it opens it closes again.
bool GetKeyValue(Registro& registro, RaizRegistro KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal);

// The stand-in on a desktop without a registry. The one key the About window looks at
// first, HKEY_LOCAL_MACHINE "SOFTWARE\Microsoft\Shared Tools\MSINFO", answers its value
// "PATH" with the full path of the first system-information program of the list that is
// installed on PATH; with none installed the value is missing. Every other key is missing.
class RegistroEscritorio : public Registro {
public:
    // The desktops' own system-information programs, in order of preference.
    static QStringList programasInfoSistema();

    explicit RegistroEscritorio(QStringList programas = programasInfoSistema());

    ClaveRegistro abrirClave(RaizRegistro raiz, const QString& clave) override;
    std::optional<ValorRegistro> leerValor(ClaveRegistro clave, const QString& nombre) override;
    void cerrarClave(ClaveRegistro clave) override;

private:
    QStringList m_programas;
};

} // namespace quertix
