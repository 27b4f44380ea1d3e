#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

// The INI text of the settings file: read from its bytes and written as bytes, through
// QSettings but never on the store's own file (see AlmacenConfiguracionPosix.cpp).
namespace quertix::ini {

// "section/key", as QSettings names a value.
QString Clave(const QString& seccion, const QString& clave);

// What a stored value reads as. Values this store wrote are always strings (QSettings escapes
// a leading "@" and quotes commas, so nothing it wrote is mistaken for another type). A file
// edited by hand can hold an unquoted list ("8,25" without quotes reads as two items): it is
// joined back with the comma it was split at. Anything else ("@Variant(...)" written by
// another program, or garbage) is not a text this program stored, and reads as nothing.
QString ComoTexto(const QVariant& valor);

// What a file's bytes hold: whether they are settings at all, and their values.
struct LecturaIni {
    bool esConfiguracion = false;
    QMap<QString, QVariant> valores;
};
// Nothing when the bytes could not even be looked at.
std::optional<LecturaIni> LeerIni(const QByteArray& texto);

// A key that QSettings would not store under the same name (no name at all, or an empty part).
bool ClaveSinNombre(const QString& clave);

// The INI text of these values; nothing when it could not be made.
std::optional<QByteArray> TextoIni(const QMap<QString, QVariant>& valores);

} // namespace quertix::ini
