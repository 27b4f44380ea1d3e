#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace quertix::cp1252 {

// The form files and text files this program writes are Windows-1252: one byte a character.
// Every conversion goes through here so that a character the code page cannot hold is
// reported to the caller instead of being written as some other character. The table is the
// program's own: what a byte means does not depend on the converters the system offers.

// True when the character has a byte of its own in Windows-1252.
bool representable(QChar c);

// The byte of a representable character, or -1.
int byteDe(QChar c);

// The character a byte stands for (the five bytes Windows-1252 leaves undefined come back
// as the C1 control of the same value, so every byte survives a round trip).
QChar caracterDe(unsigned char byte);

// Writes the byte of each character of the text into `destino`, which has room for
// texto.size() bytes, or only looks when `destino` is null. The index of the first character
// that has no byte, where it stopped (what `destino` holds then is not the text), or -1 when
// every one had. Plain Latin-1 goes sixteen characters at a time, so a text of many megabytes
// costs about what reading it once does.
qsizetype codificarEn(QStringView texto, char* destino);

// The index of the first character that has no byte, or -1 when the whole text can be written.
inline qsizetype primerSinByte(QStringView texto) {
    return codificarEn(texto, nullptr);
}

// Text to bytes. Nothing when some character has no byte; then *primerInvalido (if given)
// receives the index of the first such character.
std::optional<QByteArray> codificar(const QString& texto, qsizetype* primerInvalido = nullptr);

// Bytes to text; never fails.
QString decodificar(const QByteArray& bytes);

// The text with every character the code page cannot hold left out.
QString soloRepresentables(const QString& texto);

} // namespace quertix::cp1252
