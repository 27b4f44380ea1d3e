#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quertix::cp1252 {

// The form files and text files this program writes are Windows-1252: one byte a character.
// Every conversion goes through here so that a character the code page cannot hold is
// reported to the caller instead of being written as some other character.

// True when the character has a byte of its own in Windows-1252.
bool representable(QChar c);

// The byte of a representable character, or -1.
int byteDe(QChar c);

// The character a byte stands for (the five bytes Windows-1252 leaves undefined come back
// as the C1 control of the same value, so every byte survives a round trip).
QChar caracterDe(unsigned char byte);

// Text to bytes. Nothing when some character has no byte; then *primerInvalido (if given)
// receives the index of the first such character.
std::optional<QByteArray> codificar(const QString& texto, qsizetype* primerInvalido = nullptr);

// Bytes to text; never fails.
QString decodificar(const QByteArray& bytes);

// The text with every character the code page cannot hold left out.
QString soloRepresentables(const QString& texto);

} // namespace quertix::cp1252
