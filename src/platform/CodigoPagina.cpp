/*
 * Converts between UTF-16 text and Windows-1252 bytes through a pair of lookup tables, one for
 * each direction, built together when first needed. Encoding checks the whole text against the
 * tables before producing a byte, then prefers Qt's converter and falls back to the tables.
 * Decoding reads the tables alone.
 */
#include "platform/CodigoPagina.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace quertix::cp1252 {
namespace {

const char* const kNombre = "windows-1252";

struct Tabla {
    std::array<char16_t, 256> aCaracter{};
    QHash<char16_t, unsigned char> aByte;

    Tabla() {
        QByteArray todos(256, '\0');
        for (int i = 0; i < 256; ++i)
            todos[i] = static_cast<char>(i);
        QStringDecoder decodificador(kNombre, QStringConverter::Flag::Stateless);
        QString texto = decodificador(todos);
        if (decodificador.hasError() || texto.size() != 256) {
            // Without the converter the low half is still ASCII and the high half Latin-1,
            // which is what every byte outside 0x80..0x9F means in Windows-1252 anyway.
            texto = QString::fromLatin1(todos);
        }
        aByte.reserve(256);
        for (int i = 0; i < 256; ++i) {
            // Both directions are filled from the same decoded text, so they agree: byte 0x80
            // decodes to U+20AC, which makes aCaracter[0x80] 0x20AC and aByte[0x20AC] 0x80.
            aCaracter[static_cast<size_t>(i)] = texto.at(i).unicode();
            aByte.insert(texto.at(i).unicode(), static_cast<unsigned char>(i));
        }
    }
};

const Tabla& tabla() {
    // Built once, on the first call, even if several threads arrive together; it is only read
    // afterwards.
    static const Tabla t;
    return t;
}

} // namespace

bool representable(QChar c) { return byteDe(c) >= 0; }

int byteDe(QChar c) {
    // ASCII has the same value in both encodings, so it is answered without building the table.
    if (c.unicode() < 0x80)
        return c.unicode();
    const auto& t = tabla();
    auto it = t.aByte.constFind(c.unicode());
    return it == t.aByte.constEnd() ? -1 : it.value();
}

QChar caracterDe(unsigned char byte) { return QChar(tabla().aCaracter[byte]); }

std::optional<QByteArray> codificar(const QString& texto, qsizetype* primerInvalido) {
    // The check runs on our own table first: the converter substitutes silently in places.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // Each UTF-16 unit is looked up alone: a character stored as a surrogate pair fails at its
        // first half, and that index is reported.
        if (!representable(texto.at(i))) {
            if (primerInvalido)
                *primerInvalido = i;
            return std::nullopt;
        }
    }
    QStringEncoder codificador(kNombre, QStringConverter::Flag::Stateless);
    if (codificador.isValid()) {
        QByteArray bytes = codificador(texto);
        if (!codificador.hasError() && bytes.size() == texto.size())
            return bytes;
    }
    // The check above has passed for every character, so byteDe cannot give -1 here.
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i)
        bytes[i] = static_cast<char>(byteDe(texto.at(i)));
    return bytes;
}

QString decodificar(const QByteArray& bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        destino[i] = caracterDe(static_cast<unsigned char>(bytes.at(i)));
    return texto;
}

QString soloRepresentables(const QString& texto) {
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto)
        if (representable(c))
            resultado.append(c);
    return resultado;
}

} // namespace quertix::cp1252
